#pragma once
// Turns the addresses the module loads from ("file://" + path, or a plain path)
// into a local file path. This product reads local files only: any other scheme
// is refused.

#include <filesystem>
#include <string>
#include <string_view>

namespace pulsereel {

struct LocalAddress {
    std::filesystem::path path;  ///< set on success
    std::string error;           ///< "unsupported address: ..." for other schemes, or another reason
};

/// "file://" addresses are percent-decoded (%20 is a space). The host also sends raw
/// paths after "file://", spaces and non-ASCII letters included: those are kept, and a
/// raw name that only exists undecoded (a file really named "100%25.jpg") is found too.
/// A plain path is taken as it is.
LocalAddress ResolveLocalAddress(std::string_view address);

}  // namespace pulsereel
