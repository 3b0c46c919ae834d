/*
 * Copies a template, attaches it to the parent and only then resets its offsets, position and
 * scale, since these are relative to the parent.
 */
#include "module/shell/PlaceTemplate.h"

#include "engine/ui/RectTransform.h"
#include "module/effects/AudioSpecturmBase.h"

namespace pulsereel {

Handle<GameObject> PlaceUnder(ObjectTemplate& original, Transform& parent) {
    Handle<GameObject> copy = Instantiate(original, Vector3{}, Quaternion::Identity());
    Transform& transform = copy->transform();
    transform.SetParent(&parent);
    if (auto* rect = dynamic_cast<RectTransform*>(&transform)) {
        rect->SetOffsetMin({0, 0});
        rect->SetOffsetMax({0, 0});
    }
    transform.localPosition = Vector3{};
    transform.localScale = Vector3::One();
    // By their place in the copy: every screen's copy of one template picks alike.
    std::uint32_t seed = 0;
    // Seeds run 1, 2, 3 in the order the search returns the effects, so reordering them inside a
    // template changes their random picks.
    for (const Handle<AudioSpecturmBase>& effect : copy->GetComponentsInChildren<AudioSpecturmBase>(true))
        effect->SeedRandom(++seed);
    return copy;
}

}  // namespace pulsereel
