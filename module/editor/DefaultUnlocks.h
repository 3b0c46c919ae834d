#pragma once
// Whether everything is given unlocked from the start: the launch flow's
// persistent flags for templates and for themes and transitions. Until the
// launch flow keeps those flags nothing is unlocked by default, and the lists
// go by each item's own free mark and stored unlock.

namespace pulsereel {

bool AllTemplatesUnlockedByDefault();
bool AllBackgroundsUnlockedByDefault();

}  // namespace pulsereel
