#pragma once
// The host's video player, opened when the module hands over a finished video:
// the pictures decoded with FFmpeg and the sound through the default sound
// device (the null device when there is none), play and pause, a seek bar, and
// the file shown in the file manager or its path copied. Back returns to the editor.

#include <memory>
#include <string>

#include "app/studio/HostScreen.h"

namespace pulsereel {

std::unique_ptr<HostScreen> MakePlayerScreen(HostScreens& screens, const std::string& file);

}  // namespace pulsereel
