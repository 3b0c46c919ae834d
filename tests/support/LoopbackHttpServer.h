#pragma once
// A static file server on the loopback address for tests and benchmarks: GET of
// the files under a folder, with "Range: bytes=N-" answered by 206, missing files
// by 404, and faults on demand (cut a body off, stall a body). One connection at
// a time, each closed after its answer. Stopped (and joined) by its destructor.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

namespace pulsereel::test {

class LoopbackHttpServer {
public:
    explicit LoopbackHttpServer(std::filesystem::path root);
    ~LoopbackHttpServer();

    /// "http://127.0.0.1:PORT/".
    std::string address() const;
    /// The next body sent is closed after this many bytes (once).
    void CutNextBodyAfter(std::uintmax_t bytes) { cutAfter_ = static_cast<std::int64_t>(bytes); }
    /// Files whose path starts with `prefix` send their headers and then nothing, holding
    /// the connection open until StopStalling.
    void StallFilesUnder(std::string prefix);
    void StopStalling() { stalling_ = false; }
    /// Requests answered so far, and the Range header of the last one ("" for none).
    int requests() const { return requests_; }
    std::string lastRange() const;

private:
    void Serve();
    void Answer(int client);

    const std::filesystem::path root_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_ = false;
    std::atomic<std::int64_t> cutAfter_ = -1;
    std::atomic<bool> stalling_ = false;
    std::string stallPrefix_;
    std::atomic<int> requests_ = 0;
    mutable std::mutex mutex_;
    std::string lastRange_;
    std::thread thread_;
};

}  // namespace pulsereel::test
