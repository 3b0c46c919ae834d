#include "app/host/WholeFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace pulsereel {

std::optional<std::string> WriteWholeFile(const std::filesystem::path& file, std::string_view bytes) {
    const std::filesystem::path partial = file.parent_path() / ("." + file.filename().string() + "." + std::to_string(::getpid()));
    std::FILE* out = std::fopen(partial.c_str(), "wb");
    if (out == nullptr) return file.string() + ": cannot be written: " + std::strerror(errno);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    if (std::fclose(out) != 0 || !written) {
        std::remove(partial.c_str());
        return file.string() + ": cannot be written";
    }
    std::error_code error;
    std::filesystem::rename(partial, file, error);
    if (error) {
        std::remove(partial.c_str());
        return file.string() + ": cannot be written: " + error.message();
    }
    return std::nullopt;
}

}  // namespace pulsereel
