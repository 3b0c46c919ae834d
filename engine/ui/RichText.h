#pragma once
// A text element with inline style tags: <b>bold</b>, <i>italic</i>,
// <color=#rrggbb>, <color=#rrggbbaa> or <color=red>...</color>, and
// <size=40>...</size> (canvas units). Anything else that looks like a tag is
// shown as written. The styled text is laid out as one (every script, best fit,
// shadows as a plain text); a line of mixed sizes takes the height of its
// largest. Bold is drawn as a doubled stroke and italic as a slant, so one face
// serves all four styles.

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/TextLayout.h"
#include "engine/ui/Text.h"

namespace pulsereel {

struct TextRun {
    std::string text;  ///< UTF-8, tags removed
    bool bold = false;
    bool italic = false;
    Color color = Color::White();
    float size = 14.0f;  ///< canvas units
};

/// Splits tagged text into styled runs, starting from the base colour and size.
/// Tags nest up to kMaxRichTextDepth deep; deeper ones are shown as written.
std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor, float baseSize);

/// Deeper nesting only comes from hostile text; the style stacks stay small.
inline constexpr int kMaxRichTextDepth = 32;
/// Longest text read, bytes: room for the longest laid-out text in UTF-8.
inline constexpr std::size_t kMaxRichTextBytes = 4 * kMaxTextCodePoints;
/// Sizes a tag may ask for, canvas units (beyond the largest glyphs fonts make).
inline constexpr float kMaxRichTextSize = 640.0f;

class RichText : public Text {
public:
    void AddItems(DrawList& list, std::uint32_t order) override;
    static void Describe(FieldList<RichText>& f) { f.Inherit<Text>(); }
};

}  // namespace pulsereel
