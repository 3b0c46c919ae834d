#pragma once
// Reads a PNG's dimensions from its first chunk without decoding it, so a
// texture's size can be checked before anything allocates for its pixels.

#include <cstdint>
#include <optional>
#include <string_view>

namespace pulsereel {

struct PngSize {
    std::uint32_t width = 0;   ///< pixels
    std::uint32_t height = 0;  ///< pixels
};

/// The size from the IHDR chunk, or none when the bytes do not start with a
/// PNG signature and a well-formed IHDR (13 bytes, non-zero sides below 2^31).
std::optional<PngSize> ReadPngSize(std::string_view bytes);

}  // namespace pulsereel
