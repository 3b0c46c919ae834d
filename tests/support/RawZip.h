#pragma once
// Zip archives of any shape for tests of what reads bundles, hostile ones
// included: written with libarchive and checked by nothing.

#include <string>
#include <vector>

namespace pulsereel::test {

struct RawEntry {
    enum class Kind { File, Directory, Symlink };
    std::string path;
    std::string bytes;
    Kind kind = Kind::File;
};

/// A zip archive (deflate) of exactly these entries.
std::string WriteZip(const std::vector<RawEntry>& entries);

}  // namespace pulsereel::test
