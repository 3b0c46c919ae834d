/*
 * Turns the bytes of a font into pixel glyphs: FreeType draws them and HarfBuzz shapes text, both
 * reading one shared copy of the bytes. A glyph request goes through the cache in GlyphByIndex,
 * and a miss runs Render, which selects the size on the face and copies the bitmap out. Bitmaps
 * and halos share one memory budget, which is given back only by TrimCache. The face holds a
 * single current size and nothing here locks, so calls on one Font must not overlap.
 */
#include "engine/render/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ot.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace pulsereel {

struct Font::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::vector<std::uint8_t> bytes;  // FreeType and HarfBuzz read the face from here for its whole life
    hb_font_t* shaping = nullptr;
    int strikeSize = 0;  // a bitmap-only (colour emoji) face: its one pixel size; 0 for outlines

    // A face belongs to its library, so it goes first; `bytes` is a member and outlives this body.
    // The null checks serve a FromBytes that gave up halfway.
    ~Impl() {
        if (shaping) hb_font_destroy(shaping);
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

namespace {

// A font file larger than this is not a font we ship or accept (the CJK
// collections are about 20 MB).
constexpr std::size_t kMaxFontFileBytes = 64u << 20;

// FreeType's 26.6 fixed point has 64 steps to a pixel: 96 becomes 1.5.
float From26Dot6(FT_Pos v) { return static_cast<float>(v) / 64.0f; }

// The coverage of `alpha` widened by `pad` pixels and blurred over as many: behind
// a glyph it reads as a soft outline, offset a little as a soft shadow.
PixelBuffer HaloOf(const PixelBuffer& glyph, int pad) {
    // The margin is added on both sides: a 10 x 12 glyph with pad 2 gives 14 x 16.
    const int w = glyph.width + 2 * pad, h = glyph.height + 2 * pad;
    std::vector<float> a(static_cast<std::size_t>(w) * h, 0.0f), tmp(a.size());
    for (int y = 0; y < glyph.height; ++y)
        for (int x = 0; x < glyph.width; ++x)
            a[static_cast<std::size_t>(y + pad) * w + x + pad] = glyph.Row(y)[x * 4 + 3] / 255.0f;
    const int grow = std::max(1, pad / 2);
    // Separable passes: a maximum (widens the strokes), then two box blurs (soften).
    auto pass = [&](int radius, bool maximum, bool horizontal) {
        for (int line = 0; line < (horizontal ? h : w); ++line) {
            const int n = horizontal ? w : h;
            auto at = [&](int i) -> float& {
                return horizontal ? a[static_cast<std::size_t>(line) * w + i] : a[static_cast<std::size_t>(i) * w + line];
            };
            for (int i = 0; i < n; ++i) {
                float v = 0.0f;
                // The window is cut at the edges but a blur still divides by its full width, so
                // outside counts as empty: radius 2 at i = 0 sums three values and divides by 5.
                for (int k = std::max(0, i - radius); k <= std::min(n - 1, i + radius); ++k)
                    v = maximum ? std::max(v, at(k)) : v + at(k);
                tmp[i] = maximum ? v : v / static_cast<float>(2 * radius + 1);
            }
            // Written back only once the line is done, because later windows still read the old
            // values.
            for (int i = 0; i < n; ++i) at(i) = tmp[i];
        }
    };
    // One line of scratch is enough; the longer side serves rows and columns alike.
    tmp.resize(static_cast<std::size_t>(std::max(w, h)));
    // A row maximum followed by a column maximum equals one over the whole square: grow 2 covers 5
    // x 5 pixels.
    pass(grow, true, true), pass(grow, true, false);
    for (int blur = 0; blur < 2; ++blur) pass(std::max(1, pad / 2), false, true), pass(std::max(1, pad / 2), false, false);
    PixelBuffer out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The gain restores strength lost in the blurs, and the clamp keeps it in a byte: 0.6
            // becomes 0.84, stored as 214; 0.8 would pass 1 and is stored as 255.
            const auto v = static_cast<std::uint8_t>(std::lround(std::min(1.0f, a[static_cast<std::size_t>(y) * w + x] * 1.4f) * 255.0f));
            std::fill_n(out.Row(y) + x * 4, 4, v);
        }
    return out;
}

// A colour bitmap (FreeType's premultiplied BGRA) as premultiplied RGBA, reduced by
// averaging to `scale` of its size (emoji come in one large strike).
PixelBuffer ColourBitmap(const FT_Bitmap& bm, float scale) {
    const int w = std::max(1, static_cast<int>(std::lround(bm.width * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(bm.rows * scale)));
    PixelBuffer out(w, h);
    // Taken from the rounded size, not from `scale`, so the blocks span the source: 9 columns at
    // 0.3 become 3, and sx = 3 reads columns 0..2, 3..5 and 6..8.
    const float sx = static_cast<float>(bm.width) / static_cast<float>(w);
    const float sy = static_cast<float>(bm.rows) / static_cast<float>(h);
    for (int y = 0; y < h; ++y) {
        // At least one source row is read even when enlarging: with sy = 0.5, row 0 would
        // otherwise run from 0 to 0.
        const int y0 = static_cast<int>(y * sy), y1 = std::max(y0 + 1, static_cast<int>((y + 1) * sy));
        for (int x = 0; x < w; ++x) {
            const int x0 = static_cast<int>(x * sx), x1 = std::max(x0 + 1, static_cast<int>((x + 1) * sx));
            unsigned sum[4] = {0, 0, 0, 0};
            unsigned count = 0;
            for (int v = y0; v < std::min<int>(y1, bm.rows); ++v)
                for (int u = x0; u < std::min<int>(x1, bm.width); ++u, ++count) {
                    // Rows are stepped by `pitch`, which may differ from width * 4. The sums below
                    // swap blue and red.
                    const unsigned char* p = bm.buffer + static_cast<std::ptrdiff_t>(v) * bm.pitch + u * 4;
                    sum[0] += p[2], sum[1] += p[1], sum[2] += p[0], sum[3] += p[3];
                }
            for (int c = 0; c < 4; ++c) out.Row(y)[x * 4 + c] = static_cast<std::uint8_t>(count ? sum[c] / count : 0);
        }
    }
    return out;
}

}  // namespace

Font::Font(std::unique_ptr<Impl> impl, std::string name) : impl_(std::move(impl)), name_(std::move(name)) {}
Font::~Font() = default;

std::unique_ptr<Font> Font::Load(const std::string& path, int faceIndex) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Font: cannot open " + path);
        return nullptr;
    }
    in.seekg(0, std::ios::end);
    const auto size = static_cast<std::streamoff>(in.tellg());
    // A failed tellg gives -1 and is caught here too.
    if (size <= 0 || static_cast<std::size_t>(size) > kMaxFontFileBytes) {
        Log::Error("Font: " + path + " is empty or too large");
        return nullptr;
    }
    in.seekg(0);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), size);
    if (!in) {
        Log::Error("Font: cannot read " + path);
        return nullptr;
    }
    auto font = FromBytes(std::move(bytes), path, faceIndex);
    // FromBytes reports nothing itself, so the path is logged here.
    if (!font) Log::Error("Font: " + path + " is not a font FreeType reads");
    return font;
}

