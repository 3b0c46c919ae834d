#pragma once
// Work that runs on its own worker thread, below the main thread's priority,
// while the main thread goes on with its frames and checks `isDone()` once a
// frame. Under an engine a request is never done in the frame it started in,
// however fast its worker: what a frame shows (a loading panel, say) does not
// depend on the machine's speed. Dropping a pending request asks the work to
// stop (through its stop token) and waits for it, so no thread ever outlives
// the request that owns it.

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>

#include "engine/core/Cores.h"
#include "engine/core/Time.h"

namespace pulsereel {

/// Whether the current engine waits for a request's work when it is polled on a
/// later frame than the one it started in (EngineSettings::waitForRequests): then
/// an offline run's frames do not depend on how fast the workers are.
bool WaitsForRequests();
/// Whether an engine is running frames on this process (false in tools and plain threads).
bool EngineRunsFrames();

template <class T>
class AsyncRequest {
public:
    /// Returns the outcome; on failure leaves it empty and says why in `error`.
    using Work = std::function<T(std::stop_token, std::string& error)>;

    explicit AsyncRequest(Work work)
        : state_(std::make_unique<State>()),
          firstFrame_(EngineRunsFrames() ? std::optional<std::uint64_t>(Time::FrameCount() + 1) : std::nullopt),
          waits_(WaitsForRequests()) {
        worker_ = std::jthread([state = state_.get(), work = std::move(work)](std::stop_token stop) {
            RunBelowFrames();
            // The worker is a thread boundary: nothing may escape it and end the process.
            try {
                state->value = work(stop, state->error);
            } catch (const std::exception& failure) {
                state->error = failure.what();
            }
            state->done.store(true, std::memory_order_release);
            state->done.notify_all();
        });
    }

    /// A request that is done from the start.
    static AsyncRequest Completed(T value, std::string error = {}) {
        return AsyncRequest(std::move(value), std::move(error));
    }

    AsyncRequest(AsyncRequest&&) noexcept = default;
    AsyncRequest& operator=(AsyncRequest&& other) noexcept {
        // The old worker must stop before the state it writes goes away.
        worker_ = std::move(other.worker_);
        state_ = std::move(other.state_);
        firstFrame_ = other.firstFrame_;
        waits_ = other.waits_;
        return *this;
    }

    bool isDone() const {
        if (firstFrame_ && Time::FrameCount() < *firstFrame_) return false;
        if (waits_) state_->done.wait(false, std::memory_order_acquire);
        return state_->done.load(std::memory_order_acquire);
    }
    /// The outcome; empty until isDone().
    const T& result() const { return isDone() ? state_->value : empty_; }
    /// Why the outcome is empty, once done; empty otherwise.
    const std::string& error() const { return isDone() ? state_->error : emptyError_; }

private:
    struct State {
        std::atomic<bool> done{false};
        T value{};
        std::string error;
    };

    AsyncRequest(T value, std::string error) : state_(std::make_unique<State>()) {
        state_->value = std::move(value);
        state_->error = std::move(error);
        state_->done.store(true, std::memory_order_release);
    }

    inline static const T empty_{};
    inline static const std::string emptyError_{};
    // Declared before the worker so that the worker is joined first on destruction.
    std::unique_ptr<State> state_;
    std::optional<std::uint64_t> firstFrame_;  // the first frame it may be done on (under an engine)
    bool waits_ = false;                        // polling from firstFrame_ on waits for the worker
    std::jthread worker_;
};

}  // namespace pulsereel
