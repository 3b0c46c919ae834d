/*
 * Binds the module's component classes to fixed names in a single call, which has to run before a
 * scene naming them is loaded. A changed string no longer matches scenes that hold the old one.
 */
#include "module/ads/AdTypes.h"

#include "module/ads/ADManager.h"
#include "module/ads/FBAD_Handler.h"
#include "module/ads/GoogleNativeAd.h"
#include "module/ads/UnlockParticleManager.h"
#include "module/ads/UnlockTheme.h"
#include "module/ads/UnlockTransaction.h"

namespace pulsereel {

void RegisterAdComponents() {
    RegisterComponent<ADManager>("ADManager");
    RegisterComponent<UnlockParticleManager>("UnlockParticleManager");
    RegisterComponent<UnlockTheme>("UnlockTheme");
    RegisterComponent<UnlockTransaction>("UnlockTransaction");
    RegisterComponent<GoogleNativeAd>("GoogleNativeAd");
    RegisterComponent<_FBAD_Handler>("_FBAD_Handler");
}

}  // namespace pulsereel
