/*
 * Builds an off-screen scene and steps it frame by frame against a song. Composition starts an
 * engine, registers the component types, has CompositionStage set up target, camera, canvas and
 * holder, then places the background and the particle template, and starts the song last. The
 * stage takes its render device from the current runtime, so an engine must be running before one
 * is constructed. After that each step runs one engine frame, and the picture is read from the
 * render target that the stage's camera shares with the template's cameras. The sampler's
 * spectrumValue is static and outlives an engine, so it is cleared at both ends of a Composition.
 */
#include "tools/content/composition/CompositionStage.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/data/Assets.h"
#include "engine/data/EngineTypes.h"
#include "engine/media/RowReducer.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderRuntime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "module/editor/ImageSetupManager.h"
#include "module/editor/ThemeDetails.h"
#include "module/effects/AudioSpectrum.h"
#include "module/effects/ParticleData.h"
#include "module/shell/ModuleTypes.h"

namespace pulsereel::content {

namespace {

constexpr int kBackgroundMask = 1 << 0;  // layer 0 "Default": the theme or transition

EngineSettings OfflineSettings() {
    EngineSettings settings;
    settings.frameRate = kFramesPerSecond;
    settings.screenWidth = kFrameWidth;
    settings.screenHeight = kFrameHeight;
    return settings;
}

// Makes the rectangle match its parent: anchors on the parent's corners with zero offsets leave no
// margin, which under the holder means 720 x 1280. Position and scale are reset too, so values
// saved in a prefab's root cannot shift or resize it. Rotation is left alone.
void Stretch(RectTransform& rect) {
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.SetOffsetMin({0, 0});
    rect.SetOffsetMax({0, 0});
    rect.localPosition = {0, 0, 0};
    rect.localScale = {1, 1, 1};
}

}  // namespace

CompositionStage::CompositionStage(int width, int height) {
    target_ = RenderRuntime::Current().device().CreateRenderTarget(width, height, 0);

    Handle<GameObject> cameraObject = GameObject::Create("cam");
    cameraObject->transform().localPosition = {0, 0, -10};
    Handle<Camera> camera = cameraObject->AddComponent<Camera>();
    camera->targetTexture = target_;
    // Half the frame height, 640 units above and below the centre, whatever size the target has.
    // The canvas is 720 x 1280 units, so a 360 x 640 target shows the same frame at half a pixel
    // per unit.
    camera->orthographicSize = kFrameHeight / 2.0f;
    camera->cullingMask = kBackgroundMask;

    Handle<GameObject> canvasObject = RectTransform::CreateObject("Canvas");
    static_cast<RectTransform&>(canvasObject->transform()).sizeDelta = {kFrameWidth, kFrameHeight};
    canvasObject->AddComponent<Canvas>()->renderMode = CanvasRenderMode::WorldSpace;
    holder_ = RectTransform::CreateObject("Holder", &canvasObject->transform());
    static_cast<RectTransform&>(holder_->transform()).sizeDelta = {kFrameWidth, kFrameHeight};
}

Handle<GameObject> CompositionStage::Place(ObjectTemplate& background) {
    Handle<GameObject> copy = Instantiate(background, {}, Quaternion::Identity(), &holder_->transform());
    Stretch(static_cast<RectTransform&>(copy->transform()));
    return copy;
}

void CompositionStage::PlacePhoto(std::shared_ptr<Sprite> photo) {
    Handle<GameObject> plain = RectTransform::CreateObject("Photo", &holder_->transform());
    Stretch(static_cast<RectTransform&>(plain->transform()));
    Handle<Image> image = plain->AddComponent<Image>();
    image->sprite = std::move(photo);
    image->preserveAspect = true;
}

Handle<GameObject> CompositionStage::PlaceTemplate(ObjectTemplate& particles) {
    Handle<GameObject> copy = Instantiate(particles);
    // The export redirects every template camera into the composition's picture.
    for (const Handle<Camera>& templateCamera : copy->GetComponent<ParticleData>()->_Camera) {
        templateCamera->targetTexture = target_;
    }
    return copy;
}

// Each fourth byte is alpha and is skipped, so the divisor is three quarters of the byte count.
// For two pixels (8 bytes) with one channel 60 apart, the result is 60 / 6 = 10. The loop runs
// over the size of a, so b must hold at least as many bytes; empty pictures give 0 / 0, which is
// NaN.
double CompositionStage::Difference(const PixelBuffer& a, const PixelBuffer& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.rgba.size(); ++i)
        if (i % 4 != 3) sum += std::abs(static_cast<int>(a.rgba[i]) - static_cast<int>(b.rgba[i]));
    return sum / (static_cast<double>(a.rgba.size()) * 3 / 4);
}

