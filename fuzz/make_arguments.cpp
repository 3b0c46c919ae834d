// Arbitrary command lines for `pulsereel make` (arguments split at NUL bytes):
// reading them never crashes, every accepted value is in range, and every
// refusal is one "pulsereel: " line with the usage exit code. Only the syntax
// is fuzzed: checking the named files would touch the fuzzing machine's folders.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "app/cli/MakeOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> arguments;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\0', start), text.size());
        arguments.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    const auto result = pulsereel::ReadMakeArguments(arguments);
    if (const auto* error = std::get_if<pulsereel::CommandError>(&result)) {
        if (error->exitCode != pulsereel::CommandError::kUsage || error->message.rfind("pulsereel: ", 0) != 0)
            __builtin_trap();
        return 0;
    }
    const auto& command = std::get<pulsereel::ParsedCommand>(result);
    const pulsereel::MakeOptions& options = command.options;
    if (options.quality && *options.quality != 360 && *options.quality != 480 && *options.quality != 720) __builtin_trap();
    if ((options.beat && !std::isfinite(*options.beat)) || (options.speed && !std::isfinite(*options.speed)))
        __builtin_trap();
    if ((options.theme && *options.theme < 0) || (options.transition && *options.transition < 0)) __builtin_trap();
    // --help and --version win over a contradiction, as in other tools.
    if (command.action == pulsereel::MakeAction::Make && options.theme && options.transition) __builtin_trap();
    if (options.loseFocusAt && !(*options.loseFocusAt >= 0 && std::isfinite(*options.loseFocusAt))) __builtin_trap();
    return 0;
}
