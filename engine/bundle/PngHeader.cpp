/*
 * Checks the fixed start of a PNG image and takes its width and height from there. The length test
 * comes first because the later reads, the last of which ends at byte 24, do no bounds checks.
 */
#include "engine/bundle/PngHeader.h"

#include <array>

namespace pulsereel {
namespace {

constexpr std::array<unsigned char, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Signature, chunk length, chunk type, width, height.
constexpr std::size_t kHeaderBytes = 8 + 4 + 4 + 4 + 4;
constexpr std::uint32_t kIhdrLength = 13;
constexpr std::uint32_t kMaxSide = 0x7fffffffu;

// Bytes 0, 0, 1, 0 give 256. The cast keeps bytes from 0x80 up from being sign-extended over the
// higher bits where char is signed.
std::uint32_t BigEndian32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

}  // namespace

std::optional<PngSize> ReadPngSize(std::string_view bytes) {
    if (bytes.size() < kHeaderBytes) return std::nullopt;
    for (std::size_t i = 0; i < kSignature.size(); ++i)
        if (static_cast<unsigned char>(bytes[i]) != kSignature[i]) return std::nullopt;
    if (BigEndian32(bytes, 8) != kIhdrLength || bytes.substr(12, 4) != "IHDR") return std::nullopt;
    PngSize size{BigEndian32(bytes, 16), BigEndian32(bytes, 20)};
    if (size.width == 0 || size.height == 0 || size.width > kMaxSide || size.height > kMaxSide)
        return std::nullopt;
    return size;
}

}  // namespace pulsereel
