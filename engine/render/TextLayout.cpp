/*
 * Turns a text into positioned glyph pictures in three stages. Shape decodes it, picks a font for
 * each code point and cuts the paragraphs into runs that HarfBuzz shapes, once and in ems, so its
 * result serves whatever pixel size is tried later. Choose then tests sizes against that one
 * Shaped value, breaking lines again for each wrapped trial. LayoutText walks the chosen lines,
 * puts their runs in visual order and multiplies ems by the size to place the glyphs.
 * TextLayoutCache keeps finished layouts under a byte key. Runs, clusters and lines all refer to
 * code point positions in the decoded text, not to bytes.
 */
#include "engine/render/TextLayout.h"

#include <fribidi.h>
#include <hb.h>

#include <algorithm>
#include <cmath>

#include "engine/render/FontFallback.h"

namespace pulsereel {

// The limit counts code points produced, not bytes read. A bad lead byte or a failed sequence uses
// up one byte only, so decoding picks up again at the very next byte: E2 82 at the end of the text
// gives two U+FFFD, one for each byte.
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
            // C0 and C1 are left out of the range because they could only start overlong forms;
            // that is why the later check has no case for two-byte sequences.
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
        // The last byte needed must lie inside the text, and the loop relies on this for its
        // reads. For E2 82 AC the value grows from 0x2 to 0x82 to 0x20AC, the euro sign.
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

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u3000'; }

// Characters between which a line may break without a space: CJK scripts and emoji.
bool BreaksFreely(char32_t c) {
    // These blocks hold punctuation and small kana as well as ideographs, so BreakBefore uses the
    // two NoBreak functions to take back some of the breaks allowed here.
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF) || (c >= 0x1F000 && c <= 0x1FAFF);
}

// Japanese and Chinese punctuation and small kana never start a line; opening brackets never end one.
bool NoBreakBefore(char32_t c) {
    static constexpr std::u32string_view kClosing = U"、。，．：；？！）」』】〕〉》ー々ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮ〜…!),.:;?]}";
    return kClosing.find(c) != std::u32string_view::npos;
}
bool NoBreakAfter(char32_t c) {
    static constexpr std::u32string_view kOpening = U"「『（【〔〈《([{";
    return kOpening.find(c) != std::u32string_view::npos;
}

// Characters that belong with the one before them and so take its font: marks,
// joiners, variation selectors, emoji skin tones and tags.
bool Attaches(char32_t c) {
    const hb_unicode_general_category_t cat = hb_unicode_general_category(hb_unicode_funcs_get_default(), c);
    // Joiners such as U+200D fall under FORMAT. Skin tones are symbols by category, not marks, so
    // they need their own range.
    return cat == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK || cat == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK ||
           cat == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK || cat == HB_UNICODE_GENERAL_CATEGORY_FORMAT ||
           (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0x1F3FB && c <= 0x1F3FF) || (c >= 0xE0020 && c <= 0xE007F);
}

hb_script_t ScriptOf(char32_t c) { return hb_unicode_script(hb_unicode_funcs_get_default(), c); }
bool IsRealScript(hb_script_t s) {
    return s != HB_SCRIPT_COMMON && s != HB_SCRIPT_INHERITED && s != HB_SCRIPT_UNKNOWN;
}

// The cluster counts from the start of the whole text, not of the paragraph, so that LayoutText
// can compare it with a line's bounds. Advance and offsets are multiplied by the base pixel size
// only; applying the scale again would count it twice.
struct ShapedGlyph {
    Font* font;
    std::uint32_t index;
    std::size_t cluster;  // code point it starts at
    float advance, dx, dy;  // in ems of the base size (span scale included)
    std::uint32_t span;
    float scale;  // the span's size scale
};

// One run of shaped glyphs: same font, direction, script and span; glyphs in visual order.
struct Run {
    std::size_t begin, end;  // code points
    // An odd level reads right to left, an even one left to right.
    int level;
    std::vector<ShapedGlyph> glyphs;
};

// A line stores no glyphs, since a run may cross several lines; LayoutText finds a line's glyphs
// by testing their clusters against begin and end.
struct Line {
    std::size_t begin = 0, end = 0;  // code points, trailing spaces excluded
    float width = 0.0f;              // ems of the base size
    FontMetrics metrics;             // the tallest of its letters' fonts, ems of the base size
    bool splitsWord = false;         // ends inside a run of letters between spaces
};

