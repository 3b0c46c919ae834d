/*
 * Loads a whole file through one open RegularFile. ReadFileBytes checks that it opened and that
 * its size is within the cap, and only then allocates and reads until the buffer is full or the
 * file ends. On failure the bytes are empty and the error names the path.
 */
#include "engine/media/FileBytes.h"

#include "engine/media/RegularFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pulsereel {
namespace {

std::string Failure(const std::filesystem::path& path, const char* what, int error) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(error);
}

}  // namespace

FileBytes ReadFileBytes(const std::filesystem::path& path) {
    FileBytes result;
    // Size and kind come from the open file, so a file swapped meanwhile cannot fool the cap.
    const RegularFile file(path);
    if (!file.isOpen()) {
        result.error = file.errorNumber() != 0 ? Failure(path, "cannot open", file.errorNumber())
                                               : "not a regular file: " + path.string();
        return result;
    }
    if (file.size() > kMaxFileBytes) {
        result.error = "file too large: " + path.string() + " (" + std::to_string(file.size()) +
                       " bytes, limit " + std::to_string(kMaxFileBytes) + ")";
        return result;
    }
    result.bytes.resize(static_cast<std::size_t>(file.size()));
    std::size_t done = 0;
    while (done < result.bytes.size()) {
        const ssize_t count = ::read(file.descriptor(), result.bytes.data() + done, result.bytes.size() - done);
        // A signal arrived before any data was read, so nothing is lost and the same read is tried
        // again.
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            result.error = Failure(path, "cannot read", errno);
            result.bytes.clear();
            return result;
        }
        if (count == 0) break;  // the file shrank while read: keep what it now holds
        // read may deliver less than was asked for, so the next pass continues from here.
        done += static_cast<std::size_t>(count);
    }
    // Cuts off the zeros left from the first resize when the file ended early.
    result.bytes.resize(done);
    return result;
}

}  // namespace pulsereel
