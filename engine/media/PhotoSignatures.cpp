#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "engine/media/ImageFormats.h"

namespace pulsereel::media {

namespace {

bool HasAt(std::span<const std::uint8_t> bytes, std::size_t offset, std::string_view text) {
    return bytes.size() >= offset + text.size() && std::memcmp(bytes.data() + offset, text.data(), text.size()) == 0;
}

}  // namespace

bool IsWebp(std::span<const std::uint8_t> bytes) { return HasAt(bytes, 0, "RIFF") && HasAt(bytes, 8, "WEBP"); }

bool IsHeic(std::span<const std::uint8_t> bytes) {
    // What phones write: "heic" and its variants, or the general image brands over HEVC.
    static constexpr std::array<std::string_view, 8> kBrands{"heic", "heix", "heim", "heis", "hevc", "hevx", "mif1", "msf1"};
    if (!HasAt(bytes, 4, "ftyp")) return false;
    return std::ranges::any_of(kBrands, [&](std::string_view brand) { return HasAt(bytes, 8, brand); });
}

}  // namespace pulsereel::media
