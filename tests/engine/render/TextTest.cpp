// UTF-8 decoding, line breaking, alignment and the glyph cache.
#include <gtest/gtest.h>

#include "Showcase.h"
#include "engine/render/TextLayout.h"
#include "tests/support/LogCapture.h"

namespace pulsereel::test {
namespace {

// Every byte that cannot belong to a valid sequence becomes its own U+FFFD, so the number of
// replacements equals the number of bad bytes: the four bytes just past U+10FFFF give four. Good
// characters on either side of a bad byte are kept.
TEST(Utf8, DecodesAndReplacesMalformedSequences) {
    struct Case {
        std::string in;
        std::u32string out;
    };
    const Case cases[] = {
        {"abc", U"abc"},
        {"\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9"},
        {"\xE2\x80\x93", U"\u2013"},
        {"\xF0\x9F\x8E\xB5", U"\U0001F3B5"},
        {"\xC3", U"\uFFFD"},                        // cut short
        {"\xE2\x80", U"\uFFFD\uFFFD"},              // cut short, each byte replaced
        {"\xC0\xAF", U"\uFFFD\uFFFD"},              // overlong
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},    // surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
        {"a\xFF" "b", U"a\uFFFDb"},
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.in), c.out) << c.in;
    // Text over the limit is cut, not refused: ten letters too many still give exactly
    // kMaxTextCodePoints.
    EXPECT_EQ(DecodeUtf8(std::string(kMaxTextCodePoints + 10, 'x')).size(), kMaxTextCodePoints);
}

// The outcome of one layout, measured from the glyph bitmaps: the pixel box around them and the
// number of lines that drew something.
struct Laid {
    std::vector<PlacedGlyph> glyphs;
    int lines = 0;
    // The bounds start inside out so that the first glyph sets all four. With no glyphs they stay
    // that way, and left is greater than right.
    float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
};

// Fixes the type at 20 px and the box at 200 px high, so tests vary only what they are about.
Laid Lay(Font& font, std::string_view text, float width, TextAnchor anchor, bool wrap = true, float spacing = 1.0f) {
    Laid l;
    TextLayoutRequest r;
    r.text = text;
    r.pixelSize = 20;
    r.boxWidth = width;
    r.boxHeight = 200;
    r.alignment = anchor;
    r.wrap = wrap;
    r.lineSpacing = spacing;
    LayoutText(font, r, l.glyphs);
    std::vector<float> baselines;
    for (const PlacedGlyph& g : l.glyphs) {
        l.left = std::min(l.left, g.x);
        l.right = std::max(l.right, g.x + static_cast<float>(g.glyph.bitmap->width()));
        l.top = std::min(l.top, g.y);
        l.bottom = std::max(l.bottom, g.y + static_cast<float>(g.glyph.bitmap->height()));
        // g.y is the top edge of the bitmap, which differs between letters. Adding glyph.top gives
        // the baseline, which letters on one line share, so each distinct value counts as one
        // line. The comparison is exact, so a layout that gave neighbours slightly different
        // baselines would be counted as more lines.
        const float baseline = g.y + static_cast<float>(g.glyph.top);
        if (std::find(baselines.begin(), baselines.end(), baseline) == baselines.end()) baselines.push_back(baseline);
    }
    l.lines = static_cast<int>(baselines.size());
    return l;
}

TEST(TextLayout, WrapsAlignsAndSpacesLines) {
    std::unique_ptr<Font> font = LoadBundledFont();
    ASSERT_TRUE(font);
    EXPECT_EQ(Lay(*font, "one two three four", 1000, TextAnchor::UpperLeft).lines, 1);
    EXPECT_EQ(Lay(*font, "one two three four", 1000, TextAnchor::UpperLeft, false).lines, 1);
    const Laid narrow = Lay(*font, "one two three four", 70, TextAnchor::UpperLeft);
    EXPECT_GE(narrow.lines, 3);
    // Half a pixel of slack over the 70 px box.
    EXPECT_LE(narrow.right, 70.5f);
    EXPECT_EQ(Lay(*font, "one two three four", 70, TextAnchor::UpperLeft, false).lines, 1);  // no wrapping
    EXPECT_EQ(Lay(*font, "a\nb\n\nc", 1000, TextAnchor::UpperLeft).lines, 3);  // the empty line takes room, draws nothing
    EXPECT_GT(Lay(*font, "a\nb\n\nc", 1000, TextAnchor::UpperLeft).bottom, Lay(*font, "a\nb\nc", 1000, TextAnchor::UpperLeft).bottom);
    // A word wider than the box breaks between letters; every line keeps at least one.
    const Laid word = Lay(*font, "abcdefghijklmnop", 40, TextAnchor::UpperLeft);
    EXPECT_GE(word.lines, 4);
    // Breaking inside the word neither loses a letter nor adds a hyphen glyph.
    EXPECT_EQ(word.glyphs.size(), 16u);
    // A 1 px box cannot hold even one W, yet each line takes one, which also keeps the breaking
    // loop from standing still.
    EXPECT_EQ(Lay(*font, "WWW", 1, TextAnchor::UpperLeft).lines, 3);

    // The box is 300 by 200, so its middle is (150, 100). The bounds are those of the drawn
    // letters, hence a few pixels of tolerance.
    const Laid left = Lay(*font, "Hi", 300, TextAnchor::UpperLeft);
    const Laid centre = Lay(*font, "Hi", 300, TextAnchor::MiddleCenter);
    const Laid right = Lay(*font, "Hi", 300, TextAnchor::LowerRight);
    EXPECT_LT(left.left, 5.0f);
    EXPECT_NEAR((centre.left + centre.right) * 0.5f, 150.0f, 3.0f);
    EXPECT_NEAR((centre.top + centre.bottom) * 0.5f, 100.0f, 4.0f);
    EXPECT_GT(right.right, 295.0f);
    EXPECT_GT(right.bottom, 190.0f);

    const Laid tight = Lay(*font, "a\nb", 300, TextAnchor::UpperLeft, true, 1.0f);
    const Laid loose = Lay(*font, "a\nb", 300, TextAnchor::UpperLeft, true, 2.0f);
    EXPECT_GT(loose.bottom - tight.bottom, 15.0f);  // one more line height of 20 px type
}

