/*
 * Registers the fields of a theme and of its image slots by name, tying each name to the member
 * that holds its value.
 */
#include "module/editor/ThemeDetails.h"

#include "engine/ui/Image.h"

namespace pulsereel {

void UserImageList::Describe(FieldList<UserImageList>& f) { f.Field("_Images", &UserImageList::_Images); }

void ThemeDetails::Describe(FieldList<ThemeDetails>& f) {
    f.Field("lstOfUserImage", &ThemeDetails::lstOfUserImage);
    f.Field("img", &ThemeDetails::img);
    // The eight effect lists from here to `grayscaleTone` are those ForEachBeatEffectList visits;
    // a new list belongs in both places, or the beat setting passes it by.
    f.Field("effectSyncWithColor", &ThemeDetails::effectSyncWithColor);
    f.Field("effectWithFilleImage", &ThemeDetails::effectWithFilleImage);
    f.Field("effectWithLight", &ThemeDetails::effectWithLight);
    f.Field("effectWithGivenAxis", &ThemeDetails::effectWithGivenAxis);
    f.Field("effectObjectVibration", &ThemeDetails::effectObjectVibration);
    f.Field("effectWithLensFlareBright", &ThemeDetails::effectWithLensFlareBright);
    f.Field("effetcMTone", &ThemeDetails::effetcMTone);
    f.Field("grayscaleTone", &ThemeDetails::grayscaleTone);
    f.Field("isTextUnlocked", &ThemeDetails::isTextUnlocked);
}

}  // namespace pulsereel
