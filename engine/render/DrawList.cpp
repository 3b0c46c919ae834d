/*
 * Resets the list between frames; `ambient` keeps its last value.
 */
#include "engine/render/DrawList.h"

namespace pulsereel {

void DrawList::Clear() {
    quads.clear();
    lines.clear();
    glows.clear();
    texts.clear();
    entries.clear();
    lights.clear();
}

}  // namespace pulsereel
