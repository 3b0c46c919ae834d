#pragma once
// What a theme object carries: its user-image slots, which all show the user's
// one photo, its background image, and its beat effects, which the user's beat
// setting retunes.

#include <vector>

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"
#include "module/effects/ColorEffect.h"
#include "module/effects/LevelEffects.h"
#include "module/effects/TransformEffects.h"

namespace pulsereel {

class Image;

/// One user-image slot: every image listed shows the user's photo.
struct UserImageList {
    std::vector<Handle<Image>> _Images;  ///< default none

    static void Describe(FieldList<UserImageList>& f);
};

class ThemeDetails final : public Behaviour {
public:
    std::vector<UserImageList> lstOfUserImage;  ///< the user-image slots; default none
    Handle<Image> img;                          ///< the background image; default none
    std::vector<Handle<AudioSyncWithColor>> effectSyncWithColor;                ///< default none
    std::vector<Handle<AudioSyncWithImageFillAmount>> effectWithFilleImage;     ///< default none
    std::vector<Handle<AudioSyncWithLight>> effectWithLight;                    ///< default none
    std::vector<Handle<AudioSyncWithGivenAxis>> effectWithGivenAxis;            ///< default none
    std::vector<Handle<AudioSyncWithRandomLocalPos>> effectObjectVibration;     ///< default none
    std::vector<Handle<AudioSyncWithLensFlareBright>> effectWithLensFlareBright;  ///< default none
    std::vector<Handle<AudioSyncWithMtone>> effetcMTone;                        ///< default none
    std::vector<Handle<AudioSyncWithGivenTone>> grayscaleTone;                  ///< default none
    bool isTextUnlocked = false;  ///< the user images are drawn with the light material; default false

    /// Calls `visit` with each list of beat effects, in the order the beat setting walks them.
    template <class Visit>
    void ForEachBeatEffectList(Visit&& visit) const {
        visit(effectSyncWithColor);
        visit(effectWithFilleImage);
        visit(effectWithLight);
        visit(effectWithGivenAxis);
        visit(effectObjectVibration);
        visit(effectWithLensFlareBright);
        visit(effetcMTone);
        visit(grayscaleTone);
    }

    static void Describe(FieldList<ThemeDetails>& f);
};

}  // namespace pulsereel
