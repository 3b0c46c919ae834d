/*
 * Start picks the stored or the current screen size, applies it, then picks or computes two x
 * positions and writes them into the controls. PlayerPrefsHelper carries both results from one
 * launch to the next, each behind its own stored flag. The size is applied before the positions
 * are computed, since the computation reads the size back from Screen.
 */
#include "module/shell/SetResolution.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/store/StoreRuntime.h"
#include "engine/ui/RectTransform.h"
#include "module/shell/PlayerPrefsHelper.h"

namespace pulsereel {

void SetResolution::Start() {
    PlayerPrefsHelper& prefs = *PlayerPrefsHelper::instance;
    if (prefs.IsStoredResolution() != 0) {
        Screen::SetResolution(prefs.GetWidth(), prefs.GetHeight(), true);
    } else {
        Screen::SetResolution(Screen::Width(), Screen::Height(), true);
        prefs.StoreScreenSize();
    }
    StoreRuntime::Current().SetString(kIsLibLoadedKey, "1");
    // Stored positions are used only with a host attached. Without one they are computed again for
    // the present screen and not stored, so the values kept earlier stay as they are.
    if (prefs.isStoredObjectPosition() != 0) {
        if (Application::IsHostAttached()) {
            SetPosition(prefs.GetLeftPosition(), prefs.GetRightPosition());
        } else {
            const auto [left, right] = CalculatePosition();
            SetPosition(left, right);
        }
        return;
    }
    const auto [left, right] = CalculatePosition();
    SetPosition(left, right);
    prefs.StoreObjectPosition(left, right);
}

void SetResolution::SetPosition(float beatX, float simulationX) {
    auto placeX = [](const Handle<GameObject>& control, float x) {
        // An interface rectangle takes its place from its anchors first, so the new x
        // moves it from where its layout puts it.
        if (auto* rect = dynamic_cast<RectTransform*>(&control->transform())) rect->Layout();
        Vector3& position = control->transform().localPosition;
        position = {x, position.y, position.z};
    };
    placeX(BeatsSlide, beatX);
    placeX(RefreshBeatSlider, beatX);
    placeX(ParticleSimulationSlider, simulationX);
    placeX(RefreshParticleSimulation, simulationX);
    placeX(FavParticle, beatX);
    // Read after FavParticle was laid out and moved, so ChangeLayer gets its final y and z and not
    // those from before the layout.
    const Vector3 favourite = FavParticle->transform().localPosition;
    if (auto* rect = dynamic_cast<RectTransform*>(&ChangeLayer->transform())) rect->Layout();
    ChangeLayer->transform().localPosition = {simulationX, favourite.y, favourite.z};
}

// The scale s works out as 0.7 * h/1280 + 0.3 * w/720, and p as x/4 + 121.25. At 720 by 1280, a is
// 1, b is -1, c is 0, s is 1 and x is 720, so p is 360 - 58.75 = 301.25 and the result is
// {-301.25, 301.25}.
std::array<float, 2> SetResolution::CalculatePosition() const {
    const auto w = static_cast<float>(Screen::Width());
    const auto h = static_cast<float>(Screen::Height());
    const float a = h / 1280.0f;
    const float b = w / -720.0f;
    const float c = (a + b) / -10.0f;
    const float s = a + c * 3.0f;
    const float x = w / s;
    const float p = x * 0.5f - (x - 485.0f) * 0.5f * 0.5f;
    return {-std::fabs(p), p};
}

void SetResolution::Describe(FieldList<SetResolution>& f) {
    f.Field("BeatsSlide", &SetResolution::BeatsSlide);
    f.Field("ParticleSimulationSlider", &SetResolution::ParticleSimulationSlider);
    f.Field("RefreshBeatSlider", &SetResolution::RefreshBeatSlider);
    f.Field("RefreshParticleSimulation", &SetResolution::RefreshParticleSimulation);
    f.Field("FavParticle", &SetResolution::FavParticle);
    f.Field("ChangeLayer", &SetResolution::ChangeLayer);
}

}  // namespace pulsereel
