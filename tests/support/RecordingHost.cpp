/*
 * Stands in for the platform side of the engine. Static calls, object calls and OpenUrl all end in
 * Record, which logs them and looks up the answer; toasts, posted UI calls and the focus listener
 * are kept apart from that log. One mutex guards these stores, and the getters return copies, so a
 * test can look while engine threads call in.
 */
#include "tests/support/RecordingHost.h"

namespace pulsereel::test {

void RecordingHost::Answer(std::string method, HostValue value) {
    std::lock_guard lock(mutex_);
    answers_[std::move(method)] = std::move(value);
}

std::vector<RecordingHost::RecordedCall> RecordingHost::Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<RecordingHost::RecordedCall> RecordingHost::CallsOf(std::string_view method) const {
    std::lock_guard lock(mutex_);
    std::vector<RecordedCall> matching;
    for (const RecordedCall& call : calls_)
        if (call.method == method) matching.push_back(call);
    return matching;
}

int RecordingHost::RunUiThread() {
    std::vector<std::function<void()>> posted;
    {
        std::lock_guard lock(mutex_);
        // Swapped out so that the calls run without the lock, which is not recursive. A call may
        // therefore use the host again; anything it posts waits for the next RunUiThread.
        posted.swap(uiThread_);
    }
    for (auto& call : posted) call();
    return static_cast<int>(posted.size());
}

std::vector<std::string> RecordingHost::Toasts() const {
    std::lock_guard lock(mutex_);
    return toasts_;
}

std::shared_ptr<AudioFocusListener> RecordingHost::focusListener() const {
    std::lock_guard lock(mutex_);
    return focusListener_;
}

HostValue RecordingHost::Record(std::string target, std::string_view method, std::span<const HostValue> arguments) {
    std::lock_guard lock(mutex_);
    calls_.push_back({std::move(target), std::string(method), {arguments.begin(), arguments.end()}});
    // The call is logged whether or not an answer is set. Answers go by method name alone, so
    // every target shares them.
    const auto answer = answers_.find(method);
    return answer == answers_.end() ? HostValue{} : answer->second;
}

HostValue RecordingHost::CallStatic(std::string_view className, std::string_view method,
                                    std::span<const HostValue> arguments) {
    return Record(std::string(className), method, arguments);
}

HostValue RecordingHost::Call(const HostObject& target, std::string_view method, std::span<const HostValue> arguments) {
    return Record("object:" + target.className, method, arguments);
}

void RecordingHost::RunOnUiThread(std::function<void()> call) {
    std::lock_guard lock(mutex_);
    uiThread_.push_back(std::move(call));
}

bool RecordingHost::RequestAudioFocus(std::shared_ptr<AudioFocusListener> listener) {
    std::lock_guard lock(mutex_);
    // The listener is kept even when focus is refused.
    focusListener_ = std::move(listener);
    return grantAudioFocus;
}

void RecordingHost::ShowToast(std::string_view text) {
    std::lock_guard lock(mutex_);
    toasts_.emplace_back(text);
}

void RecordingHost::OpenUrl(std::string_view url) { Record("host", "OpenUrl", std::vector<HostValue>{std::string(url)}); }

}  // namespace pulsereel::test
