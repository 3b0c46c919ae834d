#include "engine/audio/AudioRuntime.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"

namespace pulsereel {
namespace {

AudioSystemConfig ConfigFor(const TimeState& time) {
    const bool realtime = time.mode == ClockMode::Realtime;
    // Offline the mix runs a frame ahead, so a frame hears the sound it is shown with;
    // realtime the device's own play position says what is heard.
    return AudioSystemConfig{AudioFormat{}, realtime, realtime ? 0.0 : 1.0 / time.frameRate};
}

}  // namespace

AudioRuntime::AudioRuntime(Engine& engine)
    : engine_(engine),
      system_(ConfigFor(engine.time())),
      frameStep_(engine.AddSystem(FramePhase::FrameStart, [this] { BeginFrame(); })) {}

AudioRuntime::~AudioRuntime() { engine_.RemoveSystem(frameStep_); }

void AudioRuntime::Register(AudioSource& source) {
    source.sound_ = &system_.CreateSource();
    sources_.push_back(&source);
}

void AudioRuntime::Unregister(AudioSource& source) {
    std::erase(sources_, &source);
    if (source.sound_ != nullptr) system_.DestroySource(*source.sound_);
    source.sound_ = nullptr;
}

void AudioRuntime::BeginFrame() {
    if ((engine_.time().mode == ClockMode::Realtime) != (system_.outputDevice() != nullptr))
        system_.Reconfigure(ConfigFor(engine_.time()));
    for (AudioSource* source : sources_) source->Sync();
    system_.AdvanceTo(engine_.time().unscaledTime);
}

}  // namespace pulsereel
