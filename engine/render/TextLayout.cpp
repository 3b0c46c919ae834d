#include "engine/render/TextLayout.h"

#include <cmath>

namespace pulsereel {

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(std::min(text.size(), kMaxTextCodePoints));
    std::size_t i = 0;
    while (i < text.size() && out.size() < kMaxTextCodePoints) {
        const auto c = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            cp = c;
        } else if (c >= 0xC2 && c <= 0xDF) {
            extra = 1, cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2, cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3, cp = c & 0x07;
        } else {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        bool ok = i + static_cast<std::size_t>(extra) < text.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are malformed too.
        if (ok && ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
                   (cp >= 0xD800 && cp <= 0xDFFF)))
            ok = false;
        if (!ok) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

namespace {

struct Line {
    std::size_t begin = 0, end = 0;  // code point range, trailing spaces excluded
    float width = 0.0f;
};

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t'; }

// Width of [begin, end) including kerning, pixels.
float Measure(Font& font, const std::u32string& cps, std::size_t begin, std::size_t end, int size) {
    float w = 0.0f;
    const Glyph* prev = nullptr;
    for (std::size_t i = begin; i < end; ++i) {
        const Glyph& g = font.GetGlyph(cps[i], size);
        if (prev) w += font.Kerning(*prev, g, size);
        w += g.advance;
        prev = &g;
    }
    return w;
}

// Greedy breaking in one pass: a line ends at the last space before the glyph
// that overflows it, or before that glyph when the line is one word too wide.
void BreakParagraph(Font& font, const std::u32string& cps, std::size_t begin, std::size_t end, int size,
                    float maxWidth, bool wrap, std::vector<Line>& lines) {
    auto emit = [&](std::size_t from, std::size_t to) {
        while (to > from && IsSpace(cps[to - 1])) --to;
        lines.push_back({from, to, Measure(font, cps, from, to, size)});
    };
    if (!wrap || maxWidth <= 0.0f) {
        emit(begin, end);
        return;
    }
    const std::size_t linesBefore = lines.size();
    std::size_t lineStart = begin, lastSpace = end;
    float width = 0.0f;
    const Glyph* prev = nullptr;
    std::size_t i = begin;
    while (i < end) {
        const Glyph& g = font.GetGlyph(cps[i], size);
        const float advance = (prev ? font.Kerning(*prev, g, size) : 0.0f) + g.advance;
        if (IsSpace(cps[i])) {
            lastSpace = i;
        } else if (width + advance > maxWidth && i > lineStart) {
            const std::size_t cut = lastSpace != end && lastSpace > lineStart ? lastSpace : i;
            emit(lineStart, cut);
            lineStart = cut;
            while (lineStart < end && IsSpace(cps[lineStart])) ++lineStart;
            i = lineStart;
            width = 0.0f;
            prev = nullptr;
            lastSpace = end;
            continue;
        }
        width += advance;
        prev = &g;
        ++i;
    }
    if (lineStart < end || lines.size() == linesBefore) emit(lineStart, end);
}

}  // namespace

void LayoutText(Font& font, const TextLayoutRequest& request, std::vector<PlacedGlyph>& out) {
    const std::u32string cps = DecodeUtf8(request.text);
    const int size = std::clamp(request.pixelSize, Font::kMinPixelSize, Font::kMaxPixelSize);
    font.TrimCache();

    std::vector<Line> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= cps.size(); ++i) {
        if (i == cps.size() || cps[i] == U'\n') {
            BreakParagraph(font, cps, start, i, size, request.boxWidth, request.wrap, lines);
            start = i + 1;
        }
    }

    const FontMetrics m = font.Metrics(size);
    const float lineHeight = m.lineHeight * request.lineSpacing;
    const float blockHeight = m.ascender + m.descender + lineHeight * static_cast<float>(lines.size() - 1);
    const int anchor = static_cast<int>(request.alignment);
    const int column = anchor % 3, row = anchor / 3;
    float top = 0.0f;
    if (row == 1) top = (request.boxHeight - blockHeight) * 0.5f;
    if (row == 2) top = request.boxHeight - blockHeight;

    for (std::size_t n = 0; n < lines.size(); ++n) {
        const Line& line = lines[n];
        float pen = 0.0f;
        if (column == 1) pen = (request.boxWidth - line.width) * 0.5f;
        if (column == 2) pen = request.boxWidth - line.width;
        const float baseline = top + m.ascender + lineHeight * static_cast<float>(n);
        const Glyph* prev = nullptr;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const Glyph& g = font.GetGlyph(cps[i], size);
            if (prev) pen += font.Kerning(*prev, g, size);
            if (g.bitmap) out.push_back({&g, pen + static_cast<float>(g.left), baseline - static_cast<float>(g.top)});
            pen += g.advance;
            prev = &g;
        }
    }
}

}  // namespace pulsereel
