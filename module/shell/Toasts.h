#pragma once
// The shell's two message surfaces: ShowToast, the persistent log line writer
// that can also show a native short toast through the host, and ToastTemp, a
// toast-like message inside the interface.

#include <string>

#include "engine/core/Component.h"
#include "engine/host/Host.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Text.h"

namespace pulsereel {

class ShowToast final : public Behaviour {
public:
    static inline ShowToast* instance = nullptr;

    /// The module's log operation: writes `msg` to the log with a host attached, nothing otherwise.
    void ToAndroidClipBoard(const std::string& msg);
    /// Shows `msg` as a short native toast, posted to the host's UI thread.
    void showToastOnUiThread(const std::string& msg);

    void Awake() override;
    void OnDestroy() override;
    static void DescribeMessages(MessageList<ShowToast>& m);

private:
    std::string message;
    HostObject javaObj;   // the host's current activity
};

class ToastTemp final : public Behaviour {
public:
    static inline ToastTemp* instance = nullptr;

    Handle<Animator> animator;  ///< plays the toast animation
    Handle<Text> txt;           ///< the message text

    /// Puts `str` into the text and plays the animator state "Toast".
    void Show(const std::string& str);

    void Awake() override;
    void OnDestroy() override;
    static void Describe(FieldList<ToastTemp>& f);
    static void DescribeMessages(MessageList<ToastTemp>& m);
};

}  // namespace pulsereel
