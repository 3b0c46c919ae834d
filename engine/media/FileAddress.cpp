#include "engine/media/FileAddress.h"

#include <cctype>
#include <system_error>

namespace pulsereel {
namespace {

constexpr std::string_view kFileScheme = "file://";
constexpr std::string_view kLocalHost = "localhost/";

// Only the text is lowered, so the prefix must be given in lowercase.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

/// True when the text begins with "scheme://" (RFC 3986 scheme characters).
bool HasScheme(std::string_view text) {
    const std::size_t end = text.find("://");
    if (end == std::string_view::npos || end == 0 || !std::isalpha(static_cast<unsigned char>(text[0]))) return false;
    for (char c : text.substr(0, end))
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
    return true;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/// Decodes %XX escapes; a '%' not followed by two hex digits stays as it is.
std::string PercentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie inside the text: in "a%2" the index i + 2 equals the size, so the
        // '%' is copied unchanged.
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = HexValue(text[i + 1]);
            const int low = HexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out.push_back(static_cast<char>(high * 16 + low));
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

}  // namespace

LocalAddress ResolveLocalAddress(std::string_view address) {
    if (address.empty()) return {{}, "empty address"};
    if (address.find('\0') != std::string_view::npos) return {{}, "invalid address: contains a NUL byte"};
    if (!StartsWithNoCase(address, kFileScheme)) {
        if (HasScheme(address)) return {{}, "unsupported address: " + std::string(address)};
        return {std::filesystem::path(std::string(address)), {}};
    }
    std::string_view raw = address.substr(kFileScheme.size());
    // Drops the host name but keeps its slash, so "localhost/tmp/a.jpg" becomes "/tmp/a.jpg".
    if (StartsWithNoCase(raw, kLocalHost)) raw.remove_prefix(kLocalHost.size() - 1);
    if (raw.empty()) return {{}, "empty address"};
    std::string decoded = PercentDecode(raw);
    // Tested again because "%00" passes the first test and becomes a NUL only through decoding.
    if (decoded.find('\0') != std::string::npos) return {{}, "invalid address: contains a NUL byte"};
    std::error_code ignored;
    // The decoded name wins when both names exist or neither does. With an error_code, a lookup
    // that fails counts as absent instead of throwing.
    if (decoded != raw && !std::filesystem::exists(decoded, ignored) && std::filesystem::exists(raw, ignored))
        return {std::filesystem::path(std::string(raw)), {}};
    return {std::filesystem::path(std::move(decoded)), {}};
}

}  // namespace pulsereel
