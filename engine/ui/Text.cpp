/*
 * Turns a text element's settings into an item for the draw list. AddItems takes the settings from
 * BaseItem, adds the string and moves the item into the list. BaseItem settles what the settings
 * leave open: the font, the effect colour and the clip. The item holds a bare font pointer, so the
 * font must outlive the item's use.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/data/Assets.h"

namespace pulsereel {

std::shared_ptr<Font> DefaultFont() {
    // Kept for the process: looked up for every text of every frame otherwise.
    static const std::shared_ptr<Font> font = []() -> std::shared_ptr<Font> {
        try {
            return Assets::Load<Font>("fonts/DejaVuSans.ttf");
        } catch (const std::exception& error) {
            // The null is kept like a loaded font, so a failed load is logged once and not tried
            // again.
            Log::Error(std::string("No bundled font: ") + error.what());
            return nullptr;
        }
    }();
    return font;
}

TextItem Text::BaseItem(std::uint32_t order) const {
    TextItem item;
    static_cast<DrawOrder&>(item) = ElementOrder(order);
    item.transform = WorldAffine(transform());
    if (const RectTransform* rect = rectTransform()) item.rect = rect->rect();
    item.font = font ? font.get() : DefaultFont().get();  // the asset cache keeps the bundled font alive
    item.fontSize = static_cast<float>(fontSize);
    item.color = color;
    item.alignment = alignment;
    item.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    item.lineSpacing = lineSpacing;
    item.bestFit = resizeTextForBestFit;
    item.minFontSize = static_cast<float>(resizeTextMinSize);
    item.effect = effect;
    item.effectColor = effectColor;
    // Zero alpha means no colour was chosen, so one is picked by luminance. Pure green (0.7152)
    // gets the dark effect, pure red (0.2126) the light one.
    if (effectColor.a <= 0.0f) {
        const float luminance = 0.2126f * color.r + 0.7152f * color.g + 0.0722f * color.b;
        item.effectColor = luminance > 0.5f ? Color{0.0f, 0.0f, 0.0f, 0.65f} : Color{1.0f, 1.0f, 1.0f, 0.7f};
    }
    if (verticalOverflow == VerticalWrapMode::Truncate && !item.clipped) {
        // Cut what falls below or above the box: clip to the box's world bounds.
        const Affine2D& m = item.transform;
        // All four corners are needed because the transform may rotate the box. A 100 by 20 box
        // turned a quarter gives a clip 20 wide and 100 tall; at slanted angles the upright clip
        // is larger than the box.
        const Vector2 a = m.Apply({item.rect.xMin, item.rect.yMin}), b = m.Apply({item.rect.xMax, item.rect.yMax});
        const Vector2 c = m.Apply({item.rect.xMin, item.rect.yMax}), d = m.Apply({item.rect.xMax, item.rect.yMin});
        item.clipped = true;
        item.clip = {std::min({a.x, b.x, c.x, d.x}), std::min({a.y, b.y, c.y, d.y}), std::max({a.x, b.x, c.x, d.x}),
                     std::max({a.y, b.y, c.y, d.y})};
    }
    return item;
}

void Text::AddItems(DrawList& list, std::uint32_t order) {
    // An empty string adds no item, which also spares the font lookup.
    if (text.empty()) return;
    TextItem item = BaseItem(order);
    item.text = text;
    list.Add(std::move(item));
}

void Text::Describe(FieldList<Text>& f) {
    f.Inherit<Graphic>();
    f.Field("text", &Text::text);
    f.Field("font", &Text::font);
    f.Field("fontSize", &Text::fontSize);
    f.Field("alignment", &Text::alignment);
    f.Field("horizontalOverflow", &Text::horizontalOverflow);
    f.Field("verticalOverflow", &Text::verticalOverflow);
    f.Field("lineSpacing", &Text::lineSpacing);
    f.Field("resizeTextForBestFit", &Text::resizeTextForBestFit);
    f.Field("resizeTextMinSize", &Text::resizeTextMinSize);
    f.Field("effect", &Text::effect);
    f.Field("effectColor", &Text::effectColor);
}

}  // namespace pulsereel
