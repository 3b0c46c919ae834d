/*
 * Runs a countdown in game time that moves a transition's animator from photo to photo. Set-up
 * loads the numbers and clears any custom change times, so SetPhotoChangeTimes, if used, must
 * follow it. Each frame Update then counts down, or switches one photo and reloads the countdown,
 * until the last photo stops it.
 */
#include "module/editor/ImageSetupManager.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"

namespace pulsereel {
namespace {

constexpr std::size_t kTimingEntries = 3;  // photo count, song length, seconds per photo

/// Truncation toward zero that stays defined for any float (NaN counts as 0).
int TruncateToInt(float value) {
    // The value is brought into int's range before the cast, which is undefined in C++ beyond it:
    // 5.9 gives 5, and 1e10 gives 2147483520.
    if (std::isnan(value)) return 0;
    constexpr float kLimit = 2147483520.0f;  // the largest float below 2^31
    return static_cast<int>(std::trunc(std::fmax(-kLimit, std::fmin(kLimit, value))));
}

float Entry(const std::vector<float>& timing, std::size_t index) {
    if (index >= timing.size())
        throw std::out_of_range("the timing list has " + std::to_string(timing.size()) + " entries, " +
                                std::to_string(kTimingEntries) + " are needed");
    return timing[index];
}

}  // namespace

void ImageData::Describe(FieldList<ImageData>& f) { f.Field("_Image", &ImageData::_Image); }

void ImagesManager::Describe(FieldList<ImagesManager>& f) {
    f.Field("_TotalImages", &ImagesManager::_TotalImages);
    f.Field("clipLength", &ImagesManager::clipLength);
    f.Field("calculateDistance", &ImagesManager::calculateDistance);
    f.Field("distance", &ImagesManager::distance);
    f.Field("CurrentImage", &ImagesManager::CurrentImage);
    f.Field("Counter", &ImagesManager::Counter);
}

void ImageSetupManager::SetUpAnimationData(const std::vector<float>& timing) {
    imgManager = ImagesManager{};
    isItLastImage = false;
    photoChangeTimes.clear();
    try {
        // Entries are stored one by one, so with a list of [6, 18] the count and length stay, and
        // the read of entry 2 throws before isSetupDone is set.
        imgManager._TotalImages = TruncateToInt(Entry(timing, 0));
        imgManager.clipLength = Entry(timing, 1);
        imgManager.distance = Entry(timing, 2);
        imgManager.calculateDistance = imgManager.distance;
        isSetupDone = true;
    } catch (const std::exception& error) {
        Log::Error(std::string("Found an error on SetUpAnimationData : ") + error.what());
    }
}

void ImageSetupManager::SetPhotoChangeTimes(std::vector<float> times) {
    photoChangeTimes = std::move(times);
    const auto next = static_cast<std::size_t>(TruncateToInt(imgManager.CurrentImage));
    // Counter is subtracted because the times count from set-up: with the first change at 2.4 s
    // and 1 s already run, 1.4 s remain. A list too short for the next change leaves the countdown
    // alone.
    if (next < photoChangeTimes.size()) imgManager.calculateDistance = photoChangeTimes[next] - imgManager.Counter;
}

void ImageSetupManager::Update() {
    if (!isSetupDone || isItLastImage) return;
    const float step = Time::DeltaTime();
    ImagesManager& clock = imgManager;
    if (clock.calculateDistance > 0) {
        // A stopped song stops the clock: the countdown empties so the remaining
        // photos follow one a frame up to the last.
        if (Time::TimeScale() == 0) clock.calculateDistance = 0;
        clock.calculateDistance -= step;
    } else if (clock.CurrentImage >= static_cast<float>(clock._TotalImages - 1)) {
        // Six photos need five switches, made at CurrentImage 0 to 4; at 5 the clock stops.
        isItLastImage = true;
    } else {
        // The frame that switches does not count down, so the next countdown starts a frame short.
        const auto next = static_cast<std::size_t>(TruncateToInt(clock.CurrentImage)) + 1;
        // Counter still gains this frame's step below, so a listed time has the step taken off
        // here: a change due at 3.5 s with Counter 2.0 and step 0.02 leaves 1.48, and 2.02 + 1.48
        // is 3.5. The fixed distance is used uncorrected.
        clock.calculateDistance =
            next < photoChangeTimes.size() ? photoChangeTimes[next] - clock.Counter - step : clock.distance;
        // The parameter name carries the index from before the switch, so it must be set before
        // CurrentImage moves on.
        if (animator) animator->SetBool("Image" + std::to_string(TruncateToInt(clock.CurrentImage)), true);
        clock.CurrentImage += 1;
    }
    clock.Counter += step;
}

void ImageSetupManager::Describe(FieldList<ImageSetupManager>& f) {
    f.Field("lstOFImage", &ImageSetupManager::lstOFImage);
    f.Field("imgManager", &ImageSetupManager::imgManager);
    f.Field("isItLastImage", &ImageSetupManager::isItLastImage);
    f.Field("isSetupDone", &ImageSetupManager::isSetupDone);
    f.Field("animator", &ImageSetupManager::animator);
    f.Field("audioSyncWithColor", &ImageSetupManager::audioSyncWithColor);
    f.Field("audioSyncWithImageFillAmount", &ImageSetupManager::audioSyncWithImageFillAmount);
    f.Field("audioSyncWithLight", &ImageSetupManager::audioSyncWithLight);
    f.Field("audioSyncWithGivenAxis", &ImageSetupManager::audioSyncWithGivenAxis);
    f.Field("audioSyncWithRandomLocalPos", &ImageSetupManager::audioSyncWithRandomLocalPos);
    f.Field("audioSyncWithLensFlareBright", &ImageSetupManager::audioSyncWithLensFlareBright);
    f.Field("audioSyncWithMtone", &ImageSetupManager::audioSyncWithMtone);
}

}  // namespace pulsereel
