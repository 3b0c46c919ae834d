/*
 * Evaluates shapes pixel by pixel on a floating-point picture. The shape builders return closures
 * that give a signed distance, further closures combine them, and Solid, Soft or Halo turn a
 * distance into coverage. No pixel changes until Paint or AddLight passes a coverage to ForEach,
 * which calls the whole nested chain at each pixel centre of the area, so a tight area saves real
 * work. Both blend into the same premultiplied floats, so the order of calls decides what covers
 * what, and values are limited to bytes only in ToPicture. Text takes the same path, with glyph
 * bitmaps serving as coverage.
 */
#include "tools/content/sprites/SpriteCanvas.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "engine/data/Assets.h"
#include "engine/render/Font.h"
#include "engine/render/TextLayout.h"

namespace pulsereel::sprites {

namespace {

constexpr float kPi = 3.14159265358979f;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

float SmoothStep(float t) {
    t = Clamp01(t);
    return t * t * (3.0f - 2.0f * t);
}

// The load is tried once, on the first call. A failed load leaves the pointer null for good, so
// later calls throw as well.
Font& BundledFont() {
    static std::unique_ptr<Font> font = Font::Load((Assets::ContentRoot() / "fonts" / "DejaVuSans.ttf").string());
    if (!font) {
        throw std::runtime_error("the bundled font content/fonts/DejaVuSans.ttf cannot be read");
    }
    return *font;
}

}  // namespace

float Length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// With y pointing down, a positive angle turns clockwise on the picture: (1, 0) turned by a
// quarter circle becomes (0, 1), which is below the origin.
Vec2 Rotated(Vec2 p, float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}

SpriteCanvas::SpriteCanvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height * 4, 0.0f) {}

// The end is exclusive, hence the extra 1. Centre 10.5 with radius 2 gives 8 to 14, so columns 8
// to 13 are visited.
Area Area::Around(Vec2 centre, float radius) {
    return {static_cast<int>(std::floor(centre.x - radius)), static_cast<int>(std::floor(centre.y - radius)),
            static_cast<int>(std::ceil(centre.x + radius)) + 1, static_cast<int>(std::ceil(centre.y + radius)) + 1};
}

template <class Blend>
void SpriteCanvas::ForEach(const Coverage& coverage, float alpha, Area area, Blend blend) {
    // An area computed with no width or height also selects the whole picture, so a coverage must
    // return 0 outside its own shape rather than rely on the area to confine it.
    if (area.x1 <= area.x0 || area.y1 <= area.y0) {
        area = {0, 0, width_, height_};
    }
    for (int y = std::max(area.y0, 0); y < std::min(area.y1, height_); ++y) {
        for (int x = std::max(area.x0, 0); x < std::min(area.x1, width_); ++x) {
            // Coverage is clamped before alpha is applied, so a factor above 1 in Times widens the
            // full-strength part but cannot exceed the colour's alpha.
            const float a = Clamp01(coverage({x + 0.5f, y + 0.5f})) * alpha;
            if (a > 0.0f) {
                blend(&pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4], a);
            }
        }
    }
}

// The colour comes in straight and is multiplied by its weight here, while the stored pixel
// already is premultiplied. White at weight 0.5 over opaque black gives channels of 0.5 and alpha
// 1.
void SpriteCanvas::Paint(const Coverage& coverage, Rgba colour, Area area) {
    ForEach(coverage, colour.a, area, [&](float* p, float a) {
        p[0] = colour.r * a + p[0] * (1.0f - a);
        p[1] = colour.g * a + p[1] * (1.0f - a);
        p[2] = colour.b * a + p[2] * (1.0f - a);
        p[3] = a + p[3] * (1.0f - a);
    });
}

void SpriteCanvas::AddLight(const Coverage& coverage, Rgba colour, Area area) {
    ForEach(coverage, colour.a, area, [&](float* p, float a) {
        p[0] += colour.r * a;
        p[1] += colour.g * a;
        p[2] += colour.b * a;
        // Alpha rises to the brightest channel, otherwise light on a transparent pixel would be
        // cut to nothing in ToPicture. A full blue channel at weight 0.22 on an empty pixel leaves
        // alpha 0.22.
        p[3] = std::max(p[3], std::max({p[0], p[1], p[2]}));
    });
}

PixelBuffer SpriteCanvas::ToPicture() const {
    PixelBuffer picture(width_, height_);
    for (std::size_t i = 0; i < pixels_.size(); i += 4) {
        const float a = Clamp01(pixels_[i + 3]);
        for (int c = 0; c < 3; ++c) {
            // Light may have pushed a channel past its alpha; premultiplied pixels cap it there.
            picture.rgba[i + c] = static_cast<std::uint8_t>(std::lround(std::min(Clamp01(pixels_[i + c]), a) * 255.0f));
        }
        picture.rgba[i + 3] = static_cast<std::uint8_t>(std::lround(a * 255.0f));
    }
    return picture;
}

