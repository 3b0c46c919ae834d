// Arbitrary bytes as UTF-8 text: decoding yields code points below U+110000,
// never surrogates, and stays within the text length limit.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/render/TextLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u32string cps = pulsereel::DecodeUtf8({reinterpret_cast<const char*>(data), size});
    if (cps.size() > size || cps.size() > pulsereel::kMaxTextCodePoints) __builtin_trap();
    for (char32_t c : cps)
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) __builtin_trap();
    return 0;
}
