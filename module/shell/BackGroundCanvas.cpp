/*
 * Fits the background canvas and its splash image to the screen size once, on awaking.
 */
#include "module/shell/BackGroundCanvas.h"

#include "engine/core/Screen.h"
#include "engine/data/Assets.h"
#include "engine/ui/CanvasScaler.h"

namespace pulsereel {

void BackGroundCanvas::Awake() {
    const int height = Screen::Height();
    // At exactly the reference height the scaler keeps its existing value.
    if (height != kReferenceHeight) {
        CanvasScaler& scaler = *GetComponent<CanvasScaler>();
        scaler.matchWidthOrHeight = height < kReferenceHeight ? 0.0f : 1.0f;
    }
    const int width = Screen::Width();
    // The limits are exclusive: a width equal to kMediumWidth already takes the medium image.
    img->sprite = width < kMediumWidth ? spSmallSplash : width < kLargeWidth ? spMediumSplash : spLargeSplash;
}

void BackGroundCanvas::Describe(FieldList<BackGroundCanvas>& f) {
    f.Field("img", &BackGroundCanvas::img);
    f.Field("spSmallSplash", &BackGroundCanvas::spSmallSplash);
    f.Field("spMediumSplash", &BackGroundCanvas::spMediumSplash);
    f.Field("spLargeSplash", &BackGroundCanvas::spLargeSplash);
}

}  // namespace pulsereel
