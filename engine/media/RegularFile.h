#pragma once
// A regular file opened for reading, or why it cannot be. Named pipes, devices and
// folders are refused without blocking: the path is looked at before it is opened
// (so a device is never opened), opened without waiting for a writer, and looked
// at again on the open descriptor (so a path swapped in between cannot slip a
// pipe in). Reads on the descriptor block as usual.

#include <cstdint>
#include <filesystem>
#include <string>

namespace pulsereel {

class RegularFile {
public:
    explicit RegularFile(const std::filesystem::path& path);
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    bool isOpen() const { return descriptor_ >= 0; }
    /// The open descriptor; -1 when refused.
    int descriptor() const { return descriptor_; }
    /// Bytes in the file when it was opened.
    std::uintmax_t size() const { return size_; }
    /// When refused: the errno of the failed look or open (ENOENT for a missing
    /// file), or 0 when the path names something other than a regular file.
    int errorNumber() const { return errorNumber_; }
    bool isFolder() const { return folder_; }
    /// Hands the descriptor to the caller (to fdopen it, say), who closes it.
    int Release();

private:
    int descriptor_ = -1;
    std::uintmax_t size_ = 0;
    int errorNumber_ = 0;
    bool folder_ = false;
};

}  // namespace pulsereel