// The box excludes x1 and y1: (10, 20) to (14, 22) averages 4 x 2 = 8 pixels. Coordinates index p
// directly, so they must lie inside it and the box must not be empty.
std::array<double, 3> CompositionStage::Mean(const PixelBuffer& p, int x0, int y0, int x1, int y1) {
    std::array<double, 3> sum{};
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            for (int c = 0; c < 3; ++c) sum[c] += p.Row(y)[x * 4 + c];
    const double count = static_cast<double>(x1 - x0) * (y1 - y0);
    return {sum[0] / count, sum[1] / count, sum[2] / count};
}

// Needs at least one photo, for front() and for the modulo below. The two component checks are
// independent, and a background with neither component is left as it is.
void ShowPhotos(GameObject& background, const std::vector<std::shared_ptr<Sprite>>& photos, double songSeconds) {
    if (Handle<ThemeDetails> theme = background.GetComponent<ThemeDetails>()) {
        for (const UserImageList& slot : theme->lstOfUserImage) {
            for (const Handle<Image>& image : slot._Images) {
                if (image) image->sprite = photos.front();
            }
        }
    }
    if (Handle<ImageSetupManager> slideshow = background.GetComponent<ImageSetupManager>()) {
        for (std::size_t k = 0; k < slideshow->lstOFImage.size(); ++k) {
            for (const Handle<Image>& image : slideshow->lstOFImage[k]._Image) {
                // Wraps round when there are more slots than photos: six slots and four photos
                // give 0, 1, 2, 3, 0, 1.
                if (image) image->sprite = photos[k % photos.size()];
            }
        }
        const auto count = static_cast<float>(slideshow->lstOFImage.size());
        const auto seconds = static_cast<float>(songSeconds);
        // The count is that of slots, not of photos, so each slot gets an equal share of the song:
        // six slots over 30 seconds are 5 seconds each.
        slideshow->SetUpAnimationData({count, seconds, seconds / count});
    }
}

// The engine is created first because everything below works in it. It is also declared first in
// the class, so it is destroyed last, after the stage and the background handle.
Composition::Composition(const CompositionSetup& setup) : engine_(std::make_unique<Engine>(OfflineSettings())) {
    RegisterEngineTypes();
    RegisterModuleComponents();
    AudioSpectrum::spectrumValue = 0;
    stage_ = std::make_unique<CompositionStage>();

    std::vector<std::shared_ptr<Sprite>> photos;
    for (const TexturePtr& texture : setup.photos)
        photos.push_back(std::make_shared<Sprite>(Sprite::FromTexture(texture)));
    if (setup.backgroundPath.empty()) {
        stage_->PlacePhoto(photos.front());
    } else {
        background_ = stage_->Place(*Assets::Load<ObjectTemplate>(setup.backgroundPath));
        ShowPhotos(*background_, photos, setup.song->length());
    }
    if (!setup.templatePath.empty()) stage_->PlaceTemplate(*Assets::Load<ObjectTemplate>(setup.templatePath));

    Handle<AudioSource> song = GameObject::Create("song")->AddComponent<AudioSource>();
    song->clip = setup.song;
    GameObject::Create("sampler")->AddComponent<AudioSpectrum>()->specturmMultipler = setup.spectrumGain;
    song->Play();
}

Composition::~Composition() { AudioSpectrum::spectrumValue = 0; }

// The time is absolute, not an amount to add: RunUntil(2) followed by RunUntil(3) runs about 30
// more frames. A time already reached runs none, and otherwise the clock stops on the first frame
// at or past it.
void Composition::RunUntil(double seconds) {
    while (Time::GameTime() < seconds) {
        Step();
    }
}

PixelBuffer Reduced(const PixelBuffer& picture, int width, int height) {
    media::RowReducer reducer(picture.width, picture.height, width, height);
    for (int y = 0; y < picture.height; ++y) {
        reducer.AddRow(picture.Row(y));
    }
    return reducer.Take();
}

}  // namespace pulsereel::content
