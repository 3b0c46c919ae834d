// Any text through the JSON front end: a value or an error, never a crash, a hang
// or a deep recursion. A parsed value is also printed and copied, the operations
// whose recursion the depth cap bounds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/data/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const pulsereel::JsonParseResult result = pulsereel::ParseJson({reinterpret_cast<const char*>(data), size});
    if (result.ok()) {
        const nlohmann::json copy = result.value;
        (void)copy.dump();
    }
    return 0;
}
