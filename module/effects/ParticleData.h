#pragma once
// The effect registry on a particle template's root: the user-tunable effects
// of the template (filled by its data and by its configurators), its user text
// slots, its cameras and the corner of the export watermark. The lists hold
// references only; the effects belong to their objects.

#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"
#include "module/effects/ColorEffect.h"
#include "module/effects/GradientEffect.h"
#include "module/effects/LevelEffects.h"
#include "module/effects/ParticleEffects.h"
#include "module/effects/TransformEffects.h"

namespace pulsereel {

class Camera;
class RichText;
class Text;

/// Corner of the watermark in the exported video.
enum class WaterMarkPosition : std::int32_t {
    TopRandom = 0,
    BottomRandom = 1,
    Random = 2,
    TopLeft = 3,
    TopRight = 4,
    BottomLeft = 5,
    BottomRight = 6,
};
inline std::array<EnumEntry<WaterMarkPosition>, 7> EnumEntries(WaterMarkPosition) {
    return {{{"TopRandom", WaterMarkPosition::TopRandom},
             {"BottomRandom", WaterMarkPosition::BottomRandom},
             {"Random", WaterMarkPosition::Random},
             {"TopLeft", WaterMarkPosition::TopLeft},
             {"TopRight", WaterMarkPosition::TopRight},
             {"BottomLeft", WaterMarkPosition::BottomLeft},
             {"BottomRight", WaterMarkPosition::BottomRight}}};
}

/// One user text slot: every element listed shows the slot's text.
struct UserTextList {
    std::string _PlaceHolder;               ///< the slot's default text; default empty
    std::vector<Handle<Text>> _Text;        ///< plain text elements; default none
    std::vector<Handle<RichText>> _RichText;  ///< rich text elements; default none

    static void Describe(FieldList<UserTextList>& f);
};

class ParticleData final : public Behaviour {
public:
    WaterMarkPosition _WaterMarkPosition = WaterMarkPosition::TopRandom;  ///< default TopRandom
    std::vector<Handle<AudioSyncWithParticleSimulation>> _ParticleLists;  ///< registered simulation-speed effects; default none
    std::vector<Handle<AudioSyncWithParticleNoice>> _ParticleNoiseList;  ///< registered noise effects; default none
    std::vector<Handle<AudioSyncWithColor>> _SynchronizeColor;  ///< registered colour effects; default none
    std::vector<Handle<AudioSyncWithImageFillAmount>> _SynchronizeImageFill;  ///< registered fill effects; default none
    std::vector<Handle<AudioSyncWithLight>> _SynchronizeLight;  ///< registered light effects; default none
    std::vector<Handle<AudioSyncWithGivenAxis>> _SynchronizeScales;  ///< registered scale effects; default none
    std::vector<Handle<AudioSyncWithRandomLocalPos>> _SynchronizeVibration;  ///< registered vibration effects; default none
    std::vector<Handle<AudioSyncWithLensFlareBright>> _SynchroniseFlare;  ///< registered lens flare effects; default none
    std::vector<Handle<AudioSyncWithMtone>> _SynchronizeUiEffectToneMode;  ///< registered UI tone effects; default none
    std::vector<Handle<AudioSyncWithGivenTone>> _SynchronizeGrayscaleToneMode;  ///< registered grayscale effects; default none
    std::vector<Handle<AudioSyncWithRotation>> _SynchronizeRotation;  ///< registered rotation effects; default none
    std::vector<Handle<AudioSyncWithGivenPos>> _SynchronizePosition;  ///< registered position effects; default none
    std::vector<Handle<AudioSyncwithParticleSize>> _SynchronizeParticleSize;  ///< registered particle size effects; default none
    std::vector<Handle<AudioSyncWithGradiant>> _SynchronizeUIGradient;  ///< registered gradient effects; default none
    std::vector<UserTextList> _Texts;     ///< user text slots in order; default none
    std::vector<Handle<Camera>> _Camera;  ///< cameras whose output the preview and export redirect

    static void Describe(FieldList<ParticleData>& f);
};

}  // namespace pulsereel
