#pragma once
// Fixes the screen resolution at the size measured on the first launch and
// places the two columns of slider controls of the edit screen at horizontal
// positions computed from the screen's shape, storing both for later launches.

#include <array>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/data/Reflection.h"

namespace pulsereel {

class SetResolution final : public Behaviour {
public:
    Handle<GameObject> BeatsSlide;
    Handle<GameObject> ParticleSimulationSlider;
    Handle<GameObject> RefreshBeatSlider;
    Handle<GameObject> RefreshParticleSimulation;
    Handle<GameObject> FavParticle;
    Handle<GameObject> ChangeLayer;

    /// The layout start-up.
    void Start() override;
    /// Each control keeps its local y and z and takes a new local x; the layer button
    /// also takes the favourite button's y and z.
    void SetPosition(float beatX, float simulationX);
    /// [left, right] for the current screen, in single precision, in a fixed order.
    std::array<float, 2> CalculatePosition() const;

    static void Describe(FieldList<SetResolution>& f);
};

}  // namespace pulsereel
