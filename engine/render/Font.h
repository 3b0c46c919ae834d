#pragma once
// A TrueType/OpenType font through FreeType, with a cache of rendered glyphs per
// pixel size. Glyph pictures are white with the coverage as alpha (premultiplied),
// so they draw as ordinary tinted quads. Used from one thread at a time (the
// render call's preparation, on the caller's thread).

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Texture.h"

namespace pulsereel {

struct Glyph {
    std::shared_ptr<const Texture> bitmap;  ///< null for blank glyphs (space)
    int left = 0;          ///< pixels from the pen to the bitmap's left edge
    int top = 0;           ///< pixels from the baseline up to the bitmap's top edge
    float advance = 0.0f;  ///< pen advance in pixels
    std::uint32_t index = 0;  ///< the face's glyph index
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

    /// Loads a font file; null (with an error logged) when it cannot be read or parsed.
    static std::unique_ptr<Font> Load(const std::string& path);
    /// A font from file contents held in memory; null when FreeType refuses them.
    static std::unique_ptr<Font> FromBytes(std::vector<std::uint8_t> bytes, std::string name);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& name() const { return name_; }
    FontMetrics Metrics(int pixelSize);
    /// The rendered glyph of a code point (the face's missing-glyph box when absent).
    const Glyph& GetGlyph(char32_t codePoint, int pixelSize);
    /// Extra advance between two glyphs, pixels.
    float Kerning(const Glyph& left, const Glyph& right, int pixelSize);
    /// Drops cached glyphs when the cache is full (by count or bytes); call
    /// before taking glyph references.
    void TrimCache();
    std::size_t cachedGlyphs() const { return cache_.size(); }
    std::size_t cachedBytes() const { return cachedBytes_; }

private:
    struct Impl;
    explicit Font(std::unique_ptr<Impl> impl, std::string name);
    void SelectSize(int pixelSize);

    std::unique_ptr<Impl> impl_;
    std::string name_;
    int currentSize_ = 0;
    std::unordered_map<std::uint64_t, Glyph> cache_;
    std::size_t cachedBytes_ = 0;
    bool warnedBudget_ = false;
};

}  // namespace pulsereel
