#include "app/host/store/StoreFiles.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace pulsereel::store {

std::string WriteWhole(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return path.string() + ": " + std::strerror(errno);
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t step = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (step < 0 && errno == EINTR) continue;
        if (step <= 0) break;
        written += static_cast<std::size_t>(step);
    }
    const int error = written == bytes.size() && ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    if (error == 0 && std::rename(temporary.c_str(), path.c_str()) == 0) return {};
    const std::string reason = std::strerror(error != 0 ? error : errno);
    ::unlink(temporary.c_str());
    return path.string() + ": " + reason;
}

std::string WriteWhole(const std::filesystem::path& path, const std::string& text) {
    return WriteWhole(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::string MakePrivateFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!error) std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
    return error ? folder.string() + ": " + error.message() : std::string();
}

}  // namespace pulsereel::store
