#include "engine/recorder/OutputFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/recorder/RecorderError.h"

namespace pulsereel {
namespace {

std::string ErrnoText(int error) { return std::strerror(error); }

[[noreturn]] void Fail(const std::string& what, int error) { throw RecorderError(what + ": " + ErrnoText(error)); }

bool IsTemporaryName(const std::string& name) {
    const std::string suffix = OutputFile::kTemporarySuffix;
    return name.size() > suffix.size() + 1 && name.front() == '.' &&
           name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A leftover is a temporary nobody holds locked: its recorder is gone.
void RemoveLeftovers(const std::filesystem::path& folder) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (!IsTemporaryName(entry.path().filename().string()) || !entry.is_regular_file(error)) continue;
        const int fd = ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            if (::unlink(entry.path().c_str()) == 0)
                Log::Info("Recorder: removed the leftover " + entry.path().string());
        }
        ::close(fd);
    }
}

void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) Fail("cannot open the folder " + folder.string(), errno);
    const int result = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (result != 0) Fail("cannot flush the folder " + folder.string(), error);
}

// The process's file creation mask, read without changing it (umask() would, for
// every thread, for a moment); the usual 022 when the kernel does not say.
mode_t CreationMask() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
    return 022;
}

}  // namespace

OutputFile::OutputFile(std::filesystem::path finalPath) : finalPath_(std::move(finalPath)) {
    std::filesystem::path folder = finalPath_.parent_path();
    if (folder.empty()) folder = ".";
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) Fail("the output folder " + folder.string() + " is not usable", errno);
    if (!S_ISDIR(info.st_mode)) throw RecorderError("the output folder " + folder.string() + " is not a folder");
    RemoveLeftovers(folder);

    // A cleanup by another recorder may unlink the new file between its
    // creation and its lock; a locked file that is still linked is ours.
    for (;;) {
        std::string name = (folder / ("." + finalPath_.filename().string() + ".XXXXXX" + kTemporarySuffix)).string();
        const int fd = ::mkostemps(name.data(), static_cast<int>(std::strlen(kTemporarySuffix)), O_CLOEXEC);
        if (fd < 0) Fail("cannot create a file in the output folder " + folder.string(), errno);
        struct stat created {};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &created) == 0 && created.st_nlink > 0) {
            lockFd_ = fd;
            temporaryPath_ = name;
            return;
        }
        ::close(fd);
    }
}

OutputFile::~OutputFile() {
    Discard();
    ::close(lockFd_);
}

void OutputFile::Discard() {
    if (!committed_ && !discarded_) ::unlink(temporaryPath_.c_str());
    discarded_ = true;
}

void OutputFile::Commit() {
    // The temporary was made private; the video is the user's file like any other.
    if (::fchmod(lockFd_, 0666 & ~CreationMask()) != 0) Fail("cannot set the mode of " + temporaryPath_.string(), errno);
    // fsync flushes the file's data whichever descriptor wrote it.
    if (::fsync(lockFd_) != 0) Fail("cannot flush " + temporaryPath_.string() + " to disk", errno);
    if (::rename(temporaryPath_.c_str(), finalPath_.c_str()) != 0)
        Fail("cannot rename " + temporaryPath_.string() + " to " + finalPath_.string(), errno);
    std::filesystem::path folder = finalPath_.parent_path();
    try {
        SyncFolder(folder.empty() ? std::filesystem::path(".") : folder);
    } catch (const RecorderError&) {
        // A failed recording leaves nothing under the final name, even a whole one.
        ::unlink(finalPath_.c_str());
        throw;
    }
    committed_ = true;
}

}  // namespace pulsereel
