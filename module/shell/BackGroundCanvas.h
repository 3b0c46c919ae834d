#pragma once
// The launch screen's background canvas: when it wakes it picks the splash
// picture made for the screen's width and sets how its scaler follows a screen
// shorter or taller than the 1280-pixel reference.

#include <memory>

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

namespace pulsereel {

class BackGroundCanvas final : public Behaviour {
public:
    /// Screen heights below this follow the reference width, above it the height.
    static constexpr int kReferenceHeight = 1280;
    /// Screen widths from which the medium and the large picture are shown.
    static constexpr int kMediumWidth = 720;
    static constexpr int kLargeWidth = 1080;

    Handle<Image> img;                        ///< shows the splash picture
    std::shared_ptr<Sprite> spSmallSplash;    ///< for screens narrower than 720 pixels
    std::shared_ptr<Sprite> spMediumSplash;   ///< 720 to 1079 pixels
    std::shared_ptr<Sprite> spLargeSplash;    ///< 1080 pixels and wider

    void Awake() override;
    static void Describe(FieldList<BackGroundCanvas>& f);
};

}  // namespace pulsereel
