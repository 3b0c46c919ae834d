#include "engine/ui/RichText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/render/TextLayout.h"

namespace pulsereel {
namespace {

/// Longest tag looked for: the longest real one ("color=#rrggbbaa" and quotes) fits;
/// a '<' without a '>' this close is plain text (and long texts stay linear).
constexpr std::size_t kMaxTagLength = 24;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ParseColor(std::string_view v, Color& out) {
    static constexpr std::pair<std::string_view, Color> kNames[] = {
        {"white", {1, 1, 1, 1}}, {"black", {0, 0, 0, 1}}, {"red", {1, 0, 0, 1}},     {"green", {0, 1, 0, 1}},
        {"blue", {0, 0, 1, 1}},  {"yellow", {1, 1, 0, 1}}, {"orange", {1, 0.5f, 0, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}}};
    for (const auto& [name, color] : kNames)
        if (v == name) return out = color, true;
    if (v.size() != 7 && v.size() != 9) return false;
    if (v[0] != '#') return false;
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 1, k = 0; i < v.size(); i += 2, ++k) {
        const int hi = HexDigit(v[i]), lo = HexDigit(v[i + 1]);
        if (hi < 0 || lo < 0) return false;
        channels[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

bool ParseSize(std::string_view v, float& out) {
    float size = 0;
    const auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), size);
    if (error != std::errc() || end != v.data() + v.size() || !(size > 0.0f) || size > kMaxRichTextSize) return false;
    out = size;
    return true;
}

struct Style {
    bool bold = false, italic = false;
    Color color;
    float size;
};

/// Applies one tag (the text between < and >); false leaves it to be shown as written.
bool ApplyTag(std::string_view tag, std::vector<Style>& stack) {
    Style top = stack.back();
    const bool room = stack.size() < static_cast<std::size_t>(kMaxRichTextDepth);
    if (tag == "b" || tag == "i") {
        if (!room) return false;
        (tag == "b" ? top.bold : top.italic) = true;
        stack.push_back(top);
        return true;
    }
    if (tag.starts_with("color=") || tag.starts_with("size=")) {
        const bool isColor = tag.starts_with("color=");
        std::string_view value = tag.substr(isColor ? 6 : 5);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        if (!room || !(isColor ? ParseColor(value, top.color) : ParseSize(value, top.size))) return false;
        stack.push_back(top);
        return true;
    }
    if (tag == "/b" || tag == "/i" || tag == "/color" || tag == "/size") {
        if (stack.size() <= 1) return false;
        stack.pop_back();
        return true;
    }
    return false;
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor, float baseSize) {
    text = text.substr(0, kMaxRichTextBytes);
    std::vector<TextRun> runs;
    std::vector<Style> stack{{false, false, baseColor, baseSize}};
    std::string pending;
    auto flush = [&] {
        if (pending.empty()) return;
        const Style& s = stack.back();
        runs.push_back({std::move(pending), s.bold, s.italic, s.color, s.size});
        pending.clear();
    };
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const std::size_t close = text.substr(i + 1, kMaxTagLength).find('>');
            if (close != std::string_view::npos) {
                const std::string_view tag = text.substr(i + 1, close);
                std::vector<Style> next = stack;  // at most kMaxRichTextDepth entries
                if (ApplyTag(tag, next)) {
                    flush();  // the text so far keeps the style it was written in
                    stack = std::move(next);
                    i += close + 2;
                    continue;
                }
            }
        }
        pending.push_back(text[i]);
        ++i;
    }
    flush();
    return runs;
}

namespace {

struct Piece {
    std::size_t run;
    std::string text;  // a word with its trailing spaces, or empty for a line break
    float width = 0;
    bool lineBreak = false;
};

float MeasureUtf8(Font& font, std::string_view text, int pixelSize) {
    float width = 0;
    for (char32_t c : DecodeUtf8(text)) width += font.GetGlyph(c, pixelSize).advance;
    return width;
}

}  // namespace

