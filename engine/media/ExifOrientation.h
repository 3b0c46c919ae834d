#pragma once
// Reads the orientation tag (0x0112) of an EXIF block, the way phones mark a photo
// that was stored sideways or mirrored. Values 1..8 as EXIF defines them.

#include <cstdint>
#include <span>

namespace pulsereel {

inline constexpr int kUprightOrientation = 1;

/// `tiff` is the TIFF structure of the block (what follows "Exif\0\0" in a JPEG APP1
/// segment, or a PNG eXIf chunk). Any malformed or missing tag reads as upright.
int ReadExifOrientation(std::span<const std::uint8_t> tiff);

/// True for the orientations that swap width and height (5 to 8).
inline bool SwapsAxes(int orientation) { return orientation >= 5 && orientation <= 8; }

}  // namespace pulsereel
