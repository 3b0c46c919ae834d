/*
 * Steps an index through the overlay pictures and passes the chosen one to the button images and
 * the export state. The object outlives its screen, so the button images are handed in from
 * outside and may be gone when a click comes.
 */
#include "module/editor/LayerManagement.h"

#include "engine/core/Engine.h"
#include "engine/data/Assets.h"
#include "engine/ui/Image.h"
#include "module/export/ExportController.h"
#include "module/shell/PersistentInstance.h"

namespace pulsereel {

void LayerManagement::Awake() { KeepFirstInstance(*this, instance); }

void LayerManagement::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void LayerManagement::SetLayerButtonImages(Handle<Image> changeLayer, Handle<Image> layerIndex) {
    changeLayer_ = changeLayer;
    layerIndex_ = layerIndex;
}

void LayerManagement::OnLayerButtonClicked() {
    const int count = static_cast<int>(sprites.size());
    if (count == 0) return;  // nothing to cycle through
    ++currentLayerIndex;
    // Also catches an index that was out of range before the click. With three overlays, 1 moves
    // to 2 and shows icon [1]; 2 wraps to 0 and shows icon [0].
    if (currentLayerIndex >= count || currentLayerIndex < 0) currentLayerIndex = 0;
    if (changeLayer_) changeLayer_->sprite = layerSelectUnSelectImg[currentLayerIndex == count - 1 ? 1 : 0];
    const std::shared_ptr<Sprite>& chosen = sprites[static_cast<std::size_t>(currentLayerIndex)];
    if (layerIndex_) layerIndex_->sprite = chosen;
    if (ExportController::instance != nullptr) ExportController::instance->selectedLayer = chosen;
}

std::shared_ptr<Sprite> LayerManagement::ChosenLayer() const {
    // The index is a public, described field, so it can hold a value outside the list.
    if (currentLayerIndex < 0 || currentLayerIndex >= static_cast<int>(sprites.size())) return nullptr;
    return sprites[static_cast<std::size_t>(currentLayerIndex)];
}

void LayerManagement::SetOnExport(Image& layerImage) const { layerImage.sprite = ChosenLayer(); }

void LayerManagement::Describe(FieldList<LayerManagement>& f) {
    f.Field("sprites", &LayerManagement::sprites);
    f.Field("currentLayerIndex", &LayerManagement::currentLayerIndex);
    f.Field("layerSelectUnSelectImg", &LayerManagement::layerSelectUnSelectImg);
}

}  // namespace pulsereel
