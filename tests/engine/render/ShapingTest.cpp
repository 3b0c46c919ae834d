// Text for every script: shaping joins Arabic letters and orders them right to
// left, letters the font lacks come from the fallback fonts (colour emoji
// included), best fit keeps long text inside its box, and a layout is made once
// per change of its text.
#include <gtest/gtest.h>

#include <hb.h>

#include "Showcase.h"
#include "engine/render/TextLayout.h"

namespace pulsereel::test {
namespace {

std::vector<PlacedGlyph> Lay(Font& font, std::string_view text, float width, float height, bool bestFit = false,
                             int size = 40) {
    std::vector<PlacedGlyph> out;
    LayoutText(font,
               {.text = text, .pixelSize = size, .boxWidth = width, .boxHeight = height,
                .alignment = TextAnchor::MiddleCenter, .bestFit = bestFit},
               out);
    return out;
}

TEST(Shaping, AnArabicWordsLettersJoinAndRunRightToLeft) {
    std::unique_ptr<Font> font = LoadBundledFont();
    ASSERT_TRUE(font);
    const std::string word = "سلام";  // four letters; lam and alef join into one glyph
    const std::vector<PlacedGlyph> placed = Lay(*font, word, 1000, 200);

    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf8(buffer, word.data(), static_cast<int>(word.size()), 0, -1);
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(font->ShapingFont(), buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    EXPECT_LT(placed.size(), DecodeUtf8(word).size());
    ASSERT_EQ(placed.size(), count);
    // HarfBuzz gives right-to-left glyphs in visual order; the first letter is drawn rightmost.
    std::vector<PlacedGlyph> byX = placed;
    std::sort(byX.begin(), byX.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
    for (unsigned i = 0; i < count; ++i) EXPECT_EQ(byX[i].glyph.index, info[i].codepoint);
    EXPECT_EQ(info[count - 1].cluster, 0u);
    // Joined forms, not the letters as they stand alone.
    EXPECT_NE(byX.back().glyph.index, font->GetGlyph(U'س', 40).index);
    hb_buffer_destroy(buffer);
}

TEST(Shaping, LettersTheFontLacksComeFromFallbackFontsEmojiInColour) {
    std::unique_ptr<Font> font = LoadBundledFont();
    ASSERT_TRUE(font);
    ASSERT_FALSE(font->HasCodePoint(U'誕'));
    const std::vector<PlacedGlyph> placed = Lay(*font, "お誕生日 🎂 Anna", 1000, 200);
    ASSERT_EQ(placed.size(), 9u);   // every letter and the emoji drawn; spaces take room only
    int colour = 0;
    for (const PlacedGlyph& g : placed) {
        EXPECT_NE(g.glyph.index, 0u);  // no missing-glyph boxes
        colour += g.glyph.colour;
    }
    EXPECT_EQ(colour, 1);
    // The bundled font has a plain heart; the emoji form asks for the picture.
    ASSERT_TRUE(font->HasCodePoint(U'\u2764'));
    EXPECT_FALSE(Lay(*font, "\u2764", 1000, 200).front().glyph.colour);
    EXPECT_TRUE(Lay(*font, "\u2764\uFE0F", 1000, 200).front().glyph.colour);
}

TEST(Shaping, BestFitShrinksThenWrapsLongTextIntoItsBoxAndLeavesShortTextAlone) {
    std::unique_ptr<Font> font = LoadBundledFont();
    ASSERT_TRUE(font);
    const std::string long80 = "Happy birthday to my wonderful sister Anna, with all my love from all of us here";
    for (const std::string& text : {long80, std::string("Pneumonoultramicroscopicsilicovolcanoconiosis"),
                                    std::string("a\nb\nc\nd\ne\nf\ng\nh")}) {
        SCOPED_TRACE(text);
        const std::vector<PlacedGlyph> fitted = Lay(*font, text, 300, 120, true);
        ASSERT_FALSE(fitted.empty());
        for (const PlacedGlyph& g : fitted) {
            EXPECT_GE(g.x, -1.0f);
            EXPECT_LE(g.x + static_cast<float>(g.glyph.bitmap->width()), 301.0f);
            EXPECT_GE(g.y, -1.0f);
            EXPECT_LE(g.y + static_cast<float>(g.glyph.bitmap->height()), 121.0f);
        }
        EXPECT_EQ(fitted.size(), Lay(*font, text, 300, 120).size());  // shrunk, nothing left out
    }
    const std::vector<PlacedGlyph> shortText = Lay(*font, "Hi", 300, 120, true);
    EXPECT_EQ(shortText.front().glyph.bitmap->height(), Lay(*font, "Hi", 300, 120).front().glyph.bitmap->height());
}

TEST(Shaping, ALayoutIsMadeOncePerChange) {
    std::unique_ptr<Font> font = LoadBundledFont();
    ASSERT_TRUE(font);
    TextLayoutCache cache;
    TextLayoutRequest request{.text = "Beat", .pixelSize = 30, .boxWidth = 200, .boxHeight = 50};
    const std::size_t glyphs = cache.Get(*font, request).size();
    for (int frame = 0; frame < 10; ++frame) EXPECT_EQ(cache.Get(*font, request).size(), glyphs);
    EXPECT_EQ(cache.layoutsMade(), 1u);
    request.text = "Beats";
    EXPECT_EQ(cache.Get(*font, request).size(), glyphs + 1);
    request.pixelSize = 31;
    cache.Get(*font, request);
    EXPECT_EQ(cache.layoutsMade(), 3u);
}

}  // namespace
}  // namespace pulsereel::test
