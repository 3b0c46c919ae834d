/*
 * Walks the active children in order and places each at a running x, optionally writing the final
 * x back as the parent's width.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace pulsereel {

void HorizontalLayoutGroup::Arrange() {
    auto* own = dynamic_cast<RectTransform*>(&transform());
    if (own == nullptr) return;
    float x = paddingLeft;
    bool first = true;
    for (Transform* child : own->children()) {
        auto* rect = dynamic_cast<RectTransform*>(child);
        if (rect == nullptr || !rect->gameObject().activeSelf()) continue;
        // Spacing goes before every child but the first, so none trails the last.
        if (!first) x += spacing;
        first = false;
        rect->anchorMin = {0.0f, 0.5f};
        rect->anchorMax = {0.0f, 0.5f};
        rect->pivot = {0.0f, 0.5f};
        rect->anchoredPosition = {x, 0.0f};
        // Example: left padding 10, spacing 5 and widths 100 and 50 put the children at 10 and 115
        // and end at 165.
        x += rect->sizeDelta.x * rect->localScale.x;
    }
    // Without active children the width is the two paddings.
    if (fitWidth) own->sizeDelta.x = x + paddingRight;
}

void HorizontalLayoutGroup::Describe(FieldList<HorizontalLayoutGroup>& f) {
    f.Field("spacing", &HorizontalLayoutGroup::spacing);
    f.Field("paddingLeft", &HorizontalLayoutGroup::paddingLeft);
    f.Field("paddingRight", &HorizontalLayoutGroup::paddingRight);
    f.Field("fitWidth", &HorizontalLayoutGroup::fitWidth);
}

}  // namespace pulsereel
