#pragma once
// The editor screen "_PreviewScreen": the composition's stage and camera, the
// preview and edit layers with their panels and controls, the quality panel,
// and the editor's objects wired to them. Also the animators its panels play.

#include <string>
#include <utility>
#include <vector>

#include "tools/content/screens/ScreenLayout.h"

namespace pulsereel::screens {

inline constexpr const char* kPreviewScreenPath = "scenes/_PreviewScreen.scene";

Json PreviewScreenDocument();
/// Content path and document of every animator controller the screen uses.
std::vector<std::pair<std::string, Json>> PreviewScreenAnimators();

}  // namespace pulsereel::screens
