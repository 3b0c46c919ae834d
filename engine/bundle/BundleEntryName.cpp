/*
 * Checks a path first by character, then by segment, and returns the first problem found as a
 * string literal.
 */
#include "engine/bundle/BundleEntryName.h"

#include "engine/bundle/BundleLimits.h"

namespace pulsereel {

const char* EntryPathProblem(std::string_view path) {
    if (path.empty()) return "empty path";
    if (path.size() > kMaxBundleNameBytes) return "path too long";
    if (path.front() == '/') return "absolute path";
    for (char c : path) {
        if (c == '\\') return "backslash in path";
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return "control character in path";
    }
    std::size_t start = 0;
    // The <= gives a trailing slash one last, empty segment: for "a/" the second pass starts at 2,
    // the path's size, and is refused.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view segment = path.substr(start, end - start);
        if (segment.empty()) return "empty path segment";
        // "." would let two spellings name one file and slip past the duplicate check.
        if (segment == "." || segment == "..") return "relative path segment";
        start = end + 1;
    }
    return nullptr;
}

}  // namespace pulsereel