// The edge is a ramp one pixel wide: distance -0.5 gives 1, 0 gives 0.5 and 0.5 gives 0.
Coverage Solid(Distance shape) {
    return [shape = std::move(shape)](Vec2 p) { return Clamp01(0.5f - shape(p)); };
}

Coverage Soft(Distance shape, float softness) {
    return [shape = std::move(shape), softness](Vec2 p) { return 1.0f - SmoothStep(shape(p) / softness); };
}

// The inside counts as distance 0 and gets full strength. Half a radius out leaves about 0.61, a
// whole radius 0.14, and two radii 0.0003, so an area cut too close shows a visible edge.
Coverage Halo(Distance shape, float radius) {
    return [shape = std::move(shape), radius](Vec2 p) {
        const float d = std::max(0.0f, shape(p)) / radius;
        return std::exp(-2.0f * d * d);
    };
}

Coverage Times(Coverage coverage, float factor) {
    return [coverage = std::move(coverage), factor](Vec2 p) { return coverage(p) * factor; };
}

Distance Circle(Vec2 centre, float radius) {
    return [=](Vec2 p) { return Length(p - centre) - radius; };
}

Distance Ring(Vec2 centre, float radius, float halfThickness) {
    return [=](Vec2 p) { return std::fabs(Length(p - centre) - radius) - halfThickness; };
}

Distance Segment(Vec2 a, Vec2 b, float halfWidth) {
    return [=](Vec2 p) {
        const Vec2 pa = p - a;
        const Vec2 ba = b - a;
        const float len2 = ba.x * ba.x + ba.y * ba.y;
        // Clamping to the two ends makes the caps round. A segment of no length becomes a circle
        // instead of dividing by zero.
        const float t = len2 > 0.0f ? Clamp01((pa.x * ba.x + pa.y * ba.y) / len2) : 0.0f;
        return Length(pa - ba * t) - halfWidth;
    };
}

// The point is turned into the box's own frame, measured against a box shrunk by the corner
// radius, and the result is grown back by it. The corner must not exceed the smaller half size;
// when equal, as with half {236, 44} and corner 44, the ends are full half circles.
Distance Box(Vec2 centre, Vec2 half, float corner, float radians) {
    return [=](Vec2 p) {
        const Vec2 q = Rotated(p - centre, -radians);
        const float dx = std::fabs(q.x) - (half.x - corner);
        const float dy = std::fabs(q.y) - (half.y - corner);
        const float outside = Length({std::max(dx, 0.0f), std::max(dy, 0.0f)});
        return outside + std::min(std::max(dx, dy), 0.0f) - corner;
    };
}

Distance BoxOutline(Vec2 centre, Vec2 half, float corner, float halfThickness) {
    Distance box = Box(centre, half, corner);
    return [box, halfThickness](Vec2 p) { return std::fabs(box(p)) - halfThickness; };
}

Distance Heart(Vec2 centre, float size, float radians) {
    // Exact distance to the classic heart made of two arcs and two lines (unit height),
    // tip down in picture coordinates.
    return [=](Vec2 p) {
        Vec2 q = Rotated(p - centre, -radians) * (1.0f / size);
        q.y = 0.55f - q.y;  // the unit heart's tip at y 0, lobes near y 1, y up
        q.x = std::fabs(q.x);
        float d;
        // Mirroring x leaves one half to solve. Beyond the line x + y = 1 the nearest edge is the
        // lobe's arc; below it, it is either the notch at (0, 1) or the straight side along x = y,
        // whose sign tells inside from outside.
        if (q.y + q.x > 1.0f) {
            d = Length(q - Vec2{0.25f, 0.75f}) - 0.35355339f;
        } else {
            const float a = Length(q - Vec2{0.0f, 1.0f});
            const float m = 0.5f * std::max(q.x + q.y, 0.0f);
            const float b = Length(q - Vec2{m, m});
            d = std::sqrt(std::min(a * a, b * b)) * (q.x - q.y > 0.0f ? 1.0f : -1.0f);
        }
        return d * size;
    };
}

Distance Star(Vec2 centre, int points, float inner, float outer, float radians) {
    std::vector<Vec2> tips;
    for (int i = 0; i < points * 2; ++i) {
        // Starts a quarter turn back so that the first tip points up, then alternates outer and
        // inner corners. Five points give ten corners, 36 degrees apart.
        const float angle = radians - kPi / 2.0f + kPi * i / points;
        const float r = i % 2 == 0 ? outer : inner;
        tips.push_back({centre.x + r * std::cos(angle), centre.y + r * std::sin(angle)});
    }
    // A star is not convex: the distance is the nearest edge, signed by an even-odd test.
    return [tips](Vec2 p) {
        float best = 1e9f;
        bool inside = false;
        for (std::size_t i = 0, j = tips.size() - 1; i < tips.size(); j = i++) {
            const Vec2 a = tips[j];
            const Vec2 b = tips[i];
            best = std::min(best, Segment(a, b, 0.0f)(p));
            // The first test skips horizontal edges, which keeps the division from hitting zero,
            // and counts a corner shared by two edges only once.
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
                inside = !inside;
            }
        }
        return inside ? -best : best;
    };
}

