#pragma once
// The host's photo gallery: the user's pictures folder, or any folder reached
// through it, as a grid of thumbnails decoded reduced off the window's thread;
// one photo is picked with a click, a slideshow's photos one after another in
// the order they are to show.

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "app/studio/HostScreen.h"

namespace pulsereel {

/// Photos a slideshow shows; fewer picked are repeated in order.
inline constexpr std::size_t kSlideshowPhotoCount = 6;

/// What a slideshow can take of `photos`, in order: those whose name has no '?' (the
/// slideshow's photos travel as one text separated by question marks), the first
/// kSlideshowPhotoCount of them.
std::vector<std::filesystem::path> SlideshowPhotos(std::vector<std::filesystem::path> photos);

/// `several`: up to kSlideshowPhotoCount photos, confirmed with a button. `onPicked`
/// gets the photos in order; `onCancelled` runs when the user leaves without a pick.
std::unique_ptr<HostScreen> MakeGalleryScreen(HostScreens& screens, bool several,
                                              std::function<void(std::vector<std::filesystem::path>)> onPicked,
                                              std::function<void()> onCancelled);

}  // namespace pulsereel