void RichText::AddItems(DrawList& list, std::uint32_t order) {
    if (text.empty()) return;
    const TextItem base = BaseItem(order);
    if (base.font == nullptr) return;
    Font& f = *base.font;
    f.TrimCache();
    const std::vector<TextRun> runs = ParseRichText(text, color, static_cast<float>(fontSize));

    // Words with their trailing spaces, measured at their own size.
    std::vector<Piece> pieces;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const std::string& s = runs[r].text;
        const int px = std::clamp(static_cast<int>(std::lround(runs[r].size)), Font::kMinPixelSize, Font::kMaxPixelSize);
        std::size_t start = 0;
        while (start < s.size()) {
            if (s[start] == '\n') {
                pieces.push_back({r, {}, 0, true});
                ++start;
                continue;
            }
            std::size_t end = start;
            while (end < s.size() && s[end] != ' ' && s[end] != '\n') ++end;
            while (end < s.size() && s[end] == ' ') ++end;
            std::string word = s.substr(start, end - start);
            const float width = MeasureUtf8(f, word, px) * (runs[r].size / static_cast<float>(px));
            pieces.push_back({r, std::move(word), width, false});
            start = end;
        }
    }

    // Greedy lines within the box width.
    struct Line {
        std::size_t begin, end;
        float width = 0, ascent = 0, height = 0;
    };
    const RectF box = base.rect;
    std::vector<Line> lines{{0, 0}};
    for (std::size_t p = 0; p < pieces.size(); ++p) {
        Line& line = lines.back();
        if (pieces[p].lineBreak) {
            line.end = p;
            lines.push_back({p + 1, p + 1});
            continue;
        }
        if (base.wrap && line.end > line.begin && line.width + pieces[p].width > box.Width()) lines.push_back({p, p});
        lines.back().width += pieces[p].width;
        lines.back().end = p + 1;
    }
    float total = 0;
    for (Line& line : lines) {
        for (std::size_t p = line.begin; p < line.end; ++p) {
            const float size = runs[pieces[p].run].size;
            const int px = std::clamp(static_cast<int>(std::lround(size)), Font::kMinPixelSize, Font::kMaxPixelSize);
            const FontMetrics m = f.Metrics(px);
            const float k = size / static_cast<float>(px);
            line.ascent = std::max(line.ascent, m.ascender * k);
            line.height = std::max(line.height, m.lineHeight * k * lineSpacing);
        }
        if (line.height == 0) line.height = f.Metrics(std::max(1, fontSize)).lineHeight * lineSpacing;
        total += line.height;
    }

    const int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    float top = row == 0 ? box.yMax : row == 1 ? (box.yMax + box.yMin + total) * 0.5f : box.yMin + total;
    for (const Line& line : lines) {
        const float baseline = top - line.ascent;
        float x = column == 0 ? box.xMin : column == 1 ? (box.xMin + box.xMax - line.width) * 0.5f : box.xMax - line.width;
        for (std::size_t p = line.begin; p < line.end; ++p) {
            const TextRun& run = runs[pieces[p].run];
            if (pieces[p].text.find_first_not_of(' ') == std::string::npos) {  // spaces only take room
                x += pieces[p].width;
                continue;
            }
            const int px = std::clamp(static_cast<int>(std::lround(run.size)), Font::kMinPixelSize, Font::kMaxPixelSize);
            const float ascent = f.Metrics(px).ascender * (run.size / static_cast<float>(px));
            TextItem item = base;
            item.text = pieces[p].text;
            item.fontSize = run.size;
            item.color = run.color;
            item.alignment = TextAnchor::UpperLeft;
            item.wrap = false;
            // A box whose top sits one ascent above the shared baseline, wide enough for the word.
            item.rect = {x, baseline + ascent - run.size * 4.0f, x + pieces[p].width + run.size * 2.0f, baseline + ascent};
            if (run.italic) item.transform = base.transform * Affine2D{1, 0.2f, -0.2f * baseline, 0, 1, 0};
            list.Add(item);
            if (run.bold) {
                item.transform = item.transform * Affine2D::Translate(std::max(1.0f, run.size / 24.0f), 0);
                list.Add(std::move(item));
            }
            x += pieces[p].width;
        }
        top -= line.height;
    }
}

}  // namespace pulsereel
