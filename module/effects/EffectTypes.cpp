/*
 * Ties the effect components, their helpers and their configurators to text names, all in one
 * function. Each entry pairs a class with a string spelled exactly like it. The headers included
 * here supply the classes that the template calls need.
 */
#include "module/effects/EffectTypes.h"

#include "module/effects/AudioSpectrum.h"
#include "module/effects/ColorEffect.h"
#include "module/effects/Configurators.h"
#include "module/effects/GradientEffect.h"
#include "module/effects/LevelEffects.h"
#include "module/effects/ParticleData.h"
#include "module/effects/ParticleEffects.h"
#include "module/effects/PhotoFraming.h"
#include "module/effects/TransformEffects.h"

namespace pulsereel {

// Registration happens when this is called, not at program start by itself, so it has to run
// before anything relies on these names. A new component needs its own line here, as nothing is
// collected automatically.
void RegisterEffectComponents() {
    RegisterComponent<AudioSpectrum>("AudioSpectrum");
    RegisterComponent<AudioSyncWithGivenAxis>("AudioSyncWithGivenAxis");
    RegisterComponent<AudioSyncWithGivenPos>("AudioSyncWithGivenPos");
    RegisterComponent<AudioSyncWithRotation>("AudioSyncWithRotation");
    RegisterComponent<AudioSyncWithRandomLocalPos>("AudioSyncWithRandomLocalPos");
    RegisterComponent<AudioSyncWithColor>("AudioSyncWithColor");
    RegisterComponent<AudioSyncWithLight>("AudioSyncWithLight");
    RegisterComponent<AudioSyncWithLensFlareBright>("AudioSyncWithLensFlareBright");
    RegisterComponent<AudioSyncWithMtone>("AudioSyncWithMtone");
    RegisterComponent<AudioSyncWithGivenTone>("AudioSyncWithGivenTone");
    RegisterComponent<GrayscaleEffectApplier>("GrayscaleEffectApplier");
    RegisterComponent<PhotoFraming>("PhotoFraming");
    RegisterComponent<BlurredBackdrop>("BlurredBackdrop");
    RegisterComponent<AudioSyncWithImageFillAmount>("AudioSyncWithImageFillAmount");
    RegisterComponent<AudioSyncWithGradiant>("AudioSyncWithGradiant");
    RegisterComponent<AudioSyncWithParticleSimulation>("AudioSyncWithParticleSimulation");
    RegisterComponent<AudioSyncWithParticleNoice>("AudioSyncWithParticleNoice");
    // This effect has no AddInSynchronize counterpart among the entries below, unlike the particle
    // effects around it.
    RegisterComponent<AudioSyncWithParticleScale>("AudioSyncWithParticleScale");
    // The lower-case w in "with" belongs to the class name and is repeated in the string; the
    // neighbouring names have a capital.
    RegisterComponent<AudioSyncwithParticleSize>("AudioSyncwithParticleSize");
    RegisterComponent<ParticleData>("ParticleData");
    // Configurators create their effects by type through AddComponent, not by these strings. The
    // effects are still registered above under names of their own, so both kinds are listed.
    RegisterComponent<AddInSynchronizeColor>("AddInSynchronizeColor");
    RegisterComponent<AddInSynchronizeFlare>("AddInSynchronizeFlare");
    RegisterComponent<AddInSynchronizeGivenGrayscale>("AddInSynchronizeGivenGrayscale");
    RegisterComponent<AddInSynchronizeImageFill>("AddInSynchronizeImageFill");
    RegisterComponent<AddInSynchronizeLight>("AddInSynchronizeLight");
    RegisterComponent<AddInSynchronizeParticle>("AddInSynchronizeParticle");
    RegisterComponent<AddInSynchronizeParticleNoice>("AddInSynchronizeParticleNoice");
    RegisterComponent<AddInSynchronizeParticleSize>("AddInSynchronizeParticleSize");
    RegisterComponent<AddInSynchronizePosition>("AddInSynchronizePosition");
    RegisterComponent<AddInSynchronizeRotation>("AddInSynchronizeRotation");
    RegisterComponent<AddInSynchronizeScale>("AddInSynchronizeScale");
    RegisterComponent<AddInSynchronizeUIGradient>("AddInSynchronizeUIGradient");
    RegisterComponent<AddInSynchronizeUiEffectToneMode>("AddInSynchronizeUiEffectToneMode");
    RegisterComponent<AddInSynchronizeVibration>("AddInSynchronizeVibration");
}

}  // namespace pulsereel
