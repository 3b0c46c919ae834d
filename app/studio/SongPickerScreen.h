#pragma once
// The host's song picker: the module's own song first, then the user's music
// folder, or any folder reached through it, with each song's title, artist and
// length from its tags (read off the window's thread). A song that cannot be
// read is refused with a message.

#include <filesystem>
#include <functional>
#include <memory>

#include "app/studio/HostScreen.h"

namespace pulsereel {

std::unique_ptr<HostScreen> MakeSongPickerScreen(HostScreens& screens, std::function<void(std::filesystem::path)> onPicked);

}  // namespace pulsereel
