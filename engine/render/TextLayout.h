#pragma once
// Lays out a UTF-8 text in a box, for every script: paragraphs in their
// bidirectional order (FriBidi), letters shaped by the font's own rules
// (HarfBuzz: Arabic joins, marks sit on their letters, ligatures), letters the
// font lacks taken from the fallback fonts, lines broken at spaces and between
// CJK characters to fit the width (a word wider than the box is broken between
// letters), lines aligned left, centre or right, the block aligned top, middle or
// bottom. Best fit shrinks the text until it fits the box, wrapping it to the
// lines the box allows. All in pixels.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/Font.h"

namespace pulsereel {

/// Longest text laid out; user text beyond it is cut (far more than any caption).
inline constexpr std::size_t kMaxTextCodePoints = 16384;

/// Decodes UTF-8; each malformed sequence becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

struct PlacedGlyph {
    Glyph glyph;     ///< a copy: the layout keeps its pictures after the font's cache lets go
    float x = 0.0f;  ///< bitmap left edge, pixels from the box's left
    float y = 0.0f;  ///< bitmap top edge, pixels down from the box's top
    std::uint32_t span = 0;  ///< index of the request's span it belongs to (0 without spans)
};

struct TextLayoutRequest {
    std::string_view text;
    int pixelSize = 16;
    float boxWidth = 0.0f;   ///< pixels
    float boxHeight = 0.0f;  ///< pixels
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1.0f;
    std::span<const TextSpan> spans{};  ///< styled stretches (only sizes matter here)
    bool bestFit = false;    ///< shrink, then wrap, until the text fits the box
    int minPixelSize = 1;    ///< best fit goes no smaller; lines that still do not fit are left out
    bool halos = false;      ///< fill in each glyph's halo (for shadows and outlines)
};

/// Appends the placed glyphs of the text to `out` (blank glyphs are left out).
void LayoutText(Font& font, const TextLayoutRequest& request, std::vector<PlacedGlyph>& out);

/// Layouts kept between frames, so a text is laid out once per change of its
/// text, box or size rather than every frame.
class TextLayoutCache {
public:
    /// Layouts kept at most; past it the cache starts again (a text whose size is
    /// animated makes one layout per pixel size).
    static constexpr std::size_t kMaxLayouts = 256;

    const std::vector<PlacedGlyph>& Get(Font& font, const TextLayoutRequest& request);
    std::size_t layoutsMade() const { return layoutsMade_; }

private:
    std::unordered_map<std::string, std::vector<PlacedGlyph>> layouts_;
    std::string key_;
    std::size_t layoutsMade_ = 0;
};

}  // namespace pulsereel
