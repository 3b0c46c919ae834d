#pragma once
// The file a recording is written to. It is written under a temporary name in
// the folder of the final name and appears under the final name only once it
// is complete and on disk. The temporary is locked while its recorder lives,
// so a recorder starting in the same folder removes the leftovers of
// abandoned or crashed recordings and never one that is still being written.

#include <filesystem>

namespace pulsereel {

class OutputFile {
public:
    /// Removes unlocked leftovers in the folder of `finalPath`, then creates the
    /// locked temporary. Throws RecorderError when the folder cannot be written.
    explicit OutputFile(std::filesystem::path finalPath);
    /// Removes the temporary unless Commit succeeded.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    const std::filesystem::path& TemporaryPath() const { return temporaryPath_; }
    const std::filesystem::path& FinalPath() const { return finalPath_; }

    /// Flushes the temporary to disk, renames it to the final name and flushes
    /// the folder. Throws RecorderError (the temporary is then still removed).
    void Commit();
    /// Removes the temporary now (a failed or abandoned recording).
    void Discard();

    /// Names of the temporaries this class makes end with this.
    static constexpr const char* kTemporarySuffix = ".pulsereel-recording";

private:
    std::filesystem::path finalPath_;
    std::filesystem::path temporaryPath_;
    int lockFd_ = -1;  // open on the temporary, holding its lock
    bool committed_ = false;
    bool discarded_ = false;
};

}  // namespace pulsereel