// Returns null on any failure; the early returns let ~Impl release whatever was already opened.
std::unique_ptr<Font> Font::FromBytes(std::vector<std::uint8_t> bytes, std::string name, int faceIndex) {
    if (bytes.empty() || bytes.size() > kMaxFontFileBytes || faceIndex < 0) return nullptr;
    auto impl = std::make_unique<Impl>();
    // Moved to its final place before any address is taken: neither library copies the data, so
    // this vector must not be changed afterwards.
    impl->bytes = std::move(bytes);
    if (FT_Init_FreeType(&impl->library) != 0) return nullptr;
    if (FT_New_Memory_Face(impl->library, impl->bytes.data(), static_cast<FT_Long>(impl->bytes.size()), faceIndex,
                           &impl->face) != 0)
        return nullptr;
    FT_Face face = impl->face;
    if (!FT_IS_SCALABLE(face)) {
        // Only colour bitmap faces (emoji) are taken without outlines.
        if (!FT_HAS_COLOR(face) || !FT_HAS_FIXED_SIZES(face) || face->num_fixed_sizes < 1) return nullptr;
        // y_ppem is 26.6 fixed point as well. The strike is selected once here, and SelectSize
        // then leaves such a face alone.
        impl->strikeSize = std::max(1, static_cast<int>(face->available_sizes[0].y_ppem / 64));
        if (FT_Select_Size(face, 0) != 0) return nullptr;
    }
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(impl->bytes.data()),
                                     static_cast<unsigned>(impl->bytes.size()), HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    hb_face_t* hbFace = hb_face_create(blob, static_cast<unsigned>(faceIndex));
    impl->shaping = hb_font_create(hbFace);
    // The shaping font holds its own reference to the face, and the face to the blob, so dropping
    // ours leaves ~Impl one thing to destroy.
    hb_face_destroy(hbFace);
    hb_blob_destroy(blob);
    return std::unique_ptr<Font>(new Font(std::move(impl), std::move(name)));
}

