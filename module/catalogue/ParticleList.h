#pragma once
// The template list of one built-in category: its templates in display order
// and where their buttons are made. Only the data for now; making the buttons
// and wiring their taps come with the category browser.

#include <vector>

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"
#include "module/catalogue/ParticlePrefab.h"

namespace pulsereel {

class ParticleList final : public Behaviour {
public:
    Handle<GameObject> _ParticleButton;             ///< prototype of the category's template buttons; default none
    Handle<Transform> ParticleButtonParent;         ///< where the buttons go; default none
    std::vector<ParticlePrefab> _particlePrefab;    ///< the category's templates in display order; default none
    std::vector<Handle<GameObject>> _ParticleButtonList;  ///< run time: the button of each template; default none
    Handle<GameObject> _Button;                     ///< run time: the category's button in the strip; default none

    static void Describe(FieldList<ParticleList>& f);
};

}  // namespace pulsereel
