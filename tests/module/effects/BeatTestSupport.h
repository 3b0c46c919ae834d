#pragma once
// Drives beat effects with a fixed-step clock and a chosen sequence of
// published spectrum values, one per frame.

#include <initializer_list>

#include "engine/core/Engine.h"
#include "module/effects/AudioSpectrum.h"
#include "tests/support/LogCapture.h"

namespace pulsereel::test {

class BeatClock {
public:
    explicit BeatClock(double framesPerSecond) : engine_(Settings(framesPerSecond)) { AudioSpectrum::spectrumValue = 0; }
    ~BeatClock() { AudioSpectrum::spectrumValue = 0; }

    Engine& engine() { return engine_; }
    /// One frame per value, the value published before the frame runs.
    void Play(std::initializer_list<float> values) {
        for (float value : values) {
            AudioSpectrum::spectrumValue = value;
            engine_.RunFrame();
        }
    }
    void Hold(float value, int frames) {
        for (int i = 0; i < frames; ++i) Play({value});
    }

private:
    static EngineSettings Settings(double framesPerSecond) {
        EngineSettings settings;
        settings.frameRate = framesPerSecond;
        return settings;
    }
    Engine engine_;
};

}  // namespace pulsereel::test
