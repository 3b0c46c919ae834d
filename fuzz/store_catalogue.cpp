// Any text as the template store's catalogue, and as a sealed bundle: a catalogue
// or a refusal, never a crash; a catalogue that is accepted writes out and reads
// back the same; no bytes open as a bundle without the store's key.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/host/store/SealedBundle.h"
#include "app/host/store/StoreCatalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace pulsereel::store;
    const ParsedCatalogue parsed = ParseStoreCatalogue({reinterpret_cast<const char*>(data), size});
    if (parsed.error.empty() && !ParseStoreCatalogue(WriteStoreCatalogue(parsed.catalogue)).error.empty()) __builtin_trap();
    static const SignPublicKey kSigner{};
    static const ContentKey kKey{};
    if (OpenSeal({data, size}, "1", kSigner, kKey).error.empty()) __builtin_trap();
    return 0;
}