// The text shaped once, at no particular size: everything in ems of the base size.
struct Shaped {
    std::u32string cps;
    // A code point inside a cluster keeps advance 0 and clusterStart false, so widths can be
    // summed over a range of code points. In a ligature of two letters the first carries the whole
    // width.
    std::vector<float> advance;       // per code point, its cluster's advance
    std::vector<bool> clusterStart;   // a line may break before it
    std::vector<float> scale;         // per code point, its span's size scale
    std::vector<FontMetrics> metrics; // per code point, its font's at its size, ems of the base size
    std::vector<std::pair<std::size_t, std::size_t>> paragraphs;
    std::vector<Run> runs;            // logical order
};

// A font's metrics for an em of one pixel, read once at a size large enough to be exact.
FontMetrics EmMetrics(Font& font) {
    constexpr int kMetricsSize = 100;
    const FontMetrics m = font.Metrics(kMetricsSize);
    return {m.ascender / kMetricsSize, m.descender / kMetricsSize, m.lineHeight / kMetricsSize};
}

// The order of the tests matters. Attached characters come first so that a letter and its marks
// share a font, since a change of font starts a new run and shaping cannot place a mark on a
// letter in another run. When no fallback is found the primary font is used, so there is a font
// for every code point.
Font& FontFor(Font& primary, const std::u32string& cps, std::size_t i, Font* previous) {
    const char32_t c = cps[i];
    if (c == U'\n' || c < 0x20) return primary;
    if (previous && Attaches(c)) return *previous;
    // A variation selector 16 asks for the emoji picture even where the font has a plain glyph (❤️).
    if (i + 1 < cps.size() && cps[i + 1] == 0xFE0F)
        if (Font* emoji = FallbackFont(c, true)) return *emoji;
    // Spaces too keep the text's own width (an emoji font's space is an emoji wide).
    if (primary.HasCodePoint(c)) return primary;
    // Reached only when the primary font lacks this space; staying with the previous font avoids
    // splitting the run.
    if (previous && IsSpace(c) && previous->HasCodePoint(c)) return *previous;
    Font* fallback = FallbackFont(c);
    return fallback ? *fallback : primary;
}