hb_font_t* Font::ShapingFont() const { return impl_->shaping; }
// Never below 1, so it can be used as a divisor.
int Font::unitsPerEm() const { return std::max(1, static_cast<int>(hb_face_get_upem(hb_font_get_face(impl_->shaping)))); }

void Font::SelectSize(int pixelSize) {
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    if (pixelSize == currentSize_ || impl_->strikeSize) return;
    FT_Set_Pixel_Sizes(impl_->face, 0, static_cast<FT_UInt>(pixelSize));
    currentSize_ = pixelSize;
}

// FreeType's descender is negative below the baseline and is returned positive. A strike face has
// metrics for its one size, so they are scaled: 32 wanted from a strike of 128 gives k = 0.25.
FontMetrics Font::Metrics(int pixelSize) {
    SelectSize(pixelSize);
    const FT_Size_Metrics& m = impl_->face->size->metrics;
    const float k = impl_->strikeSize ? static_cast<float>(pixelSize) / static_cast<float>(impl_->strikeSize) : 1.0f;
    return {From26Dot6(m.ascender) * k, -From26Dot6(m.descender) * k, From26Dot6(m.height) * k};
}

// Index 0 is the font's missing-glyph shape.
bool Font::HasCodePoint(char32_t codePoint) const { return FT_Get_Char_Index(impl_->face, codePoint) != 0; }

// Drops the whole cache once either limit is reached. References returned by GetGlyph and
// GlyphByIndex die with it, so call it only when none is in use. It also gives glyphs left blank
// by the budget another chance.
void Font::TrimCache() {
    if (cache_.size() < kMaxCachedGlyphs && cachedBytes_ < kMaxCachedBytes) return;
    cache_.clear();
    cachedBytes_ = 0;
}

const Glyph& Font::GetGlyph(char32_t codePoint, int pixelSize) {
    return GlyphByIndex(FT_Get_Char_Index(impl_->face, codePoint), pixelSize);
}

