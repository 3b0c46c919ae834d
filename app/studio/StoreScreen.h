#pragma once
// The host's template store: the store's catalogue as a scrolling grid of
// thumbnails (decoded reduced off the window's thread) with each template's name
// and category, an installed mark on those on the device, and a Download button
// that downloads, verifies and decrypts a template on the store's own thread
// with its progress shown. An installed template is one the editor's catalogue
// opens without a download. A store that cannot be reached, or a download that
// fails, is said on the screen; the templates kept from the last visit stay listed.

#include <memory>

#include "app/studio/HostScreen.h"

namespace pulsereel {

std::unique_ptr<HostScreen> MakeStoreScreen(HostScreens& screens);

}  // namespace pulsereel
