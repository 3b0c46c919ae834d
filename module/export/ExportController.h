#pragma once
// The export state: the one record of the user's choices that outlives the
// change from the editor screen to the export screen and back, plus the
// bookkeeping of rewarded unlocks and of the watermark removal. Readers and
// writers touch its fields directly; its only behaviour is the single-instance
// rule. Fields are in their established order.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/bundle/AssetBundle.h"
#include "engine/core/Component.h"
#include "engine/data/ObjectTemplate.h"
#include "engine/data/Reflection.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "module/catalogue/ParticlePrefab.h"
#include "module/editor/TextData.h"

namespace pulsereel {

class ExportController final : public Behaviour {
public:
    static inline ExportController* instance = nullptr;

    float beatValue = 0;                      ///< absolute value of the editor's beat slider
    float simulationValue = 0;                ///< raw value of the simulation slider
    ObjectTemplatePtr selectedTheme;          ///< theme of the single-photo composition
    std::shared_ptr<AssetBundle> particleBundle;  ///< open bundle of the chosen downloaded template
    ObjectTemplatePtr selectedParticle;       ///< the last built-in template chosen
    std::string prefabName;                   ///< the template's name inside particleBundle
    std::shared_ptr<Sprite> selectedImageSprite;  ///< the photo of the single-photo composition
    std::vector<std::shared_ptr<Sprite>> id;      ///< the photos of the multi-photo composition, in order
    AudioClipPtr selectionAudioClip;          ///< the song as loaded in the editor
    std::string audioPath;                    ///< local path of the song
    std::shared_ptr<Material> lightMaterial;  ///< for a theme's user images when the theme asks; set in the scene
    TextData _myTextData;                     ///< the user's texts, one per text group of the template
    int particleToUnlock = 0;                 ///< template loaded or offered for unlock; 0 none
    ParticlePrefab particlePrefab;            ///< record of the current built-in template
    int exportResolution = 0;                 ///< 360, 480 or 720
    std::shared_ptr<Sprite> selectedLayer;    ///< the overlay layer chosen in the editor
    bool shouldLoadPartileFromBundle = false; ///< the template comes from particleBundle
    std::string thumbPath;                    ///< thumbnail of the downloaded template
    std::string particlePath;                 ///< bundle file of the downloaded template
    std::string themeName;                    ///< host's name of the downloaded template
    ObjectTemplatePtr transactionData;        ///< transition of the multi-photo composition
    bool selectedMultipleImage = false;       ///< multi-photo with a transition, else one photo with a theme
    int themeToUnlock = 0;                    ///< offered transition (1..50) or theme (above 50); 0 none
    bool isInterupt = false;                  ///< a recording lost the audio focus
    std::string songName;                     ///< display name of the song
    bool shouldRemoveWatermark = false;       ///< the next recording goes without the watermark
    std::vector<double> cutBeats;             ///< song seconds the slideshow's photo changes move to; none: even spacing

    /// The first one becomes `instance` and survives scene changes; a later copy
    /// destroys itself at once.
    void Awake() override;
    void OnDestroy() override;
    static void Describe(FieldList<ExportController>& f);
};

}  // namespace pulsereel