// Size sits in the key's upper 32 bits and the glyph index in the lower. Clamping comes first, so
// sizes beyond the limit share one entry.
const Glyph& Font::GlyphByIndex(std::uint32_t index, int pixelSize, bool withHalo) {
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    const std::uint64_t key = (static_cast<std::uint64_t>(pixelSize) << 32) | index;
    auto it = cache_.find(key);
    if (it == cache_.end()) it = cache_.emplace(key, Render(index, pixelSize)).first;
    Glyph& glyph = it->second;
    // The halo is added to a cached glyph when first asked for. Over budget it stays null and is
    // tried again at the next request, so callers must accept a glyph without one.
    if (withHalo && glyph.bitmap && !glyph.halo && !glyph.colour) {
        // A tenth of the size, at least 2: 48 gives 5, while 12 rounds to 1 and is raised to 2.
        glyph.haloPad = std::max(2, static_cast<int>(std::lround(pixelSize / 10.0f)));
        const std::size_t bytes = static_cast<std::size_t>(glyph.bitmap->width() + 2 * glyph.haloPad) *
                                  (glyph.bitmap->height() + 2 * glyph.haloPad) * 4;
        if (cachedBytes_ + bytes <= kMaxCachedBytes) {
            cachedBytes_ += bytes;
            glyph.halo = std::make_shared<const Texture>(HaloOf(glyph.bitmap->pixels(), glyph.haloPad));
        }
    }
    return glyph;
}

// A failure yields a glyph without a bitmap, which GlyphByIndex caches like any other, so it is
// not retried until the cache is cleared.
Glyph Font::Render(std::uint32_t index, int pixelSize) {
    SelectSize(pixelSize);
    FT_Face face = impl_->face;
    Glyph glyph;
    glyph.index = index;
    const bool bitmapFace = impl_->strikeSize != 0;
    const FT_Int32 flags = bitmapFace ? FT_LOAD_COLOR : FT_LOAD_TARGET_LIGHT;
    if (FT_Load_Glyph(face, index, flags) != 0) return glyph;
    if (!bitmapFace && FT_Render_Glyph(face->glyph, FT_RENDER_MODE_LIGHT) != 0) return glyph;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    const float scale = bitmapFace ? static_cast<float>(pixelSize) / static_cast<float>(impl_->strikeSize) : 1.0f;
    // Placement is filled in before the checks for an empty bitmap or a full budget, so a space,
    // or a letter left blank, still moves the pen.
    glyph.left = static_cast<int>(std::lround(slot->bitmap_left * scale));
    glyph.top = static_cast<int>(std::lround(slot->bitmap_top * scale));
    glyph.advance = From26Dot6(slot->advance.x) * scale;
    // The extra 1 per side covers ColourBitmap rounding up or raising a side to one pixel.
    const std::size_t bytes = static_cast<std::size_t>(bm.width * scale + 1) * (bm.rows * scale + 1) * 4;
    if (bm.width == 0 || bm.rows == 0) return glyph;
    if (cachedBytes_ + bytes > kMaxCachedBytes) {
        if (!warnedBudget_) Log::Warning("Font: glyph memory budget reached; some letters are left blank");
        warnedBudget_ = true;
        return glyph;
    }
    if (bm.pixel_mode == FT_PIXEL_MODE_BGRA) {
        cachedBytes_ += bytes;
        glyph.colour = true;
        glyph.bitmap = std::make_shared<const Texture>(ColourBitmap(bm, scale));
    } else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
        cachedBytes_ += bytes;
        PixelBuffer pixels(static_cast<int>(bm.width), static_cast<int>(bm.rows));
        for (int y = 0; y < pixels.height; ++y) {
            const unsigned char* src = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
            std::uint8_t* dst = pixels.Row(y);
            // Coverage goes into all four channels, which makes premultiplied white that a text
            // colour can tint.
            for (int x = 0; x < pixels.width; ++x) std::fill_n(dst + x * 4, 4, src[x]);
        }
        glyph.bitmap = std::make_shared<const Texture>(std::move(pixels));
    }
    return glyph;
}

// Gives the change to the gap between two glyphs in pixels, negative when they move closer. The
// face's size must be selected first, since FreeType scales the value by it.
float Font::Kerning(const Glyph& left, const Glyph& right, int pixelSize) {
    if (!FT_HAS_KERNING(impl_->face)) return 0.0f;
    SelectSize(pixelSize);
    FT_Vector k{};
    if (FT_Get_Kerning(impl_->face, left.index, right.index, FT_KERNING_DEFAULT, &k) != 0) return 0.0f;
    return From26Dot6(k.x);
}

}  // namespace pulsereel
