/*
 * Splits marked-up text into runs of one style each, then joins them into a single text item with
 * a styled span per run. ParseRichText keeps a stack of styles: an opening tag pushes a changed
 * copy of the top, a closing tag pops back to the one before. A tag that cannot be applied stays
 * in the text as written, and a style left open lasts to the end.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <charconv>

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
    // Names match in lower case only, while hex digits may be either case.
    for (const auto& [name, color] : kNames)
        if (v == name) return out = color, true;
    if (v.size() != 7 && v.size() != 9) return false;
    if (v[0] != '#') return false;
    // Alpha starts at 1 for the six-digit form: "#ff8000" gives 1, about 0.502, 0 and alpha 1.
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
    // The number must use up the whole value, so "12px" is refused; writing the test as !(size >
    // 0) also refuses a NaN.
    if (error != std::errc() || end != v.data() + v.size() || !(size > 0.0f) || size > kMaxRichTextSize) return false;
    out = size;
    return true;
}

// Each entry is a complete style, so popping one restores everything at once.
struct Style {
    bool bold = false, italic = false;
    Color color;
    float size;
};

/// Applies one tag (the text between < and >); false leaves it to be shown as written.
bool ApplyTag(std::string_view tag, std::vector<Style>& stack) {
    Style top = stack.back();
    // The base style counts towards the depth limit.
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
        // The base style at the bottom is never popped, so flush always has a style to read.
        if (stack.size() <= 1) return false;
        stack.pop_back();
        return true;
    }
    return false;
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor, float baseSize) {
    // Bytes past the limit are dropped, which bounds the work for one text.
    text = text.substr(0, kMaxRichTextBytes);
    std::vector<TextRun> runs;
    std::vector<Style> stack{{false, false, baseColor, baseSize}};
    std::string pending;
    auto flush = [&] {
        if (pending.empty()) return;
        const Style& s = stack.back();
        runs.push_back({std::move(pending), s.bold, s.italic, s.color, s.size});
        // A moved-from string has unspecified contents, so it is emptied before reuse.
        pending.clear();
    };
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const std::size_t close = text.substr(i + 1, kMaxTagLength).find('>');
            if (close != std::string_view::npos) {
                const std::string_view tag = text.substr(i + 1, close);
                // Working on a copy leaves the current stack intact for the flush, which must
                // still see the old style.
                std::vector<Style> next = stack;  // at most kMaxRichTextDepth entries
                if (ApplyTag(tag, next)) {
                    flush();  // the text so far keeps the style it was written in
                    stack = std::move(next);
                    // Skips the tag with both brackets: for "<b>" close is 1, so i moves by 3.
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

void RichText::AddItems(DrawList& list, std::uint32_t order) {
    if (text.empty()) return;
    TextItem item = BaseItem(order);
    if (item.font == nullptr) return;
    // One item whose spans carry the styles, so the whole text is shaped, ordered
    // and broken into lines together.
    const auto base = static_cast<float>(std::max(1, fontSize));
    std::size_t at = 0;
    item.text.clear();
    for (const TextRun& run : ParseRichText(text, color, base)) {
        // Spans count decoded characters, not bytes: in "a<b>é</b>" the bold span is 1 to 2,
        // though é takes two bytes.
        const std::size_t length = DecodeUtf8(run.text).size();
        // Size is passed relative to the base: a run of 30 in a text of 20 gives 1.5.
        item.spans.push_back({at, at + length, run.size / base, run.bold, run.italic, run.color});
        at += length;
        item.text += run.text;
    }
    list.Add(std::move(item));
}

}  // namespace pulsereel
