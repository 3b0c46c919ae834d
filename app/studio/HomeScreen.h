#pragma once
// The host's home screen: what a video is made of (one photo or a slideshow of
// several, a song, a text), each chosen on its own screen, and the button that
// starts the editor on them.

#include <memory>

#include "app/studio/HostScreen.h"

namespace pulsereel {

std::unique_ptr<HostScreen> MakeHomeScreen(HostScreens& screens);

}  // namespace pulsereel
