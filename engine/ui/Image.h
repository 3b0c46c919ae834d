#pragma once
// An interface picture: a sprite (or plain colour) over the element's
// rectangle, whole or filled to an amount along a direction or around the centre.
// A flipbook sprite plays in game time from when the image starts showing it.

#include <array>
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace pulsereel {

enum class ImageType { Simple = 0, Filled = 3 };
enum class ImageFillMethod { Horizontal = 0, Vertical = 1, Radial360 = 4 };

inline std::array<EnumEntry<ImageType>, 2> EnumEntries(ImageType) {
    return {{{"Simple", ImageType::Simple}, {"Filled", ImageType::Filled}}};
}
inline std::array<EnumEntry<ImageFillMethod>, 3> EnumEntries(ImageFillMethod) {
    return {{{"Horizontal", ImageFillMethod::Horizontal}, {"Vertical", ImageFillMethod::Vertical}, {"Radial360", ImageFillMethod::Radial360}}};
}

class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;                       ///< none draws the plain colour
    ImageType type = ImageType::Simple;                   ///< default Simple
    ImageFillMethod fillMethod = ImageFillMethod::Radial360;  ///< default Radial360
    /// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom,
    /// 1 right, 2 top, 3 left. Default 0.
    int fillOrigin = 0;
    bool fillClockwise = true;    ///< Radial360 direction (default true)
    bool preserveAspect = false;  ///< fit the sprite's shape inside the rectangle (default false)

    float fillAmount() const { return fillAmount_; }
    /// Kept within 0..1 (a caller driving it past 1 keeps its own value).
    void SetFillAmount(float amount) { fillAmount_ = Mathf::Clamp01(amount); }

    void AddItems(DrawList& list, std::uint32_t order) override;
    static void Describe(FieldList<Image>& f);

private:
    float fillAmount_ = 1.0f;
    // A flipbook plays from its first frame when this image starts showing it, so a video
    // shows the same frames however long the app ran before.
    const Sprite* shownSprite_ = nullptr;
    double shownSince_ = 0.0;
};

}  // namespace pulsereel