// Shapes the run's code points with one font, direction and script, and appends the glyphs to the
// run. The caller must pass a run that is uniform in all of these. The buffer is shared between
// calls to save allocations, so its properties are set again after each clearing.
void ShapeRun(const Shaped& text, std::size_t paragraphBegin, std::size_t paragraphEnd, Run& run, Font& font,
              hb_script_t script, std::uint32_t span, float scale, hb_buffer_t* buffer) {
    hb_buffer_clear_contents(buffer);
    // The whole paragraph is handed over with the run marked as a part of it, so that HarfBuzz
    // sees the neighbouring letters. Without them an Arabic letter at a run's edge, say where a
    // span changes, would take its unjoined form.
    hb_buffer_add_utf32(buffer, reinterpret_cast<const std::uint32_t*>(text.cps.data() + paragraphBegin),
                        static_cast<int>(paragraphEnd - paragraphBegin), static_cast<unsigned>(run.begin - paragraphBegin),
                        static_cast<int>(run.end - run.begin));
    hb_buffer_set_direction(buffer, run.level % 2 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, script);
    hb_buffer_set_language(buffer, hb_language_get_default());
    hb_shape(font.ShapingFont(), buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
    // Font units become ems of the base size: an advance of 500 in a font of 1000 units per em, at
    // span scale 2, gives 1.0.
    const float em = scale / static_cast<float>(font.unitsPerEm());
    for (unsigned g = 0; g < count; ++g)
        run.glyphs.push_back({&font, info[g].codepoint, paragraphBegin + info[g].cluster,
                              static_cast<float>(pos[g].x_advance) * em, static_cast<float>(pos[g].x_offset) * em,
                              static_cast<float>(pos[g].y_offset) * em, span, scale});
}

// Builds all that later steps need without a pixel size. Fonts, spans and levels are settled per
// code point first, because runs are cut wherever one of them or the script changes.
Shaped Shape(Font& primary, const TextLayoutRequest& request) {
    Shaped t;
    t.cps = DecodeUtf8(request.text);
    const std::size_t n = t.cps.size();
    t.advance.assign(n, 0.0f);
    t.clusterStart.assign(n, false);
    t.scale.assign(n, 1.0f);
    std::vector<std::uint32_t> spanOf(n, 0);
    // Where spans overlap, the later one wins. Code points outside the spans keep index 0 and
    // scale 1.
    for (std::size_t s = 0; s < request.spans.size(); ++s)
        for (std::size_t i = request.spans[s].begin; i < std::min(request.spans[s].end, n); ++i)
            spanOf[i] = static_cast<std::uint32_t>(s), t.scale[i] = request.spans[s].sizeScale;

    std::vector<Font*> fontOf(n);
    // Runs left to right because each choice may depend on the font picked for the code point
    // before.
    for (std::size_t i = 0; i < n; ++i) fontOf[i] = &FontFor(primary, t.cps, i, i ? fontOf[i - 1] : nullptr);
    std::unordered_map<Font*, FontMetrics> perFont;
    t.metrics.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        auto [it, added] = perFont.try_emplace(fontOf[i]);
        if (added) it->second = EmMetrics(*fontOf[i]);
        t.metrics[i] = {it->second.ascender * t.scale[i], it->second.descender * t.scale[i],
                        it->second.lineHeight * t.scale[i]};
    }

    hb_buffer_t* buffer = hb_buffer_create();
    std::vector<FriBidiCharType> types(n);
    std::vector<FriBidiBracketType> brackets(n);
    std::vector<FriBidiLevel> levels(n);
    std::size_t start = 0;
    // The extra step at n closes the last paragraph, so an empty text still has one paragraph and
    // "a" followed by a newline has two, the second empty. The newline itself belongs to no
    // paragraph and is never shaped.
    for (std::size_t i = 0; i <= n; ++i) {
        if (i < n && t.cps[i] != U'\n') continue;
        const std::size_t end = i;
        t.paragraphs.push_back({start, end});
        if (end > start) {
            const auto* str = reinterpret_cast<const FriBidiChar*>(t.cps.data() + start);
            const auto len = static_cast<FriBidiStrIndex>(end - start);
            fribidi_get_bidi_types(str, len, types.data() + start);
            fribidi_get_bracket_types(str, len, types.data() + start, brackets.data() + start);
            // A neutral start lets FriBidi take the paragraph's direction from its first strong
            // character. A result of 0 means failure, and the paragraph is then treated as left to
            // right throughout.
            FriBidiParType direction = FRIBIDI_PAR_ON;
            if (fribidi_get_par_embedding_levels_ex(types.data() + start, brackets.data() + start, len, &direction,
                                                    levels.data() + start) == 0)
                std::fill(levels.begin() + static_cast<std::ptrdiff_t>(start), levels.begin() + static_cast<std::ptrdiff_t>(end), 0);

            // Scripts: common characters (spaces, digits, punctuation) go with their neighbours.
            std::vector<hb_script_t> scripts(end - start);
            hb_script_t current = HB_SCRIPT_COMMON;
            // Starting from the first real script gives leading digits and punctuation a script
            // too: in "1. " followed by Hebrew, the first three characters are shaped as Hebrew. A
            // paragraph without a real script stays common.
            for (std::size_t k = start; k < end; ++k)
                if (IsRealScript(ScriptOf(t.cps[k]))) { current = ScriptOf(t.cps[k]); break; }
            for (std::size_t k = start; k < end; ++k) {
                const hb_script_t s = ScriptOf(t.cps[k]);
                if (IsRealScript(s)) current = s;
                scripts[k - start] = current;
            }
            std::size_t runStart = start;
            // k goes one past the last code point so that the final run is closed by the same code
            // as the others.
            for (std::size_t k = start + 1; k <= end; ++k) {
                if (k < end && levels[k] == levels[runStart] && fontOf[k] == fontOf[runStart] &&
                    spanOf[k] == spanOf[runStart] && scripts[k - start] == scripts[runStart - start])
                    continue;
                Run run{runStart, k, levels[runStart], {}};
                ShapeRun(t, start, end, run, *fontOf[runStart], scripts[runStart - start], spanOf[runStart],
                         t.scale[runStart], buffer);
                for (const ShapedGlyph& g : run.glyphs) {
                    if (g.cluster >= n) continue;
                    // Several glyphs may share a cluster, such as a letter and its mark, so their
                    // advances add up.
                    t.advance[g.cluster] += g.advance;
                    t.clusterStart[g.cluster] = true;
                }
                t.runs.push_back(std::move(run));
                runStart = k;
            }
        }
        start = end + 1;
    }
    hb_buffer_destroy(buffer);
    return t;
}

