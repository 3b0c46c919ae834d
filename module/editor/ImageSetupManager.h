#pragma once
// The slideshow of a transition: its numbered photo slots, the clock that moves
// the transition's animator on from one photo to the next in step with the song,
// and the transition's beat effects, which the user's beat setting retunes.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"
#include "module/effects/ColorEffect.h"
#include "module/effects/LevelEffects.h"
#include "module/effects/TransformEffects.h"

namespace pulsereel {

class Animator;
class Image;

/// One photo slot: every image listed shows the same photo.
struct ImageData {
    std::vector<Handle<Image>> _Image;  ///< the slot's images; default none

    static void Describe(FieldList<ImageData>& f);
};

/// The numbers of the slideshow clock; every set-up starts them all from 0.
struct ImagesManager {
    int _TotalImages = 0;         ///< photos in the slideshow; default 0
    float clipLength = 0;         ///< song length, seconds; default 0
    float calculateDistance = 0;  ///< seconds left before the next photo; default 0
    float distance = 0;           ///< seconds each photo stays; default 0
    float CurrentImage = 0;       ///< index of the next photo switch; default 0
    float Counter = 0;            ///< game seconds since set-up; default 0

    static void Describe(FieldList<ImagesManager>& f);
};

class ImageSetupManager final : public Behaviour {
public:
    std::vector<ImageData> lstOFImage;  ///< photo slots, slot k shows photo k; default none
    ImagesManager imgManager;           ///< the slideshow clock
    bool isItLastImage = false;         ///< the last photo is reached and the clock stops; default false
    bool isSetupDone = false;           ///< the clock has its numbers; default false
    std::vector<float> photoChangeTimes;  ///< seconds after set-up of each photo change; default none: even spacing
    Handle<Animator> animator;          ///< has bool parameters "Image0", "Image1"... and a state "Image0"
    std::vector<Handle<AudioSyncWithColor>> audioSyncWithColor;                    ///< default none
    std::vector<Handle<AudioSyncWithImageFillAmount>> audioSyncWithImageFillAmount;  ///< default none
    std::vector<Handle<AudioSyncWithLight>> audioSyncWithLight;                    ///< default none
    std::vector<Handle<AudioSyncWithGivenAxis>> audioSyncWithGivenAxis;            ///< default none
    std::vector<Handle<AudioSyncWithRandomLocalPos>> audioSyncWithRandomLocalPos;  ///< default none
    std::vector<Handle<AudioSyncWithLensFlareBright>> audioSyncWithLensFlareBright;  ///< default none
    std::vector<Handle<AudioSyncWithMtone>> audioSyncWithMtone;                    ///< default none

    /// Calls `visit` with each list of beat effects, in the order the beat setting walks them.
    template <class Visit>
    void ForEachBeatEffectList(Visit&& visit) const {
        visit(audioSyncWithColor);
        visit(audioSyncWithImageFillAmount);
        visit(audioSyncWithLight);
        visit(audioSyncWithGivenAxis);
        visit(audioSyncWithRandomLocalPos);
        visit(audioSyncWithLensFlareBright);
        visit(audioSyncWithMtone);
    }

    /// Configures the clock from a timing list [photo count, song seconds, seconds
    /// per photo]. A shorter list is logged and keeps the numbers taken before it ran out.
    /// The photo changes are evenly spaced again.
    void SetUpAnimationData(const std::vector<float>& timing);
    /// Puts photo change k at `times[k]` game seconds after the set-up (BeatCuts.h),
    /// the changes past the list one interval apart; an empty list keeps the even spacing.
    void SetPhotoChangeTimes(std::vector<float> times);

    static void Describe(FieldList<ImageSetupManager>& f);

protected:
    /// One clock step: count down, or switch to the next photo, or stop at the last.
    void Update() override;
};

}  // namespace pulsereel
