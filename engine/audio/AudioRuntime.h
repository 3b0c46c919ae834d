#pragma once
// The engine's audio: one AudioSystem per engine, advanced at the start of every
// frame to the engine's unscaled clock (so offline runs mix in lockstep with
// the frames, one frame ahead), with the AudioSource components kept in step with it.

#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace pulsereel {

class AudioSource;

class AudioRuntime {
public:
    /// Realtime engines play through the output device; offline ones only mix.
    explicit AudioRuntime(Engine& engine);
    ~AudioRuntime();

    /// The current engine's audio.
    static AudioRuntime& Current() { return Engine::Current().Service<AudioRuntime>(); }

    AudioSystem& system() { return system_; }
    /// The live AudioSource components, in the order they woke.
    const std::vector<AudioSource*>& sources() const { return sources_; }

private:
    friend class AudioSource;
    void Register(AudioSource& source);
    void Unregister(AudioSource& source);
    void BeginFrame();

    Engine& engine_;
    AudioSystem system_;
    std::vector<AudioSource*> sources_;
    Engine::SystemId frameStep_;
};

}  // namespace pulsereel
