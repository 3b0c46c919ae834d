#pragma once
// A TrueType/OpenType font through FreeType, with a cache of rendered glyphs per
// pixel size. Glyph pictures are premultiplied: outline glyphs are white with the
// coverage as alpha, so they draw as ordinary tinted quads; colour glyphs (emoji)
// carry their own colours and are only faded. Used from one thread at a time (the
// render call's preparation, on the caller's thread).

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Texture.h"

struct hb_font_t;

namespace pulsereel {

struct Glyph {
    std::shared_ptr<const Texture> bitmap;  ///< null for blank glyphs (space)
    /// A soft, widened copy of the coverage (drawn behind the glyph as its shadow or
    /// outline), `haloPad` pixels larger on every side; null until asked for.
    std::shared_ptr<const Texture> halo;
    int left = 0;          ///< pixels from the pen to the bitmap's left edge
    int top = 0;           ///< pixels from the baseline up to the bitmap's top edge
    int haloPad = 0;       ///< pixels the halo reaches past the bitmap
    float advance = 0.0f;  ///< pen advance in pixels
    std::uint32_t index = 0;  ///< the face's glyph index
    bool colour = false;      ///< a colour picture (drawn untinted)
};

struct FontMetrics {
    float ascender = 0.0f;    ///< pixels above the baseline
    float descender = 0.0f;   ///< pixels below the baseline (positive)
    float lineHeight = 0.0f;  ///< baseline to baseline, pixels
};

class Font {
public:
    /// Sizes are kept within this range: larger glyph pictures would only cost
    /// memory (a 720 x 1280 picture never needs an em of more than its height / 2).
    static constexpr int kMinPixelSize = 1;
    static constexpr int kMaxPixelSize = 640;
    /// The cache is emptied when it holds this many glyphs (a few alphabets at a
    /// few sizes fit; an animated size must not grow it without bound).
    static constexpr std::size_t kMaxCachedGlyphs = 4096;
    /// Glyph pictures held at most, in bytes. Huge sizes of many different
    /// letters (outside text) would otherwise take gigabytes; past this budget
    /// further glyphs of the same layout draw blank (with a warning) until the
    /// cache is trimmed.
    static constexpr std::size_t kMaxCachedBytes = 64u << 20;

    /// Loads a font file (face `faceIndex` of a collection); null (with an error
    /// logged) when it cannot be read or parsed.
    static std::unique_ptr<Font> Load(const std::string& path, int faceIndex = 0);
    /// A font from file contents held in memory; null when FreeType refuses them.
    static std::unique_ptr<Font> FromBytes(std::vector<std::uint8_t> bytes, std::string name, int faceIndex = 0);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& name() const { return name_; }
    FontMetrics Metrics(int pixelSize);
    /// True when the face has a glyph of its own for the code point.
    bool HasCodePoint(char32_t codePoint) const;
    /// The rendered glyph of a code point (the face's missing-glyph box when absent).
    const Glyph& GetGlyph(char32_t codePoint, int pixelSize);
    /// The rendered glyph by face index (what shaping gives), with its halo when asked.
    const Glyph& GlyphByIndex(std::uint32_t index, int pixelSize, bool withHalo = false);
    /// Extra advance between two glyphs, pixels.
    float Kerning(const Glyph& left, const Glyph& right, int pixelSize);
    /// The face for shaping, positions in font units (unitsPerEm to the em).
    hb_font_t* ShapingFont() const;
    int unitsPerEm() const;
    /// Drops cached glyphs when the cache is full (by count or bytes); call
    /// before taking glyph references.
    void TrimCache();
    std::size_t cachedGlyphs() const { return cache_.size(); }
    std::size_t cachedBytes() const { return cachedBytes_; }

private:
    struct Impl;
    explicit Font(std::unique_ptr<Impl> impl, std::string name);
    void SelectSize(int pixelSize);
    Glyph Render(std::uint32_t index, int pixelSize);

    std::unique_ptr<Impl> impl_;
    std::string name_;
    int currentSize_ = 0;
    std::unordered_map<std::uint64_t, Glyph> cache_;
    std::size_t cachedBytes_ = 0;
    bool warnedBudget_ = false;
};

}  // namespace pulsereel
