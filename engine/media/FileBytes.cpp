#include "engine/media/FileBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pulsereel {
namespace {

std::string Failure(const std::filesystem::path& path, const char* what, int error) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(error);
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

FileBytes ReadFileBytes(const std::filesystem::path& path) {
    FileBytes result;
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) {
        result.error = Failure(path, "cannot open", errno);
        return result;
    }
    // Size and kind come from the open file, so a file swapped meanwhile cannot fool the cap.
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        result.error = Failure(path, "cannot read", errno);
        return result;
    }
    if (!S_ISREG(status.st_mode)) {
        result.error = "not a regular file: " + path.string();
        return result;
    }
    if (static_cast<std::uintmax_t>(status.st_size) > kMaxFileBytes) {
        result.error = "file too large: " + path.string() + " (" + std::to_string(status.st_size) +
                       " bytes, limit " + std::to_string(kMaxFileBytes) + ")";
        return result;
    }
    result.bytes.resize(static_cast<std::size_t>(status.st_size));
    std::size_t done = 0;
    while (done < result.bytes.size()) {
        const ssize_t count = ::read(file.get(), result.bytes.data() + done, result.bytes.size() - done);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            result.error = Failure(path, "cannot read", errno);
            result.bytes.clear();
            return result;
        }
        if (count == 0) break;  // the file shrank while read: keep what it now holds
        done += static_cast<std::size_t>(count);
    }
    result.bytes.resize(done);
    return result;
}

}  // namespace pulsereel
