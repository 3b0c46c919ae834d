/*
 * Both answers are constants, the same at each call.
 */
#include "module/editor/DefaultUnlocks.h"

namespace pulsereel {

bool AllTemplatesUnlockedByDefault() { return false; }

bool AllBackgroundsUnlockedByDefault() { return false; }

}  // namespace pulsereel
