// Overlay layers: full-frame 720 x 1280 pictures laid over the whole video,
// mostly transparent so the composition shows through.

#include <cmath>

#include "tools/content/sprites/SpriteGroups.h"

namespace pulsereel::sprites {

namespace {

constexpr int kWidth = 720;  // the composition's frame
constexpr int kHeight = 1280;

void LightLeak(const SpriteWriter& write) {
    SpriteCanvas c(kWidth, kHeight);
    // Warm light bleeding in from the top right and the bottom left edges, as on exposed film.
    c.AddLight(Times(Halo(Circle({760.0f, 120.0f}, 60.0f), 420.0f), 0.55f), {1.0f, 0.45f, 0.15f, 1.0f});
    c.AddLight(Times(Halo(Circle({690.0f, 420.0f}, 10.0f), 260.0f), 0.35f), {1.0f, 0.2f, 0.45f, 1.0f});
    c.AddLight(Times(Halo(Circle({-60.0f, 1150.0f}, 40.0f), 380.0f), 0.45f), {1.0f, 0.65f, 0.25f, 1.0f});
    c.AddLight(Times(Halo(Segment({520.0f, -40.0f}, {780.0f, 300.0f}, 6.0f), 60.0f), 0.35f), {1.0f, 0.9f, 0.7f, 1.0f});
    write("light_leak", c);
}

void VignetteDust(const SpriteWriter& write) {
    SpriteCanvas c(kWidth, kHeight);
    const Vec2 o = c.Centre();
    c.Paint(
        [o](Vec2 p) {
            const float dx = (p.x - o.x) / (kWidth * 0.5f);
            const float dy = (p.y - o.y) / (kHeight * 0.5f);
            const float r = std::sqrt(dx * dx + dy * dy);
            const float t = std::clamp((r - 0.55f) / 0.85f, 0.0f, 1.0f);
            return t * t * 0.85f;
        },
        {0.0f, 0.0f, 0.02f, 1.0f});
    Scatter scatter(31);
    for (int i = 0; i < 90; ++i) {
        const Vec2 p{scatter.Range(0.0f, kWidth), scatter.Range(0.0f, kHeight)};
        const float r = scatter.Range(0.6f, 2.6f);
        const float alpha = scatter.Range(0.25f, 0.7f);
        c.Paint(Times(Soft(Circle(p, r), 1.2f), alpha), {0.95f, 0.93f, 0.88f, 1.0f}, Area::Around(p, r + 3.0f));
    }
    for (int i = 0; i < 7; ++i) {
        // Hairs: short bent threads.
        const Vec2 a{scatter.Range(40.0f, kWidth - 40.0f), scatter.Range(40.0f, kHeight - 40.0f)};
        const Vec2 mid = a + Vec2{scatter.Range(-18.0f, 18.0f), scatter.Range(-18.0f, 18.0f)};
        const Vec2 b = mid + Vec2{scatter.Range(-18.0f, 18.0f), scatter.Range(-18.0f, 18.0f)};
        const Rgba hair{0.9f, 0.88f, 0.84f, 0.5f};
        c.Paint(Solid(Segment(a, mid, 0.6f)), hair, Area::Around(a, 40.0f));
        c.Paint(Solid(Segment(mid, b, 0.6f)), hair, Area::Around(mid, 40.0f));
    }
    write("vignette_dust", c);
}

void FilmFrame(const SpriteWriter& write) {
    SpriteCanvas c(kWidth, kHeight);
    constexpr float kStrip = 44.0f;  // the film's perforated margin, each side
    const Rgba film{0.05f, 0.04f, 0.03f, 0.88f};
    // Each margin is a dark strip with its sprocket holes (every 64 px) cut out, so the picture shows through them.
    for (const float x : {kStrip * 0.5f, kWidth - kStrip * 0.5f}) {
        const Distance strip = Box({x, kHeight * 0.5f}, {kStrip * 0.5f, kHeight * 0.5f + 2.0f}, 0.0f);
        const Distance holes = [x](Vec2 p) {
            const float local = std::fmod(p.y + 12.0f, 64.0f) - 32.0f;
            return Box({x, 0.0f}, {10.0f, 14.0f}, 3.0f)({p.x, local});
        };
        c.Paint(Solid(Subtract(strip, holes)), film,
                {static_cast<int>(x - kStrip), 0, static_cast<int>(x + kStrip), kHeight});
    }
    // Soft burn along the inner edges and a few vertical scratches.
    c.Paint(
        [](Vec2 p) {
            const float edge = std::min(p.x - kStrip, kWidth - kStrip - p.x);
            return edge < 0.0f ? 0.0f : 0.35f * std::exp(-edge / 28.0f);
        },
        {0.1f, 0.05f, 0.0f, 1.0f});
    Scatter scatter(5);
    for (int i = 0; i < 4; ++i) {
        const float x = scatter.Range(120.0f, kWidth - 120.0f);
        const float y0 = scatter.Range(0.0f, kHeight * 0.5f);
        const float y1 = y0 + scatter.Range(300.0f, 800.0f);
        c.Paint(Times(Solid(Segment({x, y0}, {x + scatter.Range(-6.0f, 6.0f), y1}, 0.5f)), 0.35f), kWhite);
    }
    write("film_frame", c);
}

// The "no overlay" choice the cycle starts from: a clear picture, so the layer image
// always has one to show.
void NoLayer(const SpriteWriter& write) { write("none", SpriteCanvas(8, 8)); }

const bool kRegistered = RegisterSpriteGroup("layers", [](const SpriteWriter& write) {
    NoLayer(write);
    LightLeak(write);
    VignetteDust(write);
    FilmFrame(write);
});

}  // namespace

}  // namespace pulsereel::sprites
