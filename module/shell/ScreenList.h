#pragma once
// The module's three screens, by scene-list number. The numbers are read by the
// spectrum sampler's volume rule: the editor is 1 (music at full volume), the
// export screen 2 (silent unless its sampler says otherwise).

#include <array>
#include <string_view>

namespace pulsereel {

inline constexpr std::string_view kSplashScreen = "SplashScreen";
inline constexpr std::string_view kPreviewScreen = "_PreviewScreen";
inline constexpr std::string_view kExportScene = "_ExportScene";

/// Scene names in scene-list order: index i is scene number i.
const std::array<std::string_view, 3>& ScreenList();

}  // namespace pulsereel
