/*
 * The constructor sets descriptor_ only once each check has passed; otherwise it stays -1, with
 * errorNumber_ and folder_ telling why.
 */
#include "engine/media/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace pulsereel {

RegularFile::RegularFile(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        errorNumber_ = errno;
        return;
    }
    folder_ = S_ISDIR(status.st_mode);
    if (!S_ISREG(status.st_mode)) return;
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0) {
        errorNumber_ = errno;
        return;
    }
    if (::fstat(descriptor, &status) != 0) {
        // Saved at once, because the close() below may overwrite errno.
        errorNumber_ = errno;
    } else if (!S_ISREG(status.st_mode)) {
        folder_ = S_ISDIR(status.st_mode);
    } else if (::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK) != 0) {
        errorNumber_ = errno;
    } else {
        descriptor_ = descriptor;
        size_ = static_cast<std::uintmax_t>(status.st_size);
        // Skips the close() below, which is for the refused cases.
        return;
    }
    ::close(descriptor);
}

RegularFile::~RegularFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

// With descriptor_ back at -1 the destructor closes nothing, so the caller's descriptor stays
// valid; a second call returns -1.
int RegularFile::Release() {
    const int descriptor = descriptor_;
    descriptor_ = -1;
    return descriptor;
}

}  // namespace pulsereel
