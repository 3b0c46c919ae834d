/*
 * Computes four pictures pixel by pixel. MakeSamplePhotos passes Paint a size and a painter
 * function; Paint spreads the rows over the workers, turns pixel centres into Points, asks the
 * painter for a colour and stores it as four bytes. The painters layer colours from back to front,
 * so the order of their statements is the depth order of the scene. Their irregular shapes come
 * from sines and from a hash with fixed seeds, which makes the result repeatable. The painters
 * keep no state between calls, so rows can be computed in whatever order the workers take them.
 */
#include "app/demo/SamplePhotos.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

#include "engine/core/Math.h"
#include "engine/render/RenderWorkers.h"

namespace pulsereel {
namespace {

// Scenes are painted in normalised coordinates: x from 0 to 1 across, y from 0
// at the top to 1 at the bottom, with `aspect` = width / height for round shapes.
struct Point {
    float x, y, aspect;
};
using Painter = std::function<Color(Point)>;

Color Mix(Color a, Color b, float s) { return Lerp(a, b, s); }
// Takes 0xRRGGBB: 0x8a4a78 gives red 138/255 = 0.54, green 74/255 = 0.29 and blue 120/255 = 0.47.
Color Rgb(std::uint32_t hex) {
    return {static_cast<float>((hex >> 16) & 0xff) / 255.0f, static_cast<float>((hex >> 8) & 0xff) / 255.0f,
            static_cast<float>(hex & 0xff) / 255.0f, 1.0f};
}
// The sum may pass 1; nothing is clamped until Paint writes the bytes, so a later Mix still works
// on the over-bright value.
Color Add(Color a, Color b, float amount) {
    return {a.r + b.r * amount, a.g + b.g * amount, a.b + b.b * amount, 1.0f};
}
// 0 up to edge0, 1 from edge1 on, with a flat slope at both ends: edges 0 and 1 with v = 0.25 give
// 0.0625 * 2.5 = 0.156. The edges must differ, or the division has a zero divisor.
float SmoothStep(float edge0, float edge1, float v) {
    const float t = Mathf::Clamp01((v - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}
/// Distance from p to (cx, cy) with x scaled by the aspect, in units of the height.
float Distance(Point p, float cx, float cy) {
    const float dx = (p.x - cx) * p.aspect, dy = p.y - cy;
    return std::sqrt(dx * dx + dy * dy);
}

std::uint32_t Hash(std::int32_t x, std::int32_t y, std::uint32_t seed) {
    // The arithmetic is unsigned so that overflow wraps, which is defined, and gives the same hash
    // everywhere.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8da6b343u ^ static_cast<std::uint32_t>(y) * 0xd8163841u ^
                      seed * 0xcb1ab31fu;
    // The shifts fold high bits into the low ones, which matters because Hash01 reads just the low
    // 24.
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ (h >> 15);
}
float Hash01(std::int32_t x, std::int32_t y, std::uint32_t seed) {
    // 24 bits fit a float exactly, so the result is from 0 to just under 1, never 1 itself.
    // NightCity's window count relies on that.
    return static_cast<float>(Hash(x, y, seed) & 0xffffff) / static_cast<float>(0x1000000);
}
/// Smooth value noise on a unit lattice.
float ValueNoise(float x, float y, std::uint32_t seed) {
    const float fx = std::floor(x), fy = std::floor(y);
    const auto ix = static_cast<std::int32_t>(fx), iy = static_cast<std::int32_t>(fy);
    // Easing the fractions flattens the slope at the lattice lines, where plain linear blending
    // would show creases. For x = 2.25 the blend runs between columns 2 and 3 with tx = 0.156.
    const float tx = SmoothStep(0, 1, x - fx), ty = SmoothStep(0, 1, y - fy);
    const float top = Mathf::Lerp(Hash01(ix, iy, seed), Hash01(ix + 1, iy, seed), tx);
    const float bottom = Mathf::Lerp(Hash01(ix, iy + 1, seed), Hash01(ix + 1, iy + 1, seed), tx);
    return Mathf::Lerp(top, bottom, ty);
}
// Sums four layers of noise, each about twice as fine and half as strong as the one before. The
// weights 0.5, 0.25, 0.125 and 0.0625 add up to 0.9375, so the result stays below that and
// averages near 0.47; the callers' thresholds are set against this range.
float Fbm(float x, float y, std::uint32_t seed) {
    float sum = 0, amplitude = 0.5f;
    for (int octave = 0; octave < 4; ++octave) {
        sum += ValueNoise(x, y, seed + static_cast<std::uint32_t>(octave)) * amplitude;
        // A factor slightly off 2 keeps the lattice lines of successive layers from falling on top
        // of each other.
        x *= 2.03f;
        y *= 2.03f;
        amplitude *= 0.5f;
    }
    return sum;
}

TexturePtr Paint(RenderWorkers& workers, std::string name, int width, int height, const Painter& painter) {
    PixelBuffer pixels(width, height);
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    // The painter is called from several threads at once, so it must not change shared state. The
    // lambda refers to local variables, and the buffer is moved away below, so Run has to finish
    // the rows before it returns.
    workers.Run(height, [&](int y) {
        std::uint8_t* row = pixels.Row(y);
        for (int x = 0; x < width; ++x) {
            // The half steps sample the pixel's centre: at width 1440 the first x is 0.5 / 1440,
            // and neither 0 nor 1 is reached.
            const Point p{(static_cast<float>(x) + 0.5f) / static_cast<float>(width),
                          (static_cast<float>(y) + 0.5f) / static_cast<float>(height), aspect};
            const Color c = painter(p);
            // A little film grain keeps wide gradients from banding once encoded.
            const float grain = (Hash01(x, y, 7) - 0.5f) * (3.0f / 255.0f);
            // One grain value, at most 1.5 levels of 255 up or down, goes to the three channels
            // alike, so it shifts brightness rather than hue.
            const float channels[] = {c.r, c.g, c.b};
            for (int i = 0; i < 3; ++i)
                row[x * 4 + i] = static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(channels[i] + grain) * 255.0f));
            row[x * 4 + 3] = 255;
        }
    });
    auto texture = std::make_shared<Texture>(std::move(pixels));
    texture->name = std::move(name);
    texture->opaque = true;
    return texture;
}

/// A ridge line across the picture: its height (y) at x.
float Ridge(float x, float base, float amplitude, float phase) {
    // Subtracting makes positive sines rise, as y grows downward. The weights add up to 1, so the
    // line stays within base ± amplitude: 0.61 to 0.71 for the first hill of Sunset.
    return base - amplitude * (0.55f * std::sin(x * 5.1f + phase) + 0.3f * std::sin(x * 11.7f + phase * 2.3f) +
                               0.15f * std::sin(x * 23.0f + phase * 0.7f));
}

Color Sunset(Point p) {
    struct Hill {
        float base, amplitude, phase;
        std::uint32_t colour;
    };
    // Ordered from the farthest hill to the nearest; the loops below depend on it, and those
    // counting to 3 must follow the number of entries.
    static constexpr Hill kHills[] = {{0.66f, 0.05f, 0.3f, 0x8a4a78}, {0.74f, 0.06f, 2.1f, 0x5a2f5e},
                                      {0.84f, 0.07f, 4.0f, 0x2e1838}};
    constexpr float kEdge = 0.0008f;  // a pixel or two at full size: soft, not blurred
    // Well inside a hill nothing behind it shows: the sky is only painted where it can be seen.
    int hidden = -1;
    // The last match wins, which is the nearest hill covering the point. At y = 0.95 that is hill
    // 2, whose ridge reaches down to 0.91 at most.
    for (int i = 0; i < 3; ++i)
        if (p.y > Ridge(p.x, kHills[i].base, kHills[i].amplitude, kHills[i].phase) + kEdge) hidden = i;
    if (hidden >= 0) {
        Color colour = Rgb(kHills[hidden].colour);
        // Nearer hills can still touch the point with their soft edge. The result equals the full
        // path at the bottom, where the covering hill is mixed in with weight 1 and replaces what
        // lies behind.
        for (int i = hidden + 1; i < 3; ++i) {
            const float top = Ridge(p.x, kHills[i].base, kHills[i].amplitude, kHills[i].phase);
            colour = Mix(colour, Rgb(kHills[i].colour), SmoothStep(top - kEdge, top + kEdge, p.y));
        }
        return colour;
    }
    const float horizon = 0.68f;
    // The two gradients overlap between 0.35 and 0.45, so no flat stripe appears where one hands
    // over to the other.
    Color sky = Mix(Rgb(0x2b1d5c), Rgb(0xc94f6d), SmoothStep(0.0f, 0.45f, p.y));
    sky = Mix(sky, Rgb(0xffa552), SmoothStep(0.35f, horizon, p.y));
    const float sun = Distance(p, 0.62f, 0.58f);
    // The glow fades with distance: 0.1 of the height from the centre it adds 0.9 * exp(-0.7),
    // about 0.45. The disc is mixed in afterwards and covers the glow inside it.
    sky = Add(sky, Rgb(0xffd27a), 0.9f * std::exp(-sun * 7.0f));
    sky = Mix(sky, Rgb(0xfff4d6), 1.0f - SmoothStep(0.085f, 0.09f, sun));
    // Thin clouds lit from below.
    const float band = 1.0f - SmoothStep(0.2f, 0.5f, std::abs(p.y - 0.3f));
    // The noise runs four times faster down than across, which stretches the clouds sideways.
    const float cloud = band > 0 ? SmoothStep(0.55f, 0.75f, Fbm(p.x * 3.0f * p.aspect, p.y * 12.0f, 11)) * band : 0.0f;
    Color colour = Mix(sky, Rgb(0xf7a4a0), cloud * 0.6f);
    for (const Hill& hill : kHills) {
        const float top = Ridge(p.x, hill.base, hill.amplitude, hill.phase);
        colour = Mix(colour, Rgb(hill.colour), SmoothStep(top - kEdge, top + kEdge, p.y));
    }
    return colour;
}

Color NightCity(Point p) {
    Color colour = Mix(Rgb(0x0a0f2c), Rgb(0x3a2a5e), SmoothStep(0.0f, 0.75f, p.y));
    colour = Add(colour, Rgb(0xff8a4c), 0.25f * SmoothStep(0.5f, 0.8f, p.y));
    // Stars, brighter where few.
    const float sx = p.x * 400.0f * p.aspect, sy = p.y * 400.0f;
    // Truncating to whole cells gives the pixels of a cell one hash value, so a star is a small
    // square 1/400 of the height wide. About 4 cells in 1000 pass the threshold below, adding up
    // to 0.72 of white.
    const float star = Hash01(static_cast<std::int32_t>(sx), static_cast<std::int32_t>(sy), 3);
    if (star > 0.996f && p.y < 0.5f) colour = Add(colour, Color::White(), (star - 0.996f) * 180.0f);
    const float moon = Distance(p, 0.22f, 0.17f);
    colour = Add(colour, Rgb(0x9fb4ff), 0.35f * std::exp(-moon * 12.0f));
    colour = Mix(colour, Rgb(0xf1ecd8), 1.0f - SmoothStep(0.045f, 0.05f, moon));

    // Two rows of towers, the far one hazier; each tower spans a column slot.
    struct Row {
        float slots, base, spread;
        std::uint32_t seed, body, windowLight;
        float lit;
    };
    // The far row comes first so that the near one paints over it.
    static constexpr Row kRows[] = {{14.0f, 0.55f, 0.22f, 21, 0x1c1f3f, 0xc9a86a, 0.25f},
                                    {9.0f, 0.66f, 0.26f, 42, 0x0c0d1c, 0xffd27a, 0.45f}};
    for (const Row& row : kRows) {
        const float slot = p.x * row.slots;
        const auto index = static_cast<std::int32_t>(slot);
        const float within = slot - static_cast<float>(index);
        // The hash's second argument separates the draws for one tower: 0 for its height, 1 for
        // its margin, 2 for its window columns. The margin of 0.04 to 0.14 of a slot on both sides
        // leaves gaps through which the earlier layers show.
        const float margin = 0.04f + 0.1f * Hash01(index, 1, row.seed);
        if (within < margin || within > 1.0f - margin) continue;
        const float top = row.base - row.spread * Hash01(index, 0, row.seed);
        if (p.y < top) continue;
        colour = Rgb(row.body);
        // Gives 4 to 7 whole columns, since the hash stays below 1.
        const float cellsAcross = 4.0f + std::floor(Hash01(index, 2, row.seed) * 4.0f);
        // Rescales the tower's own width to window columns: margin 0.1, within 0.5 and 6 columns
        // give 3.0. Floors are instead a fixed 1/90 of the picture height.
        const float wx = (within - margin) / (1.0f - 2.0f * margin) * cellsAcross;
        const float wy = (p.y - top) * 90.0f;
        const auto cx = static_cast<std::int32_t>(wx), cy = static_cast<std::int32_t>(wy);
        // The glass takes the right 70% and lower 65% of a cell; the rest is wall. The top floor
        // stays dark.
        const bool inWindow = wx - static_cast<float>(cx) > 0.3f && wy - static_cast<float>(cy) > 0.35f && wy > 1.0f;
        // Columns stay below 16 and floors below 64, so the offsets by index give neighbouring
        // towers separate hash cells and their window patterns do not repeat.
        if (inWindow && Hash01(cx + index * 16, cy, row.seed + 5) < row.lit)
            colour = Mix(Rgb(row.windowLight), Rgb(0xfff1c8), Hash01(cx, cy + index * 64, 9) * 0.5f);
    }
    // The street's glow along the bottom.
    return Add(colour, Rgb(0xff9a4c), 0.3f * SmoothStep(0.9f, 1.0f, p.y));
}

Color Beach(Point p) {
    const float horizon = 0.46f, shore = 0.7f;
    if (p.y < horizon) {
        Color colour = Mix(Rgb(0x3b8fd9), Rgb(0xbfe3f5), SmoothStep(0.0f, horizon, p.y));
        const float cloud = SmoothStep(0.5f, 0.8f, Fbm(p.x * 2.5f * p.aspect, p.y * 7.0f, 5));
        colour = Mix(colour, Color::White(), cloud * (1.0f - SmoothStep(0.25f, horizon, p.y)) * 0.85f);
        const float sun = Distance(p, 0.8f, 0.16f);
        return Add(colour, Rgb(0xfff5d0), 0.6f * std::exp(-sun * 9.0f));
    }

    // Runs from 0 at the horizon to 1 at the shore, so a larger value means nearer to the viewer.
    const float depth = SmoothStep(horizon, shore, p.y);
    Color sea = Mix(Rgb(0x0f5e8c), Rgb(0x35c2c1), depth);
    // The inner sine shifts the phase by up to 2 radians across the picture, which bends the
    // crests.
    const float wave = std::sin(p.y * 260.0f * (0.4f + depth) + std::sin(p.x * 18.0f) * 2.0f);
    sea = Add(sea, Color::White(), SmoothStep(0.8f, 1.0f, wave) * 0.18f * depth);
    // Centred on x = 0.8, under the sun painted in the sky, and fading toward the shore; move both
    // together.
    const float glint = std::exp(-std::abs(p.x - 0.8f) * 14.0f) * (1.0f - depth);
    sea = Add(sea, Rgb(0xfff5d0), glint * SmoothStep(0.6f, 1.0f, wave) * 0.8f);
    // Wanders between 0.665 and 0.735, so the test for water has to use this line and not `shore`.
    const float waterLine = shore + 0.025f * std::sin(p.x * 9.0f) + 0.01f * std::sin(p.x * 31.0f);
    if (p.y < waterLine) return sea;
    const float foam = 1.0f - SmoothStep(0.0f, 0.012f, p.y - waterLine);
    Color sand = Mix(Rgb(0xc9a877), Rgb(0xf1dcb1), SmoothStep(waterLine, waterLine + 0.08f, p.y));
    // The noise is centred by subtracting 0.5, so the weight runs from -0.3 to about 0.26.
    sand = Mix(sand, Rgb(0xe8d3a8), (Fbm(p.x * 90.0f, p.y * 90.0f, 8) - 0.5f) * 0.6f);
    return Mix(sand, Color::White(), foam * 0.9f);
}

Color Flowers(Point p) {
    // A soft green background with out-of-focus light.
    Color colour = Mix(Rgb(0x5f8f3a), Rgb(0x1f3d1a), SmoothStep(0.0f, 1.0f, p.y));
    colour = Mix(colour, Rgb(0xa6c96a), (Fbm(p.x * 3.0f * p.aspect, p.y * 3.0f, 17) - 0.3f) * 0.6f);
    for (int i = 0; i < 9; ++i) {
        // The values depend on i alone, so every pixel sees the same nine discs, with centres in
        // the upper half.
        const float bx = Hash01(i, 0, 31), by = Hash01(i, 1, 31) * 0.5f, radius = 0.03f + 0.05f * Hash01(i, 2, 31);
        colour = Mix(colour, Rgb(0xeef7c8), 0.25f * (1.0f - SmoothStep(radius * 0.85f, radius, Distance(p, bx, by))));
    }
    struct Flower {
        float x, y, radius;
        int petals;
        std::uint32_t petal, heart;
    };
    static constexpr Flower kFlowers[] = {
        {0.30f, 0.42f, 0.13f, 6, 0xf06292, 0xffd54f}, {0.72f, 0.34f, 0.11f, 5, 0xfff3e0, 0xffb300},
        {0.55f, 0.62f, 0.15f, 8, 0xffca28, 0x6d4c41}, {0.18f, 0.74f, 0.10f, 5, 0xe53935, 0x3e2723},
        {0.82f, 0.70f, 0.12f, 7, 0xba68c8, 0xfff176}};
    for (const Flower& flower : kFlowers) {
        // Stem first, so the bloom covers its top.
        const float stemX = flower.x + 0.02f * std::sin((p.y - flower.y) * 9.0f);
        if (p.y > flower.y && std::abs(p.x - stemX) * p.aspect < 0.006f) colour = Rgb(0x2e6b2a);
        const float dx = (p.x - flower.x) * p.aspect, dy = p.y - flower.y;
        const float r = std::sqrt(dx * dx + dy * dy);
        // Petals reach at most the full radius, so points beyond it need no angle.
        if (r > flower.radius) continue;
        const float angle = std::atan2(dy, dx);
        // The absolute cosine of half the multiplied angle peaks once per petal, for odd counts
        // too: 5 petals peak every 72 degrees. The outline swings between 0.55 and 1 times the
        // radius.
        const float reach = flower.radius * (0.55f + 0.45f * std::abs(std::cos(angle * static_cast<float>(flower.petals) * 0.5f)));
        const float inside = 1.0f - SmoothStep(reach - 0.004f, reach, r);
        // Petals darken toward the heart, as real ones do.
        const Color petal = Mix(Mix(Rgb(flower.petal), Color::Black(), 0.25f), Rgb(flower.petal), SmoothStep(0.0f, reach, r));
        colour = Mix(colour, petal, inside);
        // The heart ends at 0.23 of the radius, well inside the shortest petal reach of 0.55.
        colour = Mix(colour, Rgb(flower.heart), 1.0f - SmoothStep(flower.radius * 0.2f, flower.radius * 0.23f, r));
    }
    return colour;
}

}  // namespace

std::vector<TexturePtr> MakeSamplePhotos(int longSide) {
    // Multiplies before dividing, to keep whole-number precision: 1920 * 9 / 16 = 1080. A longSide
    // of 1 would round the short side down to 0, so it must be at least 2.
    const auto side = [longSide](int numerator, int denominator) { return longSide * numerator / denominator; };
    // Painting is pure per pixel: rows go to every core, so the demo starts at once.
    RenderWorkers workers(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
    // The list is evaluated in order, so the pictures are painted one after another on the same
    // workers.
    return {
        Paint(workers, "sunset", side(3, 4), longSide, Sunset),       // portrait 3:4, as a phone camera takes it
        Paint(workers, "night_city", longSide, side(3, 4), NightCity),  // landscape 4:3
        Paint(workers, "beach", longSide, side(9, 16), Beach),        // landscape 16:9
        Paint(workers, "flowers", side(9, 16), longSide, Flowers),    // portrait 9:16, a screen-shaped picture
    };
}

}  // namespace pulsereel