Distance Ellipse(Vec2 centre, Vec2 half, float radians) {
    return [=](Vec2 p) {
        const Vec2 q = Rotated(p - centre, -radians);
        const float k = Length({q.x / half.x, q.y / half.y});
        // First-order distance: the implicit function over its gradient length.
        const Vec2 grad{q.x / (half.x * half.x), q.y / (half.y * half.y)};
        const float g = Length(grad);
        // The gradient vanishes only at the centre, where the smaller half axis is the true depth.
        // For half {20, 10} and a point 22 along x, k is 1.1 and g 0.055, giving a distance of 2.
        return g > 0.0f ? k * (k - 1.0f) / g : -std::min(half.x, half.y);
    };
}

// Starting j at the last point closes the outline, so the first point need not be repeated.
// Winding does not matter because only the parity of crossings counts. With no points everything
// is far outside.
Distance Polygon(std::vector<Vec2> points) {
    return [points = std::move(points)](Vec2 p) {
        float best = 1e9f;
        bool inside = false;
        for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const Vec2 a = points[j];
            const Vec2 b = points[i];
            best = std::min(best, Segment(a, b, 0.0f)(p));
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
                inside = !inside;
            }
        }
        return inside ? -best : best;
    };
}

Distance Union(Distance a, Distance b) {
    return [a = std::move(a), b = std::move(b)](Vec2 p) { return std::min(a(p), b(p)); };
}

// Inside b its negated distance is positive, which pushes the point outside the result. The zero
// edge is right, but distances near the cut's corners can come out too small, which shows in wide
// glows more than in Solid.
Distance Subtract(Distance a, Distance b) {
    return [a = std::move(a), b = std::move(b)](Vec2 p) { return std::max(a(p), -b(p)); };
}

float TextWidth(const std::string& text, int pixelSize) {
    Font& font = BundledFont();
    float width = 0.0f;
    const Glyph* previous = nullptr;
    for (char32_t c : DecodeUtf8(text)) {
        const Glyph& glyph = font.GetGlyph(c, pixelSize);
        if (previous != nullptr) {
            width += font.Kerning(*previous, glyph, pixelSize);
        }
        width += glyph.advance;
        previous = &glyph;
    }
    return width;
}

float DrawText(SpriteCanvas& canvas, const std::string& text, int pixelSize, Vec2 centre, Rgba colour) {
    Font& font = BundledFont();
    // Runs before any glyph is fetched here, not between layout and painting, where the placed
    // glyphs' bitmaps are still read.
    font.TrimCache();
    const float width = TextWidth(text, pixelSize);
    const FontMetrics metrics = font.Metrics(pixelSize);
    std::vector<PlacedGlyph> placed;
    LayoutText(font,
               {.text = text,
                .pixelSize = pixelSize,
                .boxWidth = width + 2.0f,
                .boxHeight = metrics.lineHeight,
                .alignment = TextAnchor::MiddleCenter,
                .wrap = false},
               placed);
    // Must use the same box size as the layout above, since glyph positions are relative to its
    // top-left corner. A width of 98 centred on x 128 gives a box of 100 starting at 78.
    const Vec2 origin{centre.x - (width + 2.0f) * 0.5f, centre.y - metrics.lineHeight * 0.5f};
    for (const PlacedGlyph& g : placed) {
        const PixelBuffer& bitmap = g.glyph.bitmap->pixels();
        // Rounding to whole pixels maps each bitmap pixel onto one canvas pixel, so glyph edges
        // are not resampled.
        const int left = static_cast<int>(std::lround(origin.x + g.x));
        const int top = static_cast<int>(std::lround(origin.y + g.y));
        canvas.Paint(
            [&](Vec2 p) {
                const int bx = static_cast<int>(p.x) - left;
                const int by = static_cast<int>(p.y) - top;
                if (bx < 0 || by < 0 || bx >= bitmap.width || by >= bitmap.height) {
                    return 0.0f;
                }
                // Only the bitmap's alpha is used, so the text takes its colour from the caller.
                return bitmap.Row(by)[bx * 4 + 3] / 255.0f;
            },
            colour, {left, top, left + bitmap.width, top + bitmap.height});
    }
    return width;
}

// Every call advances the state, so adding or reordering calls changes all later numbers from the
// same seed. The low 24 bits fit a float exactly; 0x800000 lands halfway between lo and hi.
float Scatter::Range(float lo, float hi) {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return lo + (hi - lo) * static_cast<float>(state_ & 0xFFFFFFu) / static_cast<float>(0x1000000);
}

}  // namespace pulsereel::sprites
