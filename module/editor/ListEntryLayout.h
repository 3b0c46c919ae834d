#pragma once
// The child layout of an entry of the theme and transition lists, which both
// lists rely on: the frame (first child) holds the item (its first child), the
// lock marker (second) and the selectable marker (third); the name text is the
// first child of the first child of the entry's second child; the entry's third
// child is the selection border and its fourth the new-item badge.

#include "engine/core/GameObject.h"

namespace pulsereel {

class Image;
class Text;

namespace list_entry {

Transform& ItemHolder(GameObject& entry);
GameObject& LockMarker(GameObject& entry);
GameObject& SelectableMarker(GameObject& entry);
Text& NameText(GameObject& entry);
Image& Border(GameObject& entry);
GameObject& NewBadge(GameObject& entry);

/// Shows the selectable marker and hides the lock marker, or the reverse.
void ShowLocked(GameObject& entry, bool locked);

}  // namespace list_entry

}  // namespace pulsereel
