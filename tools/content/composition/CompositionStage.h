#pragma once
// A composition as the export screen draws it, off-screen: a background on
// layer 0 (a theme or transition prefab, or a plain photo) under a 720 x 1280
// holder on a world canvas, drawn by a depth-0 orthographic camera, then a
// particle template whose own cameras draw into the same picture. The content
// tools, the tests and the benchmarks all draw through this one stage.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/data/ObjectTemplate.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace pulsereel::content {

inline constexpr int kFrameWidth = 720;  // the composition's picture
inline constexpr int kFrameHeight = 1280;
inline constexpr double kFramesPerSecond = 30.0;  // the export's frame rate

/// The stage in the running engine; a smaller picture shows the same 720 x 1280 frame.
class CompositionStage {
public:
    explicit CompositionStage(int width = kFrameWidth, int height = kFrameHeight);

    /// A copy of a theme or transition filling the holder.
    Handle<GameObject> Place(ObjectTemplate& background);
    /// The photo alone filling the holder, keeping its shape.
    void PlacePhoto(std::shared_ptr<Sprite> photo);
    /// A copy of a particle template whose cameras draw into the stage's picture.
    Handle<GameObject> PlaceTemplate(ObjectTemplate& particles);

    /// The picture of the last frame drawn (premultiplied, opaque).
    const PixelBuffer& pixels() const { return target_->pixels(); }
    /// Mean absolute difference per channel between two pictures of the same size, 0..255.
    static double Difference(const PixelBuffer& a, const PixelBuffer& b);
    /// Mean colour (r, g, b) over a box given in frame pixels (top-left origin).
    static std::array<double, 3> Mean(const PixelBuffer& p, int x0, int y0, int x1, int y1);

private:
    RenderTargetPtr target_;
    Handle<GameObject> holder_;
};

/// Puts the first photo in every user-image slot of a theme, or the photos in turn
/// in the photo slots of a transition, whose slideshow then runs through them over the song.
void ShowPhotos(GameObject& background, const std::vector<std::shared_ptr<Sprite>>& photos, double songSeconds);

struct CompositionSetup {
    std::string templatePath;    ///< content path of the template prefab; empty for none
    std::string backgroundPath;  ///< content path of a theme or transition prefab; empty for the photo alone
    std::vector<TexturePtr>
        photos;  ///< the user's photos (at least one): a theme shows the first, a transition cycles them
    AudioClipPtr song;
    float spectrumGain = 80.0f;  ///< the sampler's specturmMultipler; default the screens' 80
};

/// A whole composition in a fresh offline engine, played against a song through
/// the real spectrum sampler.
class Composition {
public:
    /// Throws DataError on a broken prefab.
    explicit Composition(const CompositionSetup& setup);
    ~Composition();

    /// Runs one frame.
    void Step() { engine_->RunFrame(); }
    /// Runs frames until the song has played `seconds`.
    void RunUntil(double seconds);
    /// The picture of the last frame (premultiplied, opaque).
    const PixelBuffer& Picture() const { return stage_->pixels(); }
    /// The theme or transition shown; null for the photo alone.
    const Handle<GameObject>& Background() const { return background_; }

private:
    std::unique_ptr<Engine> engine_;
    Handle<GameObject> background_;
    std::unique_ptr<CompositionStage> stage_;
};

/// A picture made smaller by averaging (an area filter).
PixelBuffer Reduced(const PixelBuffer& picture, int width, int height);

}  // namespace pulsereel::content
