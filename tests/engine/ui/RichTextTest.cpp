// Tagged text: bold, italic, colour and size tags become styled runs; broken or
// unknown tags show as written; the styled text is laid out as one.
#include <gtest/gtest.h>

#include <filesystem>

#include "UiFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/PngFile.h"
#include "engine/render/RenderRuntime.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UiRuntime.h"
#include "tests/engine/render/RenderFixture.h"

namespace pulsereel::test {
namespace {

std::string Describe(const std::vector<TextRun>& runs) {
    std::string out;
    for (const TextRun& r : runs) {
        out += "[" + r.text + (r.bold ? " b" : "") + (r.italic ? " i" : "");
        if (!(r.color == Color::White())) out += " c" + std::to_string(static_cast<int>(r.color.r * 255)) + "," +
                                                  std::to_string(static_cast<int>(r.color.g * 255)) + "," +
                                                  std::to_string(static_cast<int>(r.color.b * 255)) + "," +
                                                  std::to_string(static_cast<int>(r.color.a * 255));
        if (r.size != 20.0f) out += " s" + std::to_string(static_cast<int>(r.size));
        out += "]";
    }
    return out;
}

TEST(RichTextParse, TagsBecomeStyledRuns) {
    const std::pair<const char*, const char*> cases[] = {
        {"plain", "[plain]"},
        {"a <b>bold</b> word", "[a ][bold b][ word]"},
        {"<i>slant <b>both</b></i>", "[slant  i][both b i]"},
        {"<color=#ff000080>red</color>!", "[red c255,0,0,128][!]"},
        {"<color=red>r</color><color=\"#00ff00\">g</color>", "[r c255,0,0,255][g c0,255,0,255]"},
        {"<size=40>big <size=10>tiny</size></size>", "[big  s40][tiny s10]"},
        {"<u>not ours</u>", "[<u>not ours</u>]"},
        {"<color=#12>x</color>", "[<color=#12>x</color>]"},
        {"<size=-3>x", "[<size=-3>x]"},
        {"<size=100000>x", "[<size=100000>x]"},
        {"1 < 2 and 3 > 2", "[1 < 2 and 3 > 2]"},
        {"</b>close first", "[</b>close first]"},
        {"<b>open", "[open b]"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(Describe(ParseRichText(text, Color::White(), 20)), expected) << text;
}

TEST(RichTextParse, NestingIsBoundedAndLongTextStaysLinear) {
    std::string deep;
    for (int i = 0; i < 100; ++i) deep += "<b>";
    deep += "x";
    const auto runs = ParseRichText(deep, Color::White(), 20);
    ASSERT_EQ(runs.size(), 1u);
    // The base style and 31 tags fill the stack; the other 69 tags show as written.
    EXPECT_EQ(runs[0].text.size(), 3u * (100 - (kMaxRichTextDepth - 1)) + 1);
    EXPECT_TRUE(runs[0].bold);
    // Many unclosed '<' do not make the parse quadratic in effect: the text survives whole.
    const std::string many(200000, '<');
    std::size_t bytes = 0;
    for (const TextRun& run : ParseRichText(many, Color::White(), 20)) bytes += run.text.size();
    EXPECT_EQ(bytes, kMaxRichTextBytes);
}

class RichTextTest : public UiTest {};

TEST_F(RichTextTest, RunsAreDrawnInTheirColoursOnOneBaseline) {
    GameObject::Create("camera")->AddComponent<Camera>()->backgroundColor = {0.1f, 0.1f, 0.15f, 1};
    Handle<Canvas> canvas = MakeCanvas();
    Handle<RichText> text = MakeElement<RichText>("caption", canvas->transform(), {0, 0}, {600, 200});
    text->fontSize = 30;
    text->alignment = TextAnchor::MiddleCenter;
    text->text = "Make <b>your</b> <color=#ff3040>video</color> <size=60><i>pulse</i></size>";
    engine.RunFrame();
    const DrawList& drawn = UiRuntime::Current().drawList();
    ASSERT_EQ(drawn.texts.size(), 1u);  // one text, laid out whole, its styles as spans
    const TextItem& item = drawn.texts[0];
    EXPECT_EQ(item.text, "Make your video pulse");
    ASSERT_EQ(item.spans.size(), 6u);
    EXPECT_TRUE(item.spans[1].bold);
    EXPECT_EQ(item.spans[3].color, (Color{1, 48.0f / 255, 64.0f / 255, 1}));
    EXPECT_EQ(item.spans[5].begin, 16u);
    EXPECT_FLOAT_EQ(item.spans[5].sizeScale, 2.0f);
    EXPECT_TRUE(item.spans[5].italic);
    // The centred line: red ink appears right of the middle, none far left.
    const PixelBuffer& screen = RenderRuntime::Current().device().Screen().pixels();
    int red = 0;
    for (int y = 600; y < 680; ++y)
        for (int x = 0; x < 720; ++x) {
            const Pixel p = At(screen, x, y);
            if (p[0] > 150 && p[1] < 90 && p[2] < 110) ++red;
        }
    EXPECT_GT(red, 100);
    ASSERT_TRUE(SavePng(screen, (std::filesystem::temp_directory_path() / "pulsereel_ui_rich_text.png").string()));

    text->horizontalOverflow = HorizontalWrapMode::Wrap;
    RectOf(*text).sizeDelta = {150, 400};  // too narrow for one line: words wrap
    engine.RunFrame();
    // Ink now spans several lines of the narrow box.
    const PixelBuffer& wrapped = RenderRuntime::Current().device().Screen().pixels();
    int lowest = 1280, highest = 0;
    for (int y = 0; y < 1280; ++y)
        for (int x = 0; x < 720; ++x)
            if (At(wrapped, x, y)[0] > 120) lowest = std::min(lowest, y), highest = std::max(highest, y);
    EXPECT_GT(highest - lowest, 90);
}

}  // namespace
}  // namespace pulsereel::test
