#include "module/catalogue/ParticleList.h"

namespace pulsereel {

void ParticleList::Describe(FieldList<ParticleList>& f) {
    f.Field("_ParticleButton", &ParticleList::_ParticleButton);
    f.Field("ParticleButtonParent", &ParticleList::ParticleButtonParent);
    f.Field("_particlePrefab", &ParticleList::_particlePrefab);
    f.Field("_ParticleButtonList", &ParticleList::_ParticleButtonList);
    f.Field("_Button", &ParticleList::_Button);
}

}  // namespace pulsereel
