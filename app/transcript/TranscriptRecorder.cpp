/*
 * Turns a live session into transcript steps. Messages, hand-overs and the back key are reported
 * by the caller, while taps and slider moves arrive through the pointer input's clicking and
 * clicked events. All of them end in Add, which converts the frames or seconds counted since the
 * previous step into the new step's delay and starts counting again. FrameEnded therefore has to
 * be called once for each frame run.
 */
#include "app/transcript/TranscriptRecorder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Controls.h"
#include "engine/ui/PointerInput.h"
#include "module/shell/HostProtocol.h"

namespace pulsereel {

// Walks up to the root, putting each name in front. Two children "Photo" of a root "List" give
// "List/Photo" and "List/Photo#2": the first keeps its plain name, and the root is never numbered.
std::string ScenePathOf(const GameObject& object) {
    std::string path;
    for (const Transform* at = &object.transform(); at != nullptr; at = at->parent()) {
        const GameObject& node = at->gameObject();
        std::string part = node.name;
        if (const Transform* parent = at->parent()) {
            int namesake = 0, position = 0;
            for (const Transform* sibling : parent->children())
                if (sibling->gameObject().name == node.name) {
                    ++namesake;
                    if (sibling == at) position = namesake;
                }
            if (position > 1) part += "#" + std::to_string(position);
        }
        path = path.empty() ? part : part + "/" + path;
    }
    return path;
}

TranscriptRecorder::TranscriptRecorder(Transcript header) : transcript_(std::move(header)) {
    transcript_.steps.clear();
    PointerInput::Current().clicking.Add(this, &TranscriptRecorder::OnClicking);
    PointerInput::Current().clicked.Add(this, &TranscriptRecorder::OnClicked);
}

TranscriptRecorder::~TranscriptRecorder() {
    // The engine may be gone before the recorder, and then there is no pointer input left to
    // unhook from.
    if (!Engine::HasCurrent()) return;
    PointerInput::Current().clicking.Remove(this, &TranscriptRecorder::OnClicking);
    PointerInput::Current().clicked.Remove(this, &TranscriptRecorder::OnClicked);
}

void TranscriptRecorder::FrameEnded() {
    ++framesSinceStep_;
    secondsSinceStep_ += Engine::Current().time().unscaledDeltaTime;
}

void TranscriptRecorder::Add(TranscriptStep step, bool timed) {
    // A user's step is measured in time: 30 frames of a 60 Hz window are 0.5 s, which at a
    // frameRate of 30 becomes 15 frames.
    const int frames = timed ? static_cast<int>(std::llround(secondsSinceStep_ * Engine::Current().settings().frameRate)) : framesSinceStep_;
    // A step that waits for a state keeps 0 frames, as the state replaces the delay. Others are
    // capped at the limit for one step, 18000.
    if (step.until == TranscriptState::None) step.frames = std::min(frames, TranscriptLimits::kMaxFramesPerStep);
    framesSinceStep_ = 0;
    secondsSinceStep_ = 0;
    transcript_.steps.push_back(std::move(step));
}

void TranscriptRecorder::Message(std::string object, std::string operation, std::string argument, TranscriptState until) {
    TranscriptStep step;
    step.kind = TranscriptStep::Kind::Send;
    step.until = until;
    step.target = std::move(object);
    step.operation = std::move(operation);
    step.argument = std::move(argument);
    Add(std::move(step));
    // After any host message the next user step waits for the composition again.
    composedWaited_ = false;
}

void TranscriptRecorder::HandOver() {
    TranscriptStep step;
    step.kind = TranscriptStep::Kind::Expect;
    step.until = TranscriptState::Player;
    step.target = host::kPlayerScreen;
    Add(std::move(step));
}

void TranscriptRecorder::OnClicking(GameObject& control) {
    // Taken before the click acts: a click that leaves the screen takes its control with it.
    TranscriptStep step;
    // The slider's value is still unknown here; OnClicked fills it into this same step after the
    // click has acted.
    step.target = ScenePathOf(control);
    if (control.GetComponent<Slider>()) step.kind = TranscriptStep::Kind::Slide;
    AddUserStep(std::move(step));
}

void TranscriptRecorder::OnClicked(GameObject& control) {
    // A tap on a slider lands where the finger was: what a replay needs is the value it took.
    if (const Handle<Slider> slider = control.GetComponent<Slider>();
        slider && !transcript_.steps.empty() && transcript_.steps.back().kind == TranscriptStep::Kind::Slide)
        transcript_.steps.back().value = slider->value();
}

void TranscriptRecorder::Back() {
    TranscriptStep step;
    step.kind = TranscriptStep::Kind::Back;
    AddUserStep(std::move(step));
}

void TranscriptRecorder::AddUserStep(TranscriptStep step) {
    // Photos load at the machine's pace: a replay's first tap waits for them.
    if (!composedWaited_) step.until = TranscriptState::Composed;
    composedWaited_ = true;
    Add(std::move(step), true);
}

}  // namespace pulsereel
