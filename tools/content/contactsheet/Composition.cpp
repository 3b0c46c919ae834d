/*
 * Sets up one complete scene in its own engine and plays it to a chosen time. The constructor does
 * all the building: target and camera, canvas and holder, then the background or plain photo, the
 * particle template and finally the song with its sampler. Only the engine and the render target
 * are kept as members; the scene objects are reached through local handles and live on in the
 * engine. Stepping runs engine frames, which redraw the shared target that Picture reads. The
 * static spectrumValue is the one piece of state that crosses from one Composition to the next, so
 * it is zeroed on the way in and out.
 */
#include "tools/content/contactsheet/Composition.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/data/Assets.h"
#include "engine/data/EngineTypes.h"
#include "engine/data/ObjectTemplate.h"
#include "engine/media/RowReducer.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderRuntime.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "module/editor/ImageSetupManager.h"
#include "module/editor/ThemeDetails.h"
#include "module/effects/AudioSpectrum.h"
#include "module/effects/ParticleData.h"
#include "module/shell/ModuleTypes.h"

namespace pulsereel::contactsheet {

namespace {

constexpr int kBackgroundMask = 1 << 0;  // layer 0 "Default": the theme or transition

EngineSettings OfflineSettings() {
    EngineSettings settings;
    settings.frameRate = kFramesPerSecond;
    settings.screenWidth = kFrameWidth;
    settings.screenHeight = kFrameHeight;
    return settings;
}

// Fills the parent by pinning the anchors to its corners with no offsets, and undoes any scale
// saved in a prefab's root. It sets no depth or rotation; for a prefab those come from the
// Instantiate call.
void Stretch(RectTransform& rect) {
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.SetOffsetMin({0, 0});
    rect.SetOffsetMax({0, 0});
    rect.localScale = {1, 1, 1};
}

/// Puts the first photo in every user-image slot of a theme, or the photos in turn
/// in the photo slots of a transition, whose slideshow then runs through them over the song.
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
                // Slots beyond the number of photos start again from the first: with two photos,
                // slots 0 to 5 show 0, 1, 0, 1, 0, 1.
                if (image) image->sprite = photos[k % photos.size()];
            }
        }
        // From here to the end of the block this name is the number of slots and hides the vector
        // parameter, so the sprites have to be handed out above. Six slots and a 45 second song
        // give 7.5 seconds per slot.
        const auto photos = static_cast<float>(slideshow->lstOFImage.size());
        const auto seconds = static_cast<float>(songSeconds);
        slideshow->SetUpAnimationData({photos, seconds, seconds / photos});
    }
}

}  // namespace

Composition::Composition(const CompositionSetup& setup) : engine_(std::make_unique<Engine>(OfflineSettings())) {
    // Both registrations come before the prefab loads below, so that the component types are known
    // when a prefab is built from them.
    RegisterEngineTypes();
    RegisterModuleComponents();
    AudioSpectrum::spectrumValue = 0;
    // Has to follow the engine's construction in the initialiser list, because the device comes
    // from the current runtime.
    target_ = RenderRuntime::Current().device().CreateRenderTarget(kFrameWidth, kFrameHeight, 0);

    Handle<GameObject> cameraObject = GameObject::Create("cam");
    cameraObject->transform().localPosition = {0, 0, -10};
    Handle<Camera> camera = cameraObject->AddComponent<Camera>();
    camera->targetTexture = target_;
    // Half of 1280, so the view spans the canvas height exactly and one canvas unit is one pixel
    // of the picture.
    camera->orthographicSize = kFrameHeight / 2.0f;
    camera->cullingMask = kBackgroundMask;

    Handle<GameObject> canvasObject = RectTransform::CreateObject("Canvas");
    static_cast<RectTransform&>(canvasObject->transform()).sizeDelta = {kFrameWidth, kFrameHeight};
    canvasObject->AddComponent<Canvas>()->renderMode = CanvasRenderMode::WorldSpace;
    Handle<GameObject> holder = RectTransform::CreateObject("Holder", &canvasObject->transform());
    static_cast<RectTransform&>(holder->transform()).sizeDelta = {kFrameWidth, kFrameHeight};

    std::vector<std::shared_ptr<Sprite>> photos;
    for (const TexturePtr& texture : setup.photos)
        photos.push_back(std::make_shared<Sprite>(Sprite::FromTexture(texture)));
    // The plain photo needs a non-empty photo list, as do the backgrounds with photo slots. A
    // prefab background also reads the song's length at once, so the song must be set before
    // construction.
    if (setup.backgroundPath.empty()) {
        Handle<GameObject> plain = RectTransform::CreateObject("Photo", &holder->transform());
        Stretch(static_cast<RectTransform&>(plain->transform()));
        Handle<Image> image = plain->AddComponent<Image>();
        image->sprite = photos.front();
        image->preserveAspect = true;
    } else {
        Handle<GameObject> background = Instantiate(*Assets::Load<ObjectTemplate>(setup.backgroundPath), {},
                                                    Quaternion::Identity(), &holder->transform());
        Stretch(static_cast<RectTransform&>(background->transform()));
        ShowPhotos(*background, photos, setup.song->length());
    }

    if (!setup.templatePath.empty()) {
        Handle<GameObject> particles = Instantiate(*Assets::Load<ObjectTemplate>(setup.templatePath));
        // The export redirects every template camera into the composition's picture.
        for (const Handle<Camera>& templateCamera : particles->GetComponent<ParticleData>()->_Camera) {
            // Without this the template's cameras would keep their own targets and its particles
            // would be missing from Picture. Their culling masks stay as the prefab has them; only
            // the camera made above is limited to layer 0.
            templateCamera->targetTexture = target_;
        }
    }

    Handle<AudioSource> song = GameObject::Create("song")->AddComponent<AudioSource>();
    song->clip = setup.song;
    GameObject::Create("sampler")->AddComponent<AudioSpectrum>()->specturmMultipler = setup.spectrumGain;
    // Started last, when the clip is assigned and the sampler exists, so that the first frame
    // already has both.
    song->Play();
}

// Runs before the members are destroyed, and keeps the last loudness of this song from leaking
// into whatever reads the static value next.
Composition::~Composition() { AudioSpectrum::spectrumValue = 0; }

// Compares against the engine clock, so calls must go forward in time. Frames are 1/30 second
// apart, and the picture can therefore be up to one frame later than asked.
void Composition::RunUntil(double seconds) {
    while (Time::GameTime() < seconds) {
        Step();
    }
}

// The reducer is given every source row once, from the top down, and the result is taken only
// after the last one.
PixelBuffer Reduced(const PixelBuffer& picture, int width, int height) {
    media::RowReducer reducer(picture.width, picture.height, width, height);
    for (int y = 0; y < picture.height; ++y) {
        reducer.AddRow(picture.Row(y));
    }
    return reducer.Take();
}

}  // namespace pulsereel::contactsheet