// Needs i to be at least 1. A break falls after the last of several spaces, so spaces stay with
// the word before them. Without a space, one freely breaking neighbour is enough: a line may break
// between a Chinese character and a Latin letter.
bool BreakBefore(const std::u32string& cps, std::size_t i) {
    const char32_t before = cps[i - 1], c = cps[i];
    if (IsSpace(before)) return !IsSpace(c);
    if (IsSpace(c)) return false;
    return (BreaksFreely(before) || BreaksFreely(c)) && !NoBreakBefore(c) && !NoBreakAfter(before);
}

// Greedy lines of every paragraph within `maxWidth` ems (none or 0: one line a paragraph).
std::vector<Line> BreakLines(const Shaped& t, float maxWidth, bool wrap, const FontMetrics& plain) {
    std::vector<Line> lines;
    auto emit = [&](std::size_t from, std::size_t to) {
        // Decided before the trailing spaces are trimmed, which would hide them. Reading to - 1 is
        // possible because position 0 is reached only by an empty paragraph, which the first two
        // tests already catch.
        const bool atSpace = to >= t.cps.size() || t.cps[to] == U'\n' || IsSpace(t.cps[to]) || IsSpace(t.cps[to - 1]);
        while (to > from && IsSpace(t.cps[to - 1])) --to;
        // A blank line has no letters to measure, so it takes the plain font's metrics and keeps
        // its height.
        Line line{from, to, 0.0f, from < to ? FontMetrics{} : plain, !atSpace};
        for (std::size_t k = from; k < to; ++k) {
            line.width += t.advance[k];
            line.metrics.ascender = std::max(line.metrics.ascender, t.metrics[k].ascender);
            line.metrics.descender = std::max(line.metrics.descender, t.metrics[k].descender);
            line.metrics.lineHeight = std::max(line.metrics.lineHeight, t.metrics[k].lineHeight);
        }
        lines.push_back(line);
    };
    for (const auto& [begin, end] : t.paragraphs) {
        if (!wrap || maxWidth <= 0.0f) {
            emit(begin, end);
            continue;
        }
        const std::size_t linesBefore = lines.size();
        std::size_t lineStart = begin, lastBreak = begin;
        float width = 0.0f;
        std::size_t i = begin;
        while (i < end) {
            if (i > lineStart && t.clusterStart[i] && BreakBefore(t.cps, i)) lastBreak = i;
            // A space never starts a new line, since it is trimmed if it ends one. The first code
            // point of a line is accepted even when too wide, so each line takes at least one and
            // the loop moves on. With a width of 5 and letters of 1 em, "aaa bbb" overflows at the
            // second b and is cut at the first.
            if (!IsSpace(t.cps[i]) && i > lineStart && width + t.advance[i] > maxWidth) {
                // With no break opportunity on this line the word is cut where it overflows.
                std::size_t cut = lastBreak > lineStart ? lastBreak : i;
                while (cut > lineStart + 1 && !t.clusterStart[cut]) --cut;  // never inside a cluster
                emit(lineStart, cut);
                lineStart = cut;
                while (lineStart < end && IsSpace(t.cps[lineStart])) ++lineStart;
                // Measuring starts again at the new line, so code points between the cut and the
                // overflow are counted a second time.
                i = lastBreak = lineStart;
                width = 0.0f;
                continue;
            }
            width += t.advance[i];
            ++i;
        }
        // The second test gives an empty paragraph its one blank line.
        if (lineStart < end || lines.size() == linesBefore) emit(lineStart, end);
    }
    return lines;
}

struct Fit {
    int pixelSize;
    std::vector<Line> lines;
};

// From the first line's top to the last line's bottom, pixels.
float BlockHeight(const std::vector<Line>& lines, float size, float spacing) {
    if (lines.empty()) return 0.0f;
    float h = lines.front().metrics.ascender + lines.back().metrics.descender;
    for (std::size_t k = 1; k < lines.size(); ++k) h += lines[k].metrics.lineHeight * spacing;
    return h * size;
}

float WidestLine(const std::vector<Line>& lines) {
    float w = 0.0f;
    for (const Line& line : lines) w = std::max(w, line.width);
    return w;
}

