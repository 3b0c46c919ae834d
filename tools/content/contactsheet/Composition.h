#pragma once
// One composition as the export screen draws it, off-screen at 720 x 1280: a
// background on layer 0 (a theme or transition prefab, or a plain photo) drawn
// by a depth-0 camera, then a particle template whose own cameras draw into the
// same picture, all driven by a song through the real spectrum sampler.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Texture.h"

namespace pulsereel::contactsheet {

inline constexpr int kFrameWidth = 720;  // the composition's picture
inline constexpr int kFrameHeight = 1280;
inline constexpr double kFramesPerSecond = 30.0;  // the export's frame rate

struct CompositionSetup {
    std::string templatePath;    ///< content path of the template prefab; empty for none
    std::string backgroundPath;  ///< content path of a theme or transition prefab; empty for the photo alone
    std::vector<TexturePtr>
        photos;  ///< the user's photos (at least one): a theme shows the first, a transition cycles them
    AudioClipPtr song;
    float spectrumGain = 80.0f;  ///< the sampler's specturmMultipler; default the screens' 80
};

class Composition {
public:
    /// Builds the scene in a fresh offline engine; throws DataError on a broken prefab.
    explicit Composition(const CompositionSetup& setup);
    ~Composition();

    /// Runs one frame.
    void Step() { engine_->RunFrame(); }
    /// Runs frames until the song has played `seconds`.
    void RunUntil(double seconds);
    /// The picture of the last frame (premultiplied, opaque).
    const PixelBuffer& Picture() const { return target_->pixels(); }

private:
    std::unique_ptr<Engine> engine_;
    RenderTargetPtr target_;
};

/// A picture made smaller by averaging (an area filter).
PixelBuffer Reduced(const PixelBuffer& picture, int width, int height);

}  // namespace pulsereel::contactsheet
