#pragma once
// The export screen's assembly: on its first frame it rebuilds the composition
// from the export state (theme or transition with the photos, the template with
// the user's texts and beat settings, the overlay layer, the watermark), points
// every camera at the picture of the chosen quality, then loads and plays the
// song and starts the recording in the same step. The composition is held still
// until then and starts with the song, as the editor's preview does, so the
// video at a song time is the picture the preview showed at that time.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/bundle/AssetBundle.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/data/ObjectTemplate.h"
#include "engine/data/Reflection.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTarget.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

namespace pulsereel {

class ParticleData;
class ThemeDetails;
class ImageSetupManager;

class ApplyExportSetting final : public Behaviour {
public:
    static inline ApplyExportSetting* instance = nullptr;

    Handle<GameObject> Theme;       ///< parent of the theme or the transition
    Handle<GameObject> parentGO;    ///< parent of the template
    Handle<AudioSource> audioSource;  ///< plays the song during the recording
    Handle<Text> txt;               ///< shows the song length once loaded
    Handle<Camera> cam;             ///< the export camera
    /// Draws the overlay layer and the watermark over the template into the same
    /// picture, so it takes the chosen picture as cam does.
    Handle<Camera> overlayCam;
    Handle<RawImage> rawImg;        ///< shows the picture on screen
    RenderTargetPtr rend360;        ///< picture of quality 360
    RenderTargetPtr rend480;        ///< picture of quality 480
    RenderTargetPtr rend720;        ///< picture of quality 720
    Handle<Image> layerImage;       ///< the overlay layer chosen in the editor
    Handle<GameObject> waterMarkPanel;  ///< the watermark group
    Handle<ImageSetupManager> imgSetupManager;  ///< the transition's slideshow, when several photos are used

    /// The assembly.
    void Start() override;
    void OnDestroy() override;

    /// The beat settings of the export state on a template, a theme, a transition.
    void ApplyPaticlesSettings(ParticleData& registry);
    void ApplyThemeSettings(ThemeDetails& theme);
    void ApplyTrasncationSettings(ImageSetupManager& transition);
    /// The user's texts into the template's text groups; groups past the last text are
    /// emptied (TextData::ForGroup), none are touched when there are no texts.
    void ApplyText(ParticleData* registry);

    static void Describe(FieldList<ApplyExportSetting>& f);

private:
    void Assemble();
    void PlaceBackground(const RenderTargetPtr& picture);
    /// Copies the template under parentGO with its settings, texts and cameras.
    void PlaceTemplate(ObjectTemplate& original, const RenderTargetPtr& picture);
    RenderTargetPtr PictureForQuality() const;
    Routine LoadAssetBundle(std::shared_ptr<AssetBundle> bundle, std::string name);
    Routine LoadAudio(std::string path, Handle<ImageSetupManager> setupManager);
    /// Puts the song into the source; on the next frame, before its starts, the
    /// composition wakes, the song plays and the recording starts.
    void PlayAndRecord(AudioClipPtr song);
    void StartWithSong();

    AudioClipPtr audioClip;  // the song once loaded
    RenderTargetPtr picture_;  // the chosen quality's picture, for the bundle template's cameras
};

}  // namespace pulsereel
