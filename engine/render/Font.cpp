#include "engine/render/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace pulsereel {

struct Font::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::vector<std::uint8_t> bytes;  // FreeType reads the face from here for its whole life

    ~Impl() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

namespace {

// A font file larger than this is not a font we ship or accept.
constexpr std::size_t kMaxFontFileBytes = 64u << 20;

float From26Dot6(FT_Pos v) { return static_cast<float>(v) / 64.0f; }

}  // namespace

Font::Font(std::unique_ptr<Impl> impl, std::string name) : impl_(std::move(impl)), name_(std::move(name)) {}
Font::~Font() = default;

std::unique_ptr<Font> Font::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Font: cannot open " + path);
        return nullptr;
    }
    in.seekg(0, std::ios::end);
    const auto size = static_cast<std::streamoff>(in.tellg());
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
    auto font = FromBytes(std::move(bytes), path);
    if (!font) Log::Error("Font: " + path + " is not a font FreeType reads");
    return font;
}

std::unique_ptr<Font> Font::FromBytes(std::vector<std::uint8_t> bytes, std::string name) {
    if (bytes.empty() || bytes.size() > kMaxFontFileBytes) return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->bytes = std::move(bytes);
    if (FT_Init_FreeType(&impl->library) != 0) return nullptr;
    if (FT_New_Memory_Face(impl->library, impl->bytes.data(), static_cast<FT_Long>(impl->bytes.size()), 0,
                           &impl->face) != 0)
        return nullptr;
    if (!FT_IS_SCALABLE(impl->face)) return nullptr;
    FT_Select_Charmap(impl->face, FT_ENCODING_UNICODE);
    return std::unique_ptr<Font>(new Font(std::move(impl), std::move(name)));
}

void Font::SelectSize(int pixelSize) {
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    if (pixelSize == currentSize_) return;
    FT_Set_Pixel_Sizes(impl_->face, 0, static_cast<FT_UInt>(pixelSize));
    currentSize_ = pixelSize;
}

FontMetrics Font::Metrics(int pixelSize) {
    SelectSize(pixelSize);
    const FT_Size_Metrics& m = impl_->face->size->metrics;
    return {From26Dot6(m.ascender), -From26Dot6(m.descender), From26Dot6(m.height)};
}

void Font::TrimCache() {
    if (cache_.size() < kMaxCachedGlyphs && cachedBytes_ < kMaxCachedBytes) return;
    cache_.clear();
    cachedBytes_ = 0;
}

const Glyph& Font::GetGlyph(char32_t codePoint, int pixelSize) {
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    const std::uint64_t key = (static_cast<std::uint64_t>(pixelSize) << 32) | codePoint;
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;

    SelectSize(pixelSize);
    FT_Face face = impl_->face;
    Glyph glyph;
    glyph.index = FT_Get_Char_Index(face, codePoint);
    if (FT_Load_Glyph(face, glyph.index, FT_LOAD_TARGET_LIGHT) == 0 &&
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_LIGHT) == 0) {
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        glyph.left = slot->bitmap_left;
        glyph.top = slot->bitmap_top;
        glyph.advance = From26Dot6(slot->advance.x);
        const std::size_t bytes = static_cast<std::size_t>(bm.width) * bm.rows * 4;
        if (cachedBytes_ + bytes > kMaxCachedBytes) {
            if (!warnedBudget_) Log::Warning("Font: glyph memory budget reached; some letters are left blank");
            warnedBudget_ = true;
        } else if (bm.width > 0 && bm.rows > 0 && bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
            cachedBytes_ += bytes;
            PixelBuffer pixels(static_cast<int>(bm.width), static_cast<int>(bm.rows));
            for (int y = 0; y < pixels.height; ++y) {
                const unsigned char* src = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
                std::uint8_t* dst = pixels.Row(y);
                for (int x = 0; x < pixels.width; ++x) std::fill_n(dst + x * 4, 4, src[x]);
            }
            glyph.bitmap = std::make_shared<const Texture>(std::move(pixels));
        }
    }
    return cache_.emplace(key, std::move(glyph)).first->second;
}

float Font::Kerning(const Glyph& left, const Glyph& right, int pixelSize) {
    if (!FT_HAS_KERNING(impl_->face)) return 0.0f;
    SelectSize(pixelSize);
    FT_Vector k{};
    if (FT_Get_Kerning(impl_->face, left.index, right.index, FT_KERNING_DEFAULT, &k) != 0) return 0.0f;
    return From26Dot6(k.x);
}

}  // namespace pulsereel
