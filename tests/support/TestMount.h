#pragma once
// A tmpfs mounted for one test (size-limited, or read-only), unmounted when
// it goes. Mounting needs privileges: when it fails, the test skips with the
// reason.

#include <cstdint>
#include <filesystem>
#include <string>

namespace pulsereel::test {

class TestMount {
public:
    /// Mounts a tmpfs of `bytes` at `where` (created if missing).
    TestMount(const std::filesystem::path& where, std::int64_t bytes, bool readOnly = false);
    ~TestMount();
    TestMount(const TestMount&) = delete;
    TestMount& operator=(const TestMount&) = delete;

    bool mounted() const { return mounted_; }
    /// Why mounting failed, for the skip message.
    const std::string& failure() const { return failure_; }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    bool mounted_ = false;
    std::string failure_;
};

}  // namespace pulsereel::test
