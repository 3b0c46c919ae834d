#pragma once
// An interface text: a UTF-8 string laid out in the element's rectangle with a
// font (the bundled one when none is set; letters it lacks come from the system's
// fallback fonts), a size in canvas units, a colour, an alignment, what happens to
// text that does not fit, and a soft shadow or outline to read on any picture.

#include <array>
#include <memory>
#include <string>

#include "engine/render/Font.h"
#include "engine/ui/Graphic.h"

namespace pulsereel {

enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

inline std::array<EnumEntry<TextAnchor>, 9> EnumEntries(TextAnchor) {
    return {{{"UpperLeft", TextAnchor::UpperLeft},
             {"UpperCenter", TextAnchor::UpperCenter},
             {"UpperRight", TextAnchor::UpperRight},
             {"MiddleLeft", TextAnchor::MiddleLeft},
             {"MiddleCenter", TextAnchor::MiddleCenter},
             {"MiddleRight", TextAnchor::MiddleRight},
             {"LowerLeft", TextAnchor::LowerLeft},
             {"LowerCenter", TextAnchor::LowerCenter},
             {"LowerRight", TextAnchor::LowerRight}}};
}
inline std::array<EnumEntry<HorizontalWrapMode>, 2> EnumEntries(HorizontalWrapMode) {
    return {{{"Wrap", HorizontalWrapMode::Wrap}, {"Overflow", HorizontalWrapMode::Overflow}}};
}
inline std::array<EnumEntry<TextEffect>, 3> EnumEntries(TextEffect) {
    return {{{"None", TextEffect::None}, {"Shadow", TextEffect::Shadow}, {"Outline", TextEffect::Outline}}};
}
inline std::array<EnumEntry<VerticalWrapMode>, 2> EnumEntries(VerticalWrapMode) {
    return {{{"Truncate", VerticalWrapMode::Truncate}, {"Overflow", VerticalWrapMode::Overflow}}};
}

/// The bundled font (content/fonts/DejaVuSans.ttf), loaded once per process; null when missing.
std::shared_ptr<Font> DefaultFont();

class Text : public Graphic {
public:
    std::string text;                                   ///< UTF-8; default empty
    std::shared_ptr<Font> font;                         ///< none uses the bundled font
    int fontSize = 14;                                  ///< em size in canvas units (default 14)
    TextAnchor alignment = TextAnchor::UpperLeft;       ///< default UpperLeft
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;  ///< default Wrap
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;    ///< lines below the box are cut; default Truncate
    float lineSpacing = 1.0f;                           ///< multiple of the font's line height (default 1)
    /// Shrink the text (then wrap it) until all of it fits the rectangle; default false.
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 0;                          ///< canvas units best fit goes down to; 0: a tenth of fontSize
    TextEffect effect = TextEffect::None;               ///< a soft shadow or outline behind the letters; default None
    /// The shadow's or outline's colour; fully transparent (the default) picks dark
    /// behind light letters and light behind dark ones.
    Color effectColor{0.0f, 0.0f, 0.0f, 0.0f};

    Text() { raycastTarget = false; }
    void AddItems(DrawList& list, std::uint32_t order) override;
    static void Describe(FieldList<Text>& f);

protected:
    /// The text item over the rectangle with every setting but the string.
    TextItem BaseItem(std::uint32_t order) const;
};

}  // namespace pulsereel
