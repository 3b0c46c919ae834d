/*
 * Writes a whole file by filling and syncing a temporary one in the same folder, then renaming it
 * over the target.
 */
#include "app/host/WholeFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace pulsereel {

std::string WriteWhole(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
    // The process id keeps two programs writing the same file off each other's half.
    const std::filesystem::path partial =
        file.parent_path() / ("." + file.filename().string() + "." + std::to_string(::getpid()));
    const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return file.string() + ": " + std::strerror(errno);
    std::size_t written = 0;
    // write may take fewer bytes than offered: 4 of 10 leaves 6 for the next round. An interrupted
    // call is simply repeated.
    while (written < bytes.size()) {
        const ssize_t step = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (step < 0 && errno == EINTR) continue;
        if (step <= 0) break;
        written += static_cast<std::size_t>(step);
    }
    // A write that returns 0 may leave errno at 0, hence EIO as a fallback.
    int error = written == bytes.size() && ::fsync(fd) == 0 ? 0 : (errno != 0 ? errno : EIO);
    // A close failure counts, but never hides an earlier error.
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && std::rename(partial.c_str(), file.c_str()) == 0) return {};
    // Read before unlink, which may change errno.
    const std::string reason = std::strerror(error != 0 ? error : errno);
    ::unlink(partial.c_str());
    return file.string() + ": " + reason;
}

std::string WriteWhole(const std::filesystem::path& file, std::string_view text) {
    return WriteWhole(file, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace pulsereel
