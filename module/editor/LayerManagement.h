#pragma once
// The overlay layers: the user cycles through a set of overlay pictures shown
// over the preview, and the chosen one is carried into the export screen. One
// object for the whole run: the first survives every change of screen and a
// later copy removes itself when it wakes.

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"
#include "engine/render/Sprite.h"

namespace pulsereel {

class Image;

class LayerManagement final : public Behaviour {
public:
    static inline LayerManagement* instance = nullptr;

    std::vector<std::shared_ptr<Sprite>> sprites;  ///< overlay pictures in cycling order; default none
    int currentLayerIndex = 0;                     ///< index of the chosen overlay; default 0
    /// The layer button's icon: [0] while an overlay other than the last is
    /// chosen, [1] while the last is.
    std::array<std::shared_ptr<Sprite>, 2> layerSelectUnSelectImg;

    /// The editor's layer button images: `changeLayer` shows the icon, `layerIndex`
    /// the chosen overlay. The editor hands them over when its screen starts;
    /// until then (and once they are gone) a click changes only the choice.
    void SetLayerButtonImages(Handle<Image> changeLayer, Handle<Image> layerIndex);

    /// Chooses the next overlay, wrapping to the first after the last.
    void OnLayerButtonClicked();
    /// Puts the chosen overlay into the export screen's layer image.
    void SetOnExport(Image& layerImage) const;
    /// The chosen overlay; null when the index names none.
    std::shared_ptr<Sprite> ChosenLayer() const;

    void Awake() override;
    void OnDestroy() override;
    static void Describe(FieldList<LayerManagement>& f);

private:
    Handle<Image> changeLayer_;
    Handle<Image> layerIndex_;
};

}  // namespace pulsereel
