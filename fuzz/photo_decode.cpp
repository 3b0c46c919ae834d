// Any bytes through the photo decoder, at full size, reduced for a small output and
// as the editor asks (no larger than it draws, its blur prepared): a texture or an
// error, never a crash or an allocation beyond the caps.
#include <cstddef>
#include <cstdint>

#include "engine/media/ImageDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    for (const pulsereel::DecodeOptions options :
         {pulsereel::DecodeOptions{}, pulsereel::DecodeOptions{64, 48}, pulsereel::DecodeOptions{48, 64, 2.0f, true}}) {
        const pulsereel::DecodedImage image = pulsereel::DecodeImage(bytes, options);
        if (image.texture && image.texture->pixels().rgba.size() !=
                                 static_cast<std::size_t>(image.texture->pixels().width) * image.texture->pixels().height * 4)
            __builtin_trap();
    }
    return 0;
}
