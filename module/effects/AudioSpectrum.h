#pragma once
// The screen's spectrum sampler: every frame it takes the spectrum of what the
// listener hears and publishes its lowest band, times a gain, as the one number
// every beat-reactive effect compares with its threshold.

#include "engine/core/Component.h"

namespace pulsereel {

class AudioSpectrum : public Behaviour {
public:
    /// The published value: bin 0 times specturmMultipler. Starts at 0 and keeps
    /// its last value when no sampler refreshes it.
    static inline float spectrumValue = 0;
};

}  // namespace pulsereel