// Without best fit the requested size is used as it is, even if the text overflows. With it, the
// order is: full size on the text's own lines, slightly smaller on those lines, then wrapped.
Fit Choose(const Shaped& t, const TextLayoutRequest& r, const FontMetrics& plain) {
    const int size = std::clamp(r.pixelSize, Font::kMinPixelSize, Font::kMaxPixelSize);
    // The box width is turned into ems: 300 pixels at size 20 are 15 ems.
    auto layout = [&](int px, bool wrap) { return BreakLines(t, r.boxWidth / static_cast<float>(px), wrap, plain); };
    // Half a pixel is allowed on both sides so that float rounding does not reject a size that
    // fits exactly.
    auto fits = [&](const std::vector<Line>& lines, int px) {
        return WidestLine(lines) * static_cast<float>(px) <= r.boxWidth + 0.5f &&
               BlockHeight(lines, static_cast<float>(px), r.lineSpacing) <= r.boxHeight + 0.5f;
    };
    if (!r.bestFit) return {size, layout(size, r.wrap)};

    // First shrink a little on the text's own lines (a short title stays on one),
    // and only then wrap.
    const std::vector<Line> kept = BreakLines(t, 0.0f, false, plain);
    if (fits(kept, size)) return {size, kept};
    const float widest = WidestLine(kept);
    const int floor = std::clamp(r.minPixelSize, Font::kMinPixelSize, size);
    // The width alone gives this size, as line widths grow in proportion to it. For size 40, a box
    // of 320 and a widest line of 10 ems it is 32, at least three quarters of 40 (30), so the
    // lines are kept if their height fits. At 12 ems it is 26, and the text wraps instead.
    const int shrunk = widest > 0.0f ? std::clamp(static_cast<int>(std::floor(r.boxWidth / widest)), floor, size) : size;
    if (shrunk >= size * 3 / 4 && fits(kept, shrunk)) return {shrunk, kept};
    if (!r.wrap) return {shrunk, kept};
    // The largest size that fits, first breaking lines only at spaces (a little
    // smaller keeps words whole, even Japanese between its spaces), then anywhere.
    auto largest = [&](int smallest, bool wholeWords) {
        int lo = smallest, hi = size;
        while (lo < hi) {
            // Rounding up makes lo = mid progress: with 10 and 11 left, 11 is tried, whereas
            // rounding down would try 10 for ever. The smallest size is returned without being
            // tested, so callers must check it themselves.
            const int mid = (lo + hi + 1) / 2;
            const std::vector<Line> candidate = layout(mid, true);
            const bool whole = std::none_of(candidate.begin(), candidate.end(), [](const Line& l) { return l.splitsWord; });
            if (fits(candidate, mid) && (whole || !wholeWords)) lo = mid;
            else hi = mid - 1;
        }
        return lo;
    };
    const int anywhere = largest(floor, false);
    // Whole words may cost up to a fifth of the size: when breaking anywhere reaches 30, sizes
    // from 24 upwards are searched. If words still split at 24, the larger size with split words
    // is taken.
    const int whole = largest(std::max(floor, anywhere * 4 / 5), true);
    std::vector<Line> wholeLines = layout(whole, true);
    const bool wholeFits = fits(wholeLines, whole) &&
                           std::none_of(wholeLines.begin(), wholeLines.end(), [](const Line& l) { return l.splitsWord; });
    const int lo = wholeFits ? whole : anywhere;
    std::vector<Line> lines = layout(lo, true);
    // Still too tall at the smallest size: the lines below the box are left out.
    while (lines.size() > 1 && BlockHeight(lines, static_cast<float>(lo), r.lineSpacing) > r.boxHeight + 0.5f)
        lines.pop_back();
    return {lo, std::move(lines)};
}

// The runs crossing [begin, end) in visual order (the bidirectional algorithm's rule L2).
std::vector<const Run*> VisualRuns(const Shaped& t, const Line& line) {
    std::vector<const Run*> runs;
    int highest = 0, lowestOdd = 1000;
    for (const Run& run : t.runs)
        if (run.end > line.begin && run.begin < line.end) {
            runs.push_back(&run);
            highest = std::max(highest, run.level);
            if (run.level % 2) lowestOdd = std::min(lowestOdd, run.level);
        }
    // From the highest level down to the lowest odd one, each stretch at or above the level is
    // reversed. Runs A to E at levels 0 1 2 1 0 become A D C B E. Glyphs within a run are already
    // in visual order. Without an odd level the loop does not start.
    for (int level = highest; level >= lowestOdd && level > 0; --level)
        for (std::size_t i = 0; i < runs.size();) {
            if (runs[i]->level < level) { ++i; continue; }
            std::size_t j = i;
            while (j < runs.size() && runs[j]->level >= level) ++j;
            std::reverse(runs.begin() + static_cast<std::ptrdiff_t>(i), runs.begin() + static_cast<std::ptrdiff_t>(j));
            i = j;
        }
    return runs;
}

}  // namespace

