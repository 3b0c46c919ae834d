#pragma once
// How a user's photo sits in its window (the parent rectangle), whatever its
// shape: PhotoFraming sizes the photo's image, BlurredBackdrop turns the copy
// behind it into a soft fill for the space a whole photo leaves. The module
// only hands both images the photo; these make it look framed.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/data/Reflection.h"

namespace pulsereel {

class Image;
struct Sprite;

/// Sizes the image on its object to its window for the photo it shows: the
/// whole photo fitted, then enlarged by at most `coverLimit` toward covering
/// the window. Photos close to the window's shape cover it (a small crop);
/// others keep most of themselves, with the backdrop around them.
class PhotoFraming final : public Behaviour {
public:
    /// Largest enlargement over the fitted size, 1 shows the photo whole; a large
    /// value always covers. Default 1.1 (at most about a tenth cropped from one side).
    float coverLimit = 1.1f;

    static void Describe(FieldList<PhotoFraming>& f);

protected:
    // Also on enabling: a slideshow's animator shows a slot after the late
    // updates, and its first frame must already be framed.
    void OnEnable() override { Frame(); }
    void LateUpdate() override { Frame(); }

private:
    void Frame();
    Handle<Image> image_;
};

/// Shows a blurred copy of whatever photo its image is given, the fill behind a
/// fitted photo. The copy is made once per photo and shared by every backdrop
/// that shows it at the same softness.
class BlurredBackdrop final : public Behaviour {
public:
    float radius = 0.05f;  ///< blur radius, fraction of the photo's longer side; default 0.05

    static void Describe(FieldList<BlurredBackdrop>& f);

protected:
    void OnEnable() override { Refresh(); }
    void LateUpdate() override { Refresh(); }

private:
    void Refresh();
    Handle<Image> image_;
    std::shared_ptr<Sprite> shown_;  ///< the blurred sprite this backdrop put in its image
};

}  // namespace pulsereel
