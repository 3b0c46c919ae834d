/*
 * Pairs each member of the built-in template record with a name for reflection; the names are
 * plain strings, so renaming a member leaves its string unchanged.
 */
#include "module/catalogue/ParticlePrefab.h"

#include "engine/data/Assets.h"

namespace pulsereel {

void ParticlePrefab::Describe(FieldList<ParticlePrefab>& f) {
    f.Field("UniqueID", &ParticlePrefab::UniqueID);
    f.Field("Prefab", &ParticlePrefab::Prefab);
    f.Field("_Thumbnail", &ParticlePrefab::_Thumbnail);
    f.Field("_Name", &ParticlePrefab::_Name);
    f.Field("_UnlockDefault", &ParticlePrefab::_UnlockDefault);
    f.Field("_IsUnlocked", &ParticlePrefab::_IsUnlocked);
}

}  // namespace pulsereel
