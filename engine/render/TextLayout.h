#pragma once
// Lays out a UTF-8 text in a box: lines broken at spaces to fit the width (a word
// wider than the box is broken between letters), lines aligned left, centre or
// right, the block aligned top, middle or bottom. All in pixels at one size.

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/Font.h"

namespace pulsereel {

/// Longest text laid out; user text beyond it is cut (far more than any caption).
inline constexpr std::size_t kMaxTextCodePoints = 16384;

/// Decodes UTF-8; each malformed sequence becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

struct PlacedGlyph {
    const Glyph* glyph = nullptr;
    float x = 0.0f;  ///< bitmap left edge, pixels from the box's left
    float y = 0.0f;  ///< bitmap top edge, pixels down from the box's top
};

struct TextLayoutRequest {
    std::string_view text;
    int pixelSize = 16;
    float boxWidth = 0.0f;   ///< pixels
    float boxHeight = 0.0f;  ///< pixels
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1.0f;
};

/// Appends the placed glyphs of the text to `out` (blank glyphs are left out).
void LayoutText(Font& font, const TextLayoutRequest& request, std::vector<PlacedGlyph>& out);

}  // namespace pulsereel
