/*
 * Mounts a tmpfs on construction and records success or the failure text instead of throwing when
 * the mount is refused, so the destructor detaches only what was mounted.
 */
#include "tests/support/TestMount.h"

#include <sys/mount.h>

#include <cerrno>
#include <cstring>

namespace pulsereel::test {

TestMount::TestMount(const std::filesystem::path& where, std::int64_t bytes, bool readOnly) : path_(where) {
    std::filesystem::create_directories(path_);
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    if (::mount("tmpfs", path_.c_str(), "tmpfs", readOnly ? MS_RDONLY : 0, options.c_str()) == 0) {
        mounted_ = true;
    } else {
        failure_ = "cannot mount a tmpfs at " + path_.string() + " (" + std::strerror(errno) +
                   "); run the tests as root to cover this case";
    }
}

TestMount::~TestMount() {
    // MNT_DETACH takes the mount out of the tree even while files in it are still open.
    if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
}

}  // namespace pulsereel::test
