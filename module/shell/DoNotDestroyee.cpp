/*
 * KeepFirstInstance settles which object stays, and OnDestroy clears the pointer only for that
 * object, so a copy's destruction leaves it standing.
 */
#include "module/shell/DoNotDestroyee.h"

#include "module/shell/PersistentInstance.h"

namespace pulsereel {

void DoNotDestroyee::Awake() { KeepFirstInstance(*this, instance); }

void DoNotDestroyee::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void DoNotDestroyee::Describe(FieldList<DoNotDestroyee>& f) {
    f.Field("isAllUnlockDefault", &DoNotDestroyee::isAllUnlockDefault);
    f.Field("bool2", &DoNotDestroyee::bool2);
}

}  // namespace pulsereel