TEST(TextLayout, GlyphCacheReusesAndIsBounded) {
    std::unique_ptr<Font> font = LoadBundledFont();
    ASSERT_TRUE(font);
    Lay(*font, "hello", 1000, TextAnchor::UpperLeft);
    const std::size_t cached = font->cachedGlyphs();
    Lay(*font, "hello hello", 1000, TextAnchor::UpperLeft);
    // The size has to match the first layout for the letters to be found again, which Lay's fixed
    // 20 px ensures.
    EXPECT_EQ(font->cachedGlyphs(), cached + 1);  // only the space is new
    std::vector<PlacedGlyph> out;
    // 26 letters at 180 sizes pass the cache's limit.
    for (int size = 1; size <= 180; ++size) {
        TextLayoutRequest r;
        r.text = "abcdefghijklmnopqrstuvwxyz";
        r.pixelSize = size;
        LayoutText(*font, r, out);
        out.clear();
        // 26 x 180 makes 4680 different glyphs. The cache may pass its limit by the 26 letters of
        // one layout, but must not keep growing from size to size.
        ASSERT_LE(font->cachedGlyphs(), Font::kMaxCachedGlyphs + 26);
    }
}

TEST(Font, HugeTextOfManyLettersStaysWithinTheGlyphBudget) {
    LogCapture log;
    std::unique_ptr<Font> font = LoadBundledFont();
    ASSERT_TRUE(font);
    std::string text;
    // The range ends at U+016C, so two bytes are enough for everything from 0x80 up. U+00E9, for
    // example, becomes 0xC3 0xA9.
    for (char32_t c = 0x41; c < 0x41 + 300; ++c) {  // Latin letters and beyond, all different
        if (c < 0x80) text += static_cast<char>(c);
        else text += {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
    }
    std::vector<PlacedGlyph> out;
    TextLayoutRequest r;
    r.text = text;
    r.pixelSize = Font::kMaxPixelSize;
    r.boxWidth = 4000;
    LayoutText(*font, r, out);
    // This limit is in bytes, apart from the limit on the number of glyphs: at the largest size
    // each bitmap is big, so few are needed to reach it.
    EXPECT_LE(font->cachedBytes(), Font::kMaxCachedBytes);
    EXPECT_TRUE(log.Contains("glyph memory budget"));
    // Reaching the budget is logged but does not cost the whole text: some glyphs are still
    // placed.
    EXPECT_FALSE(out.empty());
}

// Refusal is a null pointer, not an exception, both for a path that cannot be opened and for bytes
// that are no font.
TEST(Font, BadFilesAreRefusedWithAnError) {
    LogCapture log;
    EXPECT_EQ(Font::Load("/nonexistent/font.ttf"), nullptr);
    EXPECT_TRUE(log.Contains("Font: cannot open"));
    EXPECT_EQ(Font::FromBytes({1, 2, 3, 4, 5}, "junk"), nullptr);
    EXPECT_EQ(Font::FromBytes({}, "empty"), nullptr);
}

TEST(Font, TextItemsDrawInTheirColourInsideTheirBox) {
    Showcase showcase;
    PixelScene s(100, 40);
    TextItem t;
    // The item gets a bare pointer, so the showcase must outlive the render.
    t.font = showcase.font.get();
    t.text = "Beat";
    t.rect = s.Rect(10, 5, 90, 35);
    t.fontSize = 20;
    t.color = {1, 0, 0, 1};
    t.alignment = TextAnchor::MiddleCenter;
    s.list.Add(t);
    const PixelBuffer& out = s.Render();
    int ink = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 100; ++x) {
            const Pixel p = At(out, x, y);
            // Untouched pixels are skipped. Partly covered edge pixels are checked too, and there
            // red equals alpha only because colours are premultiplied.
            if (p[3] == 0) continue;
            ++ink;
            EXPECT_EQ(p[1], 0);
            EXPECT_EQ(p[0], p[3]);  // premultiplied red
            EXPECT_TRUE(x >= 10 && x < 90 && y >= 5 && y < 35) << x << "," << y;
        }
    // A blank picture would pass every check in the loop, so enough ink has to be found as well.
    EXPECT_GT(ink, 100);
}

}  // namespace
}  // namespace pulsereel::test
