/*
 * Walks the first directory of a TIFF block to find the orientation entry. ReadExifOrientation
 * takes the byte order from the two opening letters, follows the offset at byte 4 and scans the
 * entries there. TiffReader reads without checking bounds, so each read must be covered by an
 * earlier Has call.
 */
#include "engine/media/ExifOrientation.h"

#include <cstddef>

namespace pulsereel {
namespace {

constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kTypeShort = 3;
constexpr std::size_t kIfdEntryBytes = 12;

struct TiffReader {
    std::span<const std::uint8_t> data;
    bool bigEndian = false;

    bool Has(std::size_t offset, std::size_t count) const {
        // Subtracting, rather than adding count to offset, keeps a huge offset from wrapping round
        // and passing the test.
        return offset <= data.size() && count <= data.size() - offset;
    }
    std::uint16_t U16(std::size_t at) const {
        return bigEndian ? static_cast<std::uint16_t>(data[at] << 8 | data[at + 1])
                         : static_cast<std::uint16_t>(data[at + 1] << 8 | data[at]);
    }
    std::uint32_t U32(std::size_t at) const {
        const std::uint32_t hi = U16(bigEndian ? at : at + 2);
        const std::uint32_t lo = U16(bigEndian ? at + 2 : at);
        return hi << 16 | lo;
    }
};

}  // namespace

int ReadExifOrientation(std::span<const std::uint8_t> tiff) {
    TiffReader reader{tiff};
    if (!reader.Has(0, 8)) return kUprightOrientation;
    if (tiff[0] == 'M' && tiff[1] == 'M') {
        reader.bigEndian = true;
    } else if (!(tiff[0] == 'I' && tiff[1] == 'I')) {
        return kUprightOrientation;
    }
    if (reader.U16(2) != 42) return kUprightOrientation;
    const std::size_t ifd = reader.U32(4);
    if (!reader.Has(ifd, 2)) return kUprightOrientation;
    const std::size_t entries = reader.U16(ifd);
    for (std::size_t i = 0; i < entries; ++i) {
        const std::size_t entry = ifd + 2 + i * kIfdEntryBytes;
        if (!reader.Has(entry, kIfdEntryBytes)) break;
        if (reader.U16(entry) != kOrientationTag) continue;
        if (reader.U16(entry + 2) != kTypeShort || reader.U32(entry + 4) != 1) return kUprightOrientation;
        // A single SHORT fills the first two bytes of the four-byte value field in either byte
        // order: big-endian 00 06 00 00 gives 6.
        const int value = reader.U16(entry + 8);
        return value >= 1 && value <= 8 ? value : kUprightOrientation;
    }
    return kUprightOrientation;
}

}  // namespace pulsereel
