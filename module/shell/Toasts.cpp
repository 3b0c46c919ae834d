/*
 * Both components publish themselves through a static instance pointer in Awake and take it back
 * in OnDestroy. Both also accept their show call by message name, so a sender can do without the
 * pointer.
 */
#include "module/shell/Toasts.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "module/shell/HostCalls.h"
#include "module/shell/HostProtocol.h"
#include "module/shell/PersistentInstance.h"

namespace pulsereel {

void ShowToast::Awake() {
    if (Application::IsHostAttached()) javaObj = HostCalls::Activity();
    KeepFirstInstance(*this, instance);
}

void ShowToast::OnDestroy() {
    // A destroyed duplicate must not clear the pointer to the component that was kept.
    if (instance == this) instance = nullptr;
}

void ShowToast::ToAndroidClipBoard(const std::string& msg) {
    if (Application::IsHostAttached()) Log::Info(msg);
}

void ShowToast::showToastOnUiThread(const std::string& msg) {
    message = msg;
    const auto host = HostBridge::Current();
    if (!host) return;
    // The closure holds its own copy of the text, because it may run after a later call has
    // overwritten message.
    host->RunOnUiThread([host, text = message] { host->ShowToast(text); });
}

void ShowToast::DescribeMessages(MessageList<ShowToast>& m) {
    m.Receive(std::string(host::editor::kShowToastOnUiThread), &ShowToast::showToastOnUiThread);
}

void ToastTemp::Awake() { instance = this; }

void ToastTemp::OnDestroy() {
    // With two alive the later one owns the pointer, so the end of the earlier one leaves it
    // alone.
    if (instance == this) instance = nullptr;
}

void ToastTemp::Show(const std::string& str) {
    txt->text = str;
    animator->Play("Toast");
}

void ToastTemp::Describe(FieldList<ToastTemp>& f) {
    f.Field("animator", &ToastTemp::animator);
    f.Field("txt", &ToastTemp::txt);
}

void ToastTemp::DescribeMessages(MessageList<ToastTemp>& m) { m.Receive(std::string(host::editor::kShow), &ToastTemp::Show); }

}  // namespace pulsereel
