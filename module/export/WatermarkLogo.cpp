/*
 * Shows the watermark copy at the position named by the current built-in template. Start asks
 * TemplateRegistry for that template's ParticleData and switches on its position: a corner shows
 * one fixed copy, a random position draws from a list. Copies are only switched on here, so those
 * not meant to be seen must already be inactive in the scene.
 */
#include "module/export/WatermarkLogo.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "module/effects/ParticleData.h"
#include "module/export/ExportController.h"

namespace pulsereel {
namespace {

/// The registry of the export state's built-in template, or null when there is none.
ParticleData* TemplateRegistry() {
    const ExportController* state = ExportController::instance;
    if (state == nullptr || !state->selectedParticle) return nullptr;
    try {
        return state->selectedParticle->Root().GetComponent<ParticleData>().Get();
    } catch (const NullReferenceError&) {
        return nullptr;  // its bundle was released with it
    }
}

void ShowOneOf(const std::vector<Handle<GameObject>>& copies) {
    if (copies.empty()) return;
    // Three copies give Range(0, 3), whose upper bound must be exclusive for the index to stay
    // within 0 to 2. If the drawn entry is null, nothing is shown and there is no second draw.
    const Handle<GameObject>& chosen = copies[static_cast<std::size_t>(Random::Range(0, static_cast<int>(copies.size())))];
    if (chosen) chosen->SetActive(true);
}

void Show(const Handle<GameObject>& copy) {
    if (copy) copy->SetActive(true);
}

}  // namespace

void WatermarkLogo::Awake() { instance = this; }

void WatermarkLogo::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void WatermarkLogo::Start() {
    const ParticleData* registry = TemplateRegistry();
    // Without a built-in template no copy is switched on here.
    if (registry == nullptr) return;
    // There is no default, so a position added to the enum shows nothing until it gets a case.
    switch (registry->_WaterMarkPosition) {
        case WaterMarkPosition::TopRandom: ShowOneOf(topSide); break;
        case WaterMarkPosition::BottomRandom: ShowOneOf(bottomSide); break;
        case WaterMarkPosition::Random: ShowOneOf(allWatermark); break;
        case WaterMarkPosition::TopLeft: Show(topLeft); break;
        case WaterMarkPosition::TopRight: Show(topRight); break;
        case WaterMarkPosition::BottomLeft: Show(bottomLeft); break;
        case WaterMarkPosition::BottomRight: Show(bottomRight); break;
    }
}

void WatermarkLogo::Describe(FieldList<WatermarkLogo>& f) {
    f.Field("topSide", &WatermarkLogo::topSide);
    f.Field("bottomSide", &WatermarkLogo::bottomSide);
    f.Field("allWatermark", &WatermarkLogo::allWatermark);
    f.Field("topLeft", &WatermarkLogo::topLeft);
    f.Field("topRight", &WatermarkLogo::topRight);
    f.Field("bottomLeft", &WatermarkLogo::bottomLeft);
    f.Field("bottomRight", &WatermarkLogo::bottomRight);
}

}  // namespace pulsereel