void LayoutText(Font& font, const TextLayoutRequest& request, std::vector<PlacedGlyph>& out) {
    font.TrimCache();
    const Shaped shaped = Shape(font, request);
    const Fit fit = Choose(shaped, request, EmMetrics(font));
    const auto size = static_cast<float>(fit.pixelSize);

    const float blockHeight = BlockHeight(fit.lines, size, request.lineSpacing);
    const int anchor = static_cast<int>(request.alignment);
    // The anchor counts row by row in threes: 5 gives column 2 and row 1, right-aligned and
    // centred vertically.
    const int column = anchor % 3, row = anchor / 3;
    float top = 0.0f;
    if (row == 1) top = (request.boxHeight - blockHeight) * 0.5f;
    if (row == 2) top = request.boxHeight - blockHeight;

    std::vector<Font*> trimmed{&font};
    float baseline = top;
    for (std::size_t n = 0; n < fit.lines.size(); ++n) {
        const Line& line = fit.lines[n];
        // The first baseline lies one ascender below the block's top; later ones move down by
        // their own line's height, so a line with larger letters gets more room.
        baseline += (n == 0 ? line.metrics.ascender : line.metrics.lineHeight * request.lineSpacing) * size;
        const float width = line.width * size;
        float pen = 0.0f;
        if (column == 1) pen = (request.boxWidth - width) * 0.5f;
        if (column == 2) pen = request.boxWidth - width;
        for (const Run* run : VisualRuns(shaped, line)) {
            for (const ShapedGlyph& g : run->glyphs) {
                // Skips glyphs of the run that lie on other lines, and the spaces trimmed from
                // this one.
                if (g.cluster < line.begin || g.cluster >= line.end) continue;
                // A fallback font is trimmed once per layout, before its first glyph is fetched
                // here, just as the main font was at the start.
                if (std::find(trimmed.begin(), trimmed.end(), g.font) == trimmed.end()) {
                    g.font->TrimCache();
                    trimmed.push_back(g.font);
                }
                // Only the bitmap size is rounded. Size 31 at scale 0.5 draws 16-pixel glyphs, but
                // the pen still moves by the exact 15.5 so that the line keeps its measured width.
                const int px = std::clamp(static_cast<int>(std::lround(size * g.scale)), Font::kMinPixelSize, Font::kMaxPixelSize);
                const Glyph& glyph = g.font->GlyphByIndex(g.index, px, request.halos);
                if (glyph.bitmap)
                    out.push_back({glyph, pen + g.dx * size + static_cast<float>(glyph.left),
                                   baseline - g.dy * size - static_cast<float>(glyph.top), g.span});
                // Blank glyphs such as spaces move the pen too, though nothing is placed for them.
                pen += g.advance * size;
            }
        }
    }
}

// The returned reference stays valid while other layouts are added, but a later call that finds
// the cache full clears it, so callers must not hold on to it across calls.
const std::vector<PlacedGlyph>& TextLayoutCache::Get(Font& font, const TextLayoutRequest& r) {
    // Everything that changes the layout, as bytes: the text, the font, the box and the spans' sizes.
    key_.clear();
    // Fields are appended one by one rather than as a whole struct, whose padding bytes could make
    // equal requests differ.
    auto put = [&](const auto& value) { key_.append(reinterpret_cast<const char*>(&value), sizeof value); };
    const Font* fontAddress = &font;
    put(fontAddress), put(r.pixelSize), put(r.boxWidth), put(r.boxHeight), put(r.alignment), put(r.wrap);
    put(r.lineSpacing), put(r.bestFit), put(r.minPixelSize), put(r.halos);
    for (const TextSpan& s : r.spans) put(s.begin), put(s.end), put(s.sizeScale);
    key_.append(r.text);
    if (auto it = layouts_.find(key_); it != layouts_.end()) return it->second;
    if (layouts_.size() >= kMaxLayouts) layouts_.clear();
    std::vector<PlacedGlyph> glyphs;
    LayoutText(font, r, glyphs);
    ++layoutsMade_;
    return layouts_.emplace(key_, std::move(glyphs)).first->second;
}

}  // namespace pulsereel
