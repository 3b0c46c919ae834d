#pragma once
// A host for tests: records every call with its arguments, answers from a
// table the test fills, keeps UI-thread calls until the test runs them, and
// can send messages to the engine as the real host does.

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/host/Host.h"

namespace pulsereel::test {

class RecordingHost : public Host {
public:
    struct RecordedCall {
        std::string target;  ///< class name for static calls, "object:<class>" for object calls
        std::string method;
        std::vector<HostValue> arguments;
    };

    /// The answer for calls of `method` (on any target); unset methods answer nothing.
    void Answer(std::string method, HostValue value);
    std::vector<RecordedCall> Calls() const;
    /// The calls of one method, in order.
    std::vector<RecordedCall> CallsOf(std::string_view method) const;
    /// Runs the UI-thread calls posted so far; returns how many ran.
    int RunUiThread();
    std::vector<std::string> Toasts() const;
    std::shared_ptr<AudioFocusListener> focusListener() const;

    HostValue CallStatic(std::string_view className, std::string_view method, std::span<const HostValue> arguments) override;
    HostValue Call(const HostObject& target, std::string_view method, std::span<const HostValue> arguments) override;
    void RunOnUiThread(std::function<void()> call) override;
    HostObject CurrentActivity() override { return activity; }
    bool RequestAudioFocus(std::shared_ptr<AudioFocusListener> listener) override;
    void ShowToast(std::string_view text) override;
    void OpenUrl(std::string_view url) override;

    HostObject activity{"android.app.Activity", 1};
    bool grantAudioFocus = true;

private:
    HostValue Record(std::string target, std::string_view method, std::span<const HostValue> arguments);

    mutable std::mutex mutex_;
    std::vector<RecordedCall> calls_;
    std::map<std::string, HostValue, std::less<>> answers_;
    std::vector<std::function<void()>> uiThread_;
    std::vector<std::string> toasts_;
    std::shared_ptr<AudioFocusListener> focusListener_;
};

}  // namespace pulsereel::test
