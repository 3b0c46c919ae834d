/*
 * Plays the host by comparing the names of incoming calls with the known ones, replying through
 * HostMessages and recording the outcome for later reading. CallStatic and Call pass the work to
 * Plugin or Bridge, and what neither knows ends in Unknown. Posted calls and the audio focus
 * listener are merely stored when they arrive; OnFrame acts on them, so it must be called
 * regularly. mutex_ guards the stored results and queues, and is not recursive, so posted calls,
 * messages and screens are run without holding it.
 */
#include "app/host/DesktopHost.h"

#include <thread>
#include <utility>

#include "engine/core/Log.h"

namespace pulsereel {
namespace {

// A missing argument and one of another type both come back as an empty string, so callers cannot
// tell them from a text that is really empty.
std::string StringArgument(std::span<const HostValue> arguments, std::size_t index) {
    if (index >= arguments.size()) return {};
    const auto* text = std::get_if<std::string>(&arguments[index]);
    return text != nullptr ? *text : std::string();
}

}  // namespace

DesktopHost::DesktopHost(HostMessages& messages, DesktopHostSettings settings)
    : messages_(messages), settings_(std::move(settings)) {
    // Without store settings store_ stays null, and the theme and particle calls fall through to
    // Unknown.
    if (!settings_.store) return;
    store::StoreOutlets outlets;
    // Both outlets keep `this`, so the store must not outlive the host; store_ is the last member
    // and is therefore destroyed first.
    outlets.send = [this](const std::string& object, const std::string& operation, const std::string& argument) {
        messages_.Send(object, operation, argument);
    };
    // The same text goes to the editor's toast, the log and the notices stream.
    outlets.tell = [this](const std::string& text) {
        messages_.Send(std::string(kToastObject), std::string(host::editor::kShow), text);
        Log::Info("Desktop host: " + text);
        Notice("store", text);
    };
    store_ = std::make_unique<store::TemplateStore>(*settings_.store, std::move(outlets));
    store_->RefreshCatalogue();
}

void DesktopHost::OnFrame(std::optional<double> recordingSeconds) {
    std::vector<std::function<void()>> posted;
    std::shared_ptr<AudioFocusListener> listener;
    {
        std::lock_guard lock(mutex_);
        // Taking the whole queue under the lock and running it afterwards lets a posted call post
        // another without deadlock. The new one waits for the next frame.
        posted.swap(uiThread_);
        listener = focusListener_;
    }
    for (auto& call : posted) call();
    // The phone's host sends its catalogue whenever the editor opens.
    if (std::exchange(catalogueWanted_, false) && store_) store_->SendCatalogue();

    const bool due = settings_.loseFocusAt && recordingSeconds && *recordingSeconds >= *settings_.loseFocusAt;
    // The exchange comes last, so the flag is set only when a loss is due and somebody listens.
    // With no listener yet, later frames try again; once set, the loss is not repeated.
    if (!due || !listener || focusLost_.exchange(true)) return;
    // The captured pointer keeps the listener alive even if another one replaces it meanwhile.
    std::thread([listener] { listener->OnAudioFocusChange(kAudioFocusLoss); }).join();
}

// Returns a copy made under the lock, as the other getters of guarded values do, so the caller
// holds nothing that a later call can change.
std::optional<std::string> DesktopHost::finishedFile() const {
    std::lock_guard lock(mutex_);
    return finishedFile_;
}

std::optional<HandOver> DesktopHost::handOver() const {
    std::lock_guard lock(mutex_);
    return handOver_;
}

HostObject DesktopHost::context() const {
    std::lock_guard lock(mutex_);
    return context_;
}

std::vector<std::string> DesktopHost::openedUrls() const {
    std::lock_guard lock(mutex_);
    return openedUrls_;
}

HostValue DesktopHost::CallStatic(std::string_view className, std::string_view method,
                                  std::span<const HostValue> arguments) {
    if (className == host::kBridgeClass) return Bridge(method, arguments);
    if (className != host::kPluginClass) return Unknown(className, method);
    // Hands out the object that Call accepts as its target, so calls on the class and on the
    // instance end in the same place.
    if (method == host::kInstance) return kPlugin;
    return Plugin(method, arguments);
}

HostValue DesktopHost::Call(const HostObject& target, std::string_view method, std::span<const HostValue> arguments) {
    if (target != kPlugin) return Unknown(target.className, method);
    return Plugin(method, arguments);
}

HostValue DesktopHost::Plugin(std::string_view method, std::span<const HostValue> arguments) {
    // An answer given here replaces the built-in reaction completely: a scripted videoComplete,
    // for instance, neither stores the file nor notifies the dialog.
    if (settings_.answers)
        if (std::optional<HostValue> answer = settings_.answers(method, arguments)) return *std::move(answer);
    if (method == host::kSetContext) {
        std::lock_guard lock(mutex_);
        if (!arguments.empty())
            if (const auto* activity = std::get_if<HostObject>(&arguments[0])) context_ = *activity;
        // Stays false for a setContext that comes before the launch call. After it, the flag is
        // raised and OnFrame sends the catalogue once, then clears it.
        catalogueWanted_ = catalogueWanted_ || launched_;
        return {};
    }
    if (method == host::kLoadRemoteConfig) {
        // The phone's host answers with the ad unit ids of its remote configuration.
        const std::string launch(kLaunchObject);
        messages_.Send(launch, std::string(host::launch::kInterstitialId), settings_.interstitialUnit);
        messages_.Send(launch, std::string(host::launch::kBannerId), settings_.bannerUnit);
        messages_.Send(launch, std::string(host::launch::kRewardId), settings_.rewardUnit);
        return {};
    }
    if (method == host::kLaunchApp) {
        // Posted at the end of the splash; the phone's host answers once its own start-up is done.
        messages_.Send(std::string(kLaunchObject), std::string(host::launch::kLoadPreviewScreen), "");
        launched_ = true;
        return {};
    }
    if (method == host::kCallHome) {
        ++homeCalls_;
        if (settings_.openScreen) settings_.openScreen(method, {});
        return {};
    }
    // With no openScreen set these calls match nothing further down and are reported by Unknown.
    if (settings_.openScreen && (method == host::kCallGallery || method == host::kCallSongs || method == host::kEditInput)) {
        settings_.openScreen(method, {});
        return {};
    }
    if (method == host::kCallTokenApi) {
        ++tokenApiCalls_;
        return {};
    }
    if (method == host::kGetDirectoryDCIM) return settings_.outputFolder.string();
    // The lock ends with the inner block, before the message goes out, so a reaction that calls
    // back into the host does not block.
    if (method == host::kVideoComplete) {
        {
            std::lock_guard lock(mutex_);
            finishedFile_ = StringArgument(arguments, 0);
        }
        // The phone's host answers a finished file by starting the dialog's hand-over.
        messages_.Send(std::string(kDialogObject), std::string(host::editor::kOnStopCapturing), "");
        return {};
    }
    if (method == host::kPlayerScreen) {
        // The local copy is what openScreen gets, so the shared one need not be read outside the
        // lock.
        HandOver handOver{StringArgument(arguments, 0), StringArgument(arguments, 1)};
        {
            std::lock_guard lock(mutex_);
            handOver_ = handOver;
        }
        if (settings_.openScreen) settings_.openScreen(method, handOver.path);
        return std::string();
    }
    if (method == host::kSetRfailedTrue || method == host::kSetRfailedFalse) {
        failed_ = method == host::kSetRfailedTrue;
        return {};
    }
    // The answer is text, not a boolean.
    if (method == host::kGetRfailed) return std::string(failed_ ? "true" : "false");
    // Takes the second argument; the first is ignored, here and in Bridge.
    if (method == host::kDownloadTheme && store_) {
        store_->DownloadTheme(StringArgument(arguments, 1));
        return {};
    }
    return Unknown(host::kPluginClass, method);
}

// Scripted answers are not consulted for this class.
HostValue DesktopHost::Bridge(std::string_view method, std::span<const HostValue> arguments) {
    if (method == host::kGetParticlePath && store_) {
        store_->GetParticlePath(StringArgument(arguments, 1));
        return {};
    }
    if (method == host::kRemoveParticleTag && store_) {
        store_->RemoveNewTag(StringArgument(arguments, 1));
        return {};
    }
    return Unknown(host::kBridgeClass, method);
}

HostValue DesktopHost::Unknown(std::string_view target, std::string_view method) {
    const std::string name = std::string(target) + "." + std::string(method);
    std::lock_guard lock(mutex_);
    // insert reports true just for a new name, so a call repeated every frame is logged once.
    if (reportedUnknown_.insert(name).second) Log::Warning("Desktop host: no call " + name + "; answered with nothing");
    return {};
}

// Queues the call; OnFrame runs the queue in the order of posting.
void DesktopHost::RunOnUiThread(std::function<void()> call) {
    std::lock_guard lock(mutex_);
    uiThread_.push_back(std::move(call));
}

// Focus is granted every time, and a new listener replaces the previous one.
bool DesktopHost::RequestAudioFocus(std::shared_ptr<AudioFocusListener> listener) {
    std::lock_guard lock(mutex_);
    focusListener_ = std::move(listener);
    return true;
}

void DesktopHost::ShowToast(std::string_view text) { Notice("toast", text); }

void DesktopHost::OpenUrl(std::string_view url) {
    {
        std::lock_guard lock(mutex_);
        openedUrls_.emplace_back(url);
    }
    Notice("open", url);
}

void DesktopHost::Notice(std::string_view kind, std::string_view text) const {
    if (settings_.notices == nullptr) return;
    // A string_view need not end in a zero byte, so the length is passed along as the precision.
    std::fprintf(settings_.notices, "pulsereel: %.*s: %.*s\n", static_cast<int>(kind.size()), kind.data(),
                 static_cast<int>(text.size()), text.data());
}

}  // namespace pulsereel
