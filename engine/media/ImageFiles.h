#pragma once
// Reads and decodes several picture files at once, each on a thread of its own
// up to the cores the process may use: a slideshow's photos are ready in the
// time of the slowest rather than of all of them.

#include <filesystem>
#include <span>
#include <vector>

#include "engine/media/ImageDecoder.h"

namespace pulsereel {

/// One result per path, in order; a file that cannot be read gives its read error.
std::vector<DecodedImage> DecodeImageFiles(std::span<const std::filesystem::path> paths,
                                           const DecodeOptions& options = {});

}  // namespace pulsereel
