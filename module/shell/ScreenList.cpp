/*
 * The array's order sets the scene numbers, so a new screen belongs at the end.
 */
#include "module/shell/ScreenList.h"

namespace pulsereel {

const std::array<std::string_view, 3>& ScreenList() {
    static constexpr std::array<std::string_view, 3> kScreens{kSplashScreen, kPreviewScreen, kExportScene};
    return kScreens;
}

}  // namespace pulsereel
