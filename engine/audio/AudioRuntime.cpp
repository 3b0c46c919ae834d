#include "engine/audio/AudioRuntime.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"

namespace pulsereel {

AudioRuntime::AudioRuntime(Engine& engine)
    : engine_(engine),
      system_(AudioSystemConfig{AudioFormat{}, engine.time().mode == ClockMode::Realtime}),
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
    for (AudioSource* source : sources_) source->Sync();
    system_.AdvanceTo(engine_.time().unscaledTime);
}

}  // namespace pulsereel
