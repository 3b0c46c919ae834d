/*
 * Plays a loaded transcript against the engine, one call of TakeDueSteps before each frame. A step
 * passes up to three gates in order: its state is reached, its own frames have run, and, for
 * Expect, the host call is in the log. Steps whose gates are already open are taken in the same
 * call; the first closed gate ends the call until the next frame. The log and the text answer are
 * shared with the function that HostSettings installs, under one mutex. The host must be attached
 * before stepping starts, since the Player state reads it.
 */
#include "app/transcript/TranscriptPlayer.h"

#include <algorithm>

#include "engine/ui/Controls.h"
#include "engine/ui/PointerInput.h"
#include "module/editor/SettingController.h"
#include "module/export/ExportController.h"
#include "module/shell/HostProtocol.h"
#include "module/shell/ScreenList.h"

namespace pulsereel {

namespace {

/// The editor's object that takes the text input's answer.
constexpr std::string_view kTextReceiver = "EditTextHelper";
/// Frames the editor runs before a host's start message is taken: its lists are built on the first.
constexpr int kEditorStartFrames = 2;

}  // namespace

void TranscriptPlayer::Load(const Transcript& transcript) {
    {
        // The host's answer function reads this text on whatever thread calls the host, so it is
        // replaced under the same lock.
        std::lock_guard lock(calls_->mutex);
        calls_->text = transcript.text;
    }
    transcript_ = transcript;
    next_ = 0;
    waitOver_ = false;
}

// The answer function holds its own share of the call log, so the log outlives the player if the
// host does. The engine's message queue is held only by reference, so the engine must outlive the
// host.
DesktopHostSettings TranscriptPlayer::HostSettings(DesktopHostSettings settings) {
    settings.answers = [calls = calls_, &messages = engine_.hostMessages()](
                           std::string_view method, std::span<const HostValue>) -> std::optional<HostValue> {
        std::optional<std::string> text;
        {
            // The lock covers only the log entry and a copy of the text; it is released before the
            // message is sent, so no other object's code runs under it.
            std::lock_guard lock(calls->mutex);
            calls->methods.emplace_back(method);
            text = calls->text;
        }
        if (method == host::kEditInput && text) {
            // The phone's text input answers once the user has typed: here at once.
            messages.Send(std::string(kTextReceiver), std::string(host::editor::kEditText), *text);
            // An optional that holds monostate says the call was answered without a value; nullopt
            // below says no answer was given.
            return std::optional<HostValue>(std::in_place, std::monostate{});
        }
        return std::nullopt;
    };
    return settings;
}

bool TranscriptPlayer::Called(const std::string& method) const {
    std::lock_guard lock(calls_->mutex);
    // Entries stay in the log, so a call that came before its Expect step was due still counts.
    return std::find(calls_->methods.begin(), calls_->methods.end(), method) != calls_->methods.end();
}

TranscriptState TranscriptPlayer::waitingFor() const {
    // The finished() test comes first because steps[next_] would be past the end once the last
    // step is taken.
    return finished() || waitOver_ ? TranscriptState::None : transcript_.steps[next_].until;
}

bool TranscriptPlayer::Reached(TranscriptState state) const {
    const std::string_view screen = engine_.scenes().ActiveScene().name();
    const bool editor = screen == kPreviewScreen && editorFrames_ >= kEditorStartFrames && SettingController::instance != nullptr;
    switch (state) {
        case TranscriptState::None:
            return true;
        case TranscriptState::Editor:
            return editor;
        case TranscriptState::Composed:
            // The `editor` test must stay on the left: MissingFromComposition dereferences the
            // controller, which `editor` has found non-null.
            return editor && MissingFromComposition().empty();
        case TranscriptState::Export:
            return screen == kExportScene;
        case TranscriptState::Player:
            // Needs host_ to be set. A hand-over alone is not enough: the following steps act on
            // the editor, so that screen must be back too.
            return host_->handOver().has_value() && screen == kPreviewScreen;
    }
    return false;
}

// Callers must have checked that SettingController::instance is not null. Names the first thing
// lacking, in the order photos, template, theme or transition; an empty string means complete.
std::string TranscriptPlayer::MissingFromComposition() {
    const SettingController& controller = *SettingController::instance;
    const ExportController* state = ExportController::instance;
    // The photos decode on workers after real-time pauses: their arrival is no frame's.
    const auto shown = [](const std::shared_ptr<Sprite>& photo) { return photo != nullptr; };
    // The empty list is tested on its own because all_of is true for an empty range and would
    // report the photos as there.
    if (state == nullptr || (state->selectedMultipleImage ? state->id.empty() || !std::ranges::all_of(state->id, shown)
                                                          : state->selectedImageSprite == nullptr))
        return "the photos";
    if (!controller.selectedParticleTemplate) return "a template";
    if (!controller.selectedPrefabTheme && !controller.selectedTranscation) return "a theme or a transition";
    return {};
}

bool TranscriptPlayer::Fail(std::string message) {
    // next_ counts from 0 and the message from 1, so a failure at next_ = 0 reads "transcript step
    // 1".
    failure_ = "transcript step " + std::to_string(next_ + 1) + ": " + std::move(message);
    return false;
}

// Each call stands for one frame. A step with frames = 2 and no state to wait for lets two calls
// return with framesLeft_ at 1 and then 0, and is taken in the third.
bool TranscriptPlayer::TakeDueSteps() {
    if (failure_) return false;
    // Leaving the editor sets the count back to 0, so a rebuilt editor has to run its first frames
    // again.
    editorFrames_ = engine_.scenes().ActiveScene().name() == kPreviewScreen ? editorFrames_ + 1 : 0;
    while (!finished()) {
        const TranscriptStep& step = transcript_.steps[next_];
        if (!waitOver_) {
            if (!Reached(step.until)) {
                // The recording's length is the song's: the caller bounds the export screen's time.
                const auto now = std::chrono::steady_clock::now();
                // On the export screen the start moves along with the clock, so the limit cannot
                // run out there; elsewhere only the first waiting call sets it.
                if (engine_.scenes().ActiveScene().name() == kExportScene || !waitingSince_) waitingSince_ = now;
                if (std::chrono::duration<double>(now - *waitingSince_).count() > kStateWaitSeconds) {
                    const bool composing = step.until == TranscriptState::Composed && SettingController::instance != nullptr;
                    return Fail("the " + StateName(step.until) + " state did not come within " +
                                std::to_string(static_cast<int>(kStateWaitSeconds)) + " seconds" +
                                (composing ? " (the editor lacks " + MissingFromComposition() + ")" : std::string()));
                }
                return true;
            }
            // Cleared so that the next step's wait is measured from its own start.
            waitingSince_.reset();
            waitOver_ = true;
            waitedFrames_ = 0;
            framesLeft_ = step.frames;
        }
        if (framesLeft_ > 0) {
            --framesLeft_;
            return true;
        }
        if (step.kind == TranscriptStep::Kind::Expect && !Called(step.target)) {
            // Raised before it is compared, so 300 calls may pass without the host call and the
            // 301st fails.
            if (++waitedFrames_ > kExpectFrameLimit) return Fail("the host call " + step.target + " did not come");
            return true;
        }
        if (!Take(step)) return false;
        // Moved on only after the step succeeded, so a failure inside Take still names this step.
        ++next_;
        waitOver_ = false;
        waitedFrames_ = 0;
    }
    return true;
}

bool TranscriptPlayer::Take(const TranscriptStep& step) {
    switch (step.kind) {
        case TranscriptStep::Kind::Send:
            engine_.hostMessages().Send(step.target, step.operation, step.argument);
            return true;
        case TranscriptStep::Kind::Tap:
            return PointerInput::Current().ClickObject(step.target) || Fail("nothing on the screen took a tap on " + step.target);
        case TranscriptStep::Kind::Slide: {
            const Handle<GameObject> control = GameObject::Find(step.target);
            // A missing object, an inactive one and one without a slider all end as an empty
            // handle, and so in the one failure below.
            const Handle<Slider> slider = control && control->activeInHierarchy() ? control->GetComponent<Slider>() : Handle<Slider>();
            if (!slider) return Fail("no slider on the screen at " + step.target);
            slider->SetValue(step.value);
            return true;
        }
        case TranscriptStep::Kind::Back:
            PointerInput::Current().PressBack();
            return true;
        case TranscriptStep::Kind::Expect:
            // TakeDueSteps has already found the call in the log before it gets here.
            return true;
    }
    return true;
}

}  // namespace pulsereel
