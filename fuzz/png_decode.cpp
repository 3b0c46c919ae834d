// Feeds arbitrary bytes to the PNG reader: it must refuse or decode, never crash
// or allocate past its pixel limit.
#include <cstddef>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/render/PngFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (pulsereel::Log::SetMinimumLevel(pulsereel::LogLevel::Error),
                               pulsereel::Log::SetSink([](pulsereel::LogLevel, std::string_view) {}), true);
    (void)quiet;
    if (auto picture = pulsereel::DecodePng({data, size})) {
        // Premultiplied: no colour channel above its alpha.
        for (std::size_t i = 0; i < picture->rgba.size(); i += 4)
            for (int c = 0; c < 3; ++c)
                if (picture->rgba[i + c] > picture->rgba[i + 3]) __builtin_trap();
    }
    return 0;
}
