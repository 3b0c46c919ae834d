#include "module/effects/EffectTypes.h"

#include "module/effects/TransformEffects.h"

namespace pulsereel {

void RegisterEffectComponents() {
    RegisterComponent<AudioSyncWithGivenAxis>("AudioSyncWithGivenAxis");
    RegisterComponent<AudioSyncWithGivenPos>("AudioSyncWithGivenPos");
    RegisterComponent<AudioSyncWithRotation>("AudioSyncWithRotation");
    RegisterComponent<AudioSyncWithRandomLocalPos>("AudioSyncWithRandomLocalPos");
}

}  // namespace pulsereel
