/*
 * Finds the parts of a list entry by child position alone, so reordering an entry's children
 * breaks the lookups here.
 */
#include "module/editor/ListEntryLayout.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace pulsereel::list_entry {

namespace {

Transform& Frame(GameObject& entry) { return entry.transform().GetChild(0); }

}  // namespace

Transform& ItemHolder(GameObject& entry) { return Frame(entry).GetChild(0); }

GameObject& LockMarker(GameObject& entry) { return Frame(entry).GetChild(1).gameObject(); }

GameObject& SelectableMarker(GameObject& entry) { return Frame(entry).GetChild(2).gameObject(); }

Text& NameText(GameObject& entry) {
    return Required(entry.transform().GetChild(1).GetChild(0).GetChild(0).gameObject().GetComponent<Text>());
}

Image& Border(GameObject& entry) { return Required(entry.transform().GetChild(2).gameObject().GetComponent<Image>()); }

GameObject& NewBadge(GameObject& entry) { return entry.transform().GetChild(3).gameObject(); }

// Sets both markers from one flag, so exactly one of them is switched on afterwards, whatever
// state the entry was in.
void ShowLocked(GameObject& entry, bool locked) {
    LockMarker(entry).SetActive(locked);
    SelectableMarker(entry).SetActive(!locked);
}

}  // namespace pulsereel::list_entry
