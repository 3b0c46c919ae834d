#pragma once
// A song requested by address ("file://" + path, or a plain path), decoded on a worker
// thread. The main thread polls isDone() once per frame, then takes the clip or the error.

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFormat.h"

namespace pulsereel {

class AudioClipRequest {
public:
    /// Starts decoding at once; the address is resolved as every local address is
    /// (engine/media/FileAddress.h: raw spaces and non-ASCII names kept).
    AudioClipRequest(std::string address, const AudioFormat& format);
    AudioClipRequest(const AudioClipRequest&) = delete;
    AudioClipRequest& operator=(const AudioClipRequest&) = delete;

    const std::string& address() const { return address_; }
    bool isDone() const { return done_.load(std::memory_order_acquire); }
    /// The decoded clip once done; null while running and on failure.
    AudioClipPtr clip() const { return isDone() ? clip_ : nullptr; }
    /// Why there is no clip once done; empty while running and on success.
    const std::string& error() const { return isDone() ? error_ : kNoError; }

private:
    static const std::string kNoError;

    std::string address_;
    AudioClipPtr clip_;
    std::string error_;
    std::atomic<bool> done_{false};
    // Last: it starts after the fields it writes exist, and on destruction it is asked
    // to stop (the decoder checks between packets) and joined before they go.
    std::jthread worker_;
};

}  // namespace pulsereel
