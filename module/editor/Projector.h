#pragma once
// The editor's shared preview picture: the composition's cameras draw into one
// off-screen picture, sized from the device's width, and five picture elements
// show it at once (the preview screen, the edit screen's preview, the three
// unlock panels).

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTarget.h"
#include "engine/ui/RawImage.h"

namespace pulsereel {

struct PictureSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const PictureSize&, const PictureSize&) = default;
};

class Projector final : public Behaviour {
public:
    static inline Projector* instance = nullptr;
    /// The depth the picture is asked for.
    static constexpr int kDepth = 100;

    Handle<Camera> cam;                      ///< draws the composition
    Handle<RawImage> previewRaw;             ///< the picture in the preview
    Handle<RawImage> unlockPanelRaw;         ///< on the template unlock panel
    Handle<RawImage> unlockTransactionRaw;   ///< on the transition unlock panel
    Handle<RawImage> unlockThemeRaw;         ///< on the theme unlock panel
    Handle<RawImage> previewPanelRaw;        ///< on the preview screen layer
    RenderTargetPtr rednTexture;             ///< the shared picture, made on the first frame

    /// The picture for a reference width `width` on a screen of `screen` pixels:
    /// near-9:16 portrait sizes by width band, the screen's own size outside them.
    static PictureSize SizeFor(int width, PictureSize screen);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    static void Describe(FieldList<Projector>& f);
};

}  // namespace pulsereel
