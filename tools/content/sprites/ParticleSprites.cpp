// Particle sprites: white shapes with soft edges that particle colours tint.

#include <algorithm>
#include <cmath>

#include "tools/content/sprites/SpriteGroups.h"

namespace pulsereel::sprites {

namespace {

constexpr int kSize = 128;  // particles are drawn at up to about 150 px; larger pictures only cost memory
constexpr float kPi = 3.14159265358979f;

void SoftCircle(const SpriteWriter& write) {
    SpriteCanvas c(kSize, kSize);
    c.Paint(Halo(Circle(c.Centre(), 0.0f), 30.0f), kWhite);  // fades out before the edge: no square shows
    write("soft_circle", c);
}

void Bokeh(const SpriteWriter& write) {
    SpriteCanvas c(kSize, kSize);
    // An out-of-focus highlight: an even disc, a little brighter at the rim.
    c.Paint(Times(Soft(Circle(c.Centre(), 54.0f), 5.0f), 0.55f), kWhite);
    c.Paint(Times(Soft(Ring(c.Centre(), 52.0f, 3.0f), 3.0f), 0.5f), kWhite);
    write("bokeh", c);
}

void Heart(const SpriteWriter& write) {
    SpriteCanvas c(kSize, kSize);
    const Vec2 centre = c.Centre() + Vec2{0.0f, 4.0f};
    c.Paint(Times(Halo(Heart(centre, 92.0f), 10.0f), 0.45f), kWhite);
    c.Paint(Solid(Heart(centre, 92.0f)), kWhite);
    write("heart", c);
    SpriteCanvas outline(kSize, kSize);
    const Distance h = Heart(centre, 96.0f);
    outline.Paint(Times(Halo([h](Vec2 p) { return std::fabs(h(p)) - 3.0f; }, 10.0f), 0.6f), kWhite);
    outline.Paint(Solid([h](Vec2 p) { return std::fabs(h(p)) - 3.0f; }), kWhite);
    write("heart_outline", outline);
}

void Star(const SpriteWriter& write) {
    SpriteCanvas c(kSize, kSize);
    const Distance star = Star(c.Centre() + Vec2{0.0f, 4.0f}, 5, 22.0f, 54.0f);
    c.Paint(Times(Halo(star, 9.0f), 0.4f), kWhite);
    c.Paint(Solid(star), kWhite);
    write("star", c);
}

void Sparkle(const SpriteWriter& write) {
    SpriteCanvas c(kSize, kSize);
    const Vec2 o = c.Centre();
    // A twinkle: long thin cross rays, short diagonal ones, a bright core.
    c.AddLight(Halo(Circle(o, 2.0f), 16.0f), kWhite);
    for (int i = 0; i < 4; ++i) {
        const Vec2 tip = Rotated({0.0f, -62.0f}, kPi / 2.0f * i);
        c.AddLight(Halo(Segment(o, o + tip, 0.5f), 3.5f), kWhite);
        const Vec2 diagonal = Rotated({0.0f, -28.0f}, kPi / 2.0f * i + kPi / 4.0f);
        c.AddLight(Times(Halo(Segment(o, o + diagonal, 0.3f), 2.5f), 0.7f), kWhite);
    }
    c.AddLight(Times(Halo(Circle(o, 0.0f), 24.0f), 0.25f), kWhite);
    write("sparkle", c);
}

void Ring(const SpriteWriter& write) {
    SpriteCanvas c(kSize, kSize);
    c.Paint(Times(Halo(Ring(c.Centre(), 50.0f, 2.5f), 9.0f), 0.5f), kWhite);
    c.Paint(Solid(Ring(c.Centre(), 50.0f, 3.0f)), kWhite);
    write("ring", c);
}

void Confetti(const SpriteWriter& write) {
    SpriteCanvas strip(kSize, kSize);
    strip.Paint(Solid(Box(strip.Centre(), {14.0f, 44.0f}, 3.0f, 0.35f)), kWhite);
    write("confetti_strip", strip);
    SpriteCanvas square(kSize, kSize);
    square.Paint(Solid(Box(square.Centre(), {34.0f, 34.0f}, 4.0f, 0.2f)), kWhite);
    write("confetti_square", square);
    SpriteCanvas dot(kSize, kSize);
    dot.Paint(Solid(Circle(dot.Centre(), 36.0f)), kWhite);
    write("confetti_dot", dot);
    SpriteCanvas triangle(kSize, kSize);
    const Vec2 o = triangle.Centre();
    triangle.Paint(Solid(Polygon({o + Vec2{0.0f, -44.0f}, o + Vec2{40.0f, 30.0f}, o + Vec2{-40.0f, 30.0f}})), kWhite);
    write("confetti_triangle", triangle);
}

void Streak(const SpriteWriter& write) {
    // A light streak, upright because stretched particles lay a texture's height along their motion:
    // a bright thin core tapering to both ends.
    SpriteCanvas c(32, 256);
    const Vec2 o = c.Centre();
    c.AddLight(
        [o](Vec2 p) {
            const float along = std::fabs(p.y - o.y) / 128.0f;
            const float across = std::fabs(p.x - o.x) / 5.0f;
            const float taper = std::max(0.0f, 1.0f - along * along);
            return taper * std::exp(-across * across) + 0.35f * taper * std::exp(-across * across / 9.0f);
        },
        kWhite);
    write("streak", c);
}

void GlowDot(const SpriteWriter& write) {
    SpriteCanvas c(kSize, kSize);
    c.AddLight(Times(Halo(Circle(c.Centre(), 0.0f), 30.0f), 0.5f), kWhite);  // gone well before the edge
    c.AddLight(Halo(Circle(c.Centre(), 6.0f), 10.0f), kWhite);
    write("glow_dot", c);
}

void SnowFlake(const SpriteWriter& write) {
    SpriteCanvas c(kSize, kSize);
    const Vec2 o = c.Centre();
    Distance flake = Circle(o, 5.0f);
    for (int i = 0; i < 6; ++i) {
        const float angle = kPi / 3.0f * i;
        const Vec2 tip = o + Rotated({0.0f, -54.0f}, angle);
        flake = Union(flake, Segment(o, tip, 3.2f));
        for (float along : {0.45f, 0.7f}) {
            const Vec2 base = o + Rotated({0.0f, -54.0f * along}, angle);
            const float branch = 18.0f * (1.1f - along);
            flake = Union(flake, Segment(base, base + Rotated({-branch, -branch}, angle), 2.4f));
            flake = Union(flake, Segment(base, base + Rotated({branch, -branch}, angle), 2.4f));
        }
    }
    c.Paint(Times(Halo(flake, 6.0f), 0.35f), kWhite);
    c.Paint(Solid(flake), kWhite);
    write("snow_flake", c);
}

void Petal(const SpriteWriter& write) {
    SpriteCanvas c(kSize, kSize);
    const Vec2 o = c.Centre();
    // A petal: the overlap of two offset discs, pointed at both ends, with a faint crease.
    const Distance petal = [o](Vec2 p) {
        const Vec2 q = Rotated(p - o, -0.5f);
        return std::max(Length(q - Vec2{-30.0f, 0.0f}) - 54.0f, Length(q - Vec2{30.0f, 0.0f}) - 54.0f);
    };
    c.Paint(Soft(petal, 2.0f), kWhite);
    c.Paint(Times(Solid(Segment(o + Rotated({0.0f, -30.0f}, 0.5f), o + Rotated({0.0f, 30.0f}, 0.5f), 0.8f)), 0.2f),
            {0.0f, 0.0f, 0.0f, 1.0f});
    write("petal", c);
}

void Flare(const SpriteWriter& write) {
    // A lens flare's ghost: a hexagonal iris shape with a brighter rim.
    SpriteCanvas hex(kSize, kSize);
    std::vector<Vec2> corners;
    for (int i = 0; i < 6; ++i) {
        corners.push_back(hex.Centre() + Rotated({0.0f, -52.0f}, kPi / 3.0f * i));
    }
    const Distance iris = Polygon(corners);
    hex.Paint(Times(Soft(iris, 6.0f), 0.35f), kWhite);
    hex.Paint(Times(Soft([iris](Vec2 p) { return std::fabs(iris(p)) - 1.5f; }, 3.0f), 0.4f), kWhite);
    write("flare_hexagon", hex);
}

void PaperPlane(const SpriteWriter& write) {
    // A folded paper plane seen from above, nose up as particles fly along their
    // emitter's up: a lit wing, a shaded wing and the dark keel fold between them,
    // so it reads at any tint.
    SpriteCanvas c(kSize, kSize);
    const Vec2 o = c.Centre();
    const Vec2 nose = o + Vec2{0.0f, -56.0f};
    const Vec2 tail = o + Vec2{0.0f, 36.0f};
    c.Paint(Solid(Polygon({nose, o + Vec2{-44.0f, 52.0f}, tail})), kWhite);
    c.Paint(Solid(Polygon({nose, tail, o + Vec2{44.0f, 52.0f}})), {0.74f, 0.77f, 0.84f, 1.0f});
    c.Paint(Solid(Polygon({nose, o + Vec2{-5.0f, 50.0f}, o + Vec2{5.0f, 50.0f}})), {0.5f, 0.53f, 0.62f, 1.0f});
    write("paper_plane", c);
}

void Balloon(const SpriteWriter& write) {
    // A party balloon on a short string: a shaded oval with a soft highlight, so a
    // tint gives it its colour and the shading keeps it round.
    SpriteCanvas c(kSize, kSize);
    const Vec2 o = c.Centre() + Vec2{0.0f, -14.0f};
    const Distance body = Ellipse(o, {34.0f, 42.0f});
    c.Paint(Solid(body), {0.62f, 0.62f, 0.62f, 1.0f});
    c.Paint(Times(Soft(Ellipse(o + Vec2{-5.0f, -6.0f}, {24.0f, 32.0f}), 10.0f), 0.9f), {0.85f, 0.85f, 0.85f, 1.0f});
    c.Paint(Times(Soft(Ellipse(o + Vec2{-14.0f, -18.0f}, {5.0f, 10.0f}, 0.5f), 4.0f), 0.9f), kWhite);
    c.Paint(Solid(Polygon({o + Vec2{0.0f, 38.0f}, o + Vec2{6.0f, 48.0f}, o + Vec2{-6.0f, 48.0f}})),
            {0.55f, 0.55f, 0.55f, 1.0f});
    c.Paint(Solid(Segment(o + Vec2{0.0f, 48.0f}, o + Vec2{3.0f, 76.0f}, 0.9f)), {0.85f, 0.85f, 0.85f, 0.8f});
    write("balloon", c);
}

void Lantern(const SpriteWriter& write) {
    // A sky lantern lit from inside: a paper shade wider at the top, brightest over
    // the flame at its open bottom, in a warm halo.
    SpriteCanvas c(kSize, kSize);
    const Vec2 o = c.Centre();
    const Distance shade = Polygon({o + Vec2{-30.0f, -40.0f}, o + Vec2{30.0f, -40.0f}, o + Vec2{20.0f, 36.0f},
                                    o + Vec2{-20.0f, 36.0f}});
    c.Paint(Times(Halo(shade, 16.0f), 0.35f), kWhite);
    c.Paint(Solid(shade), {0.7f, 0.7f, 0.7f, 1.0f});
    const Coverage inside = Solid(shade);
    c.Paint([inside, o](Vec2 p) { return inside(p) * std::clamp((p.y - o.y + 40.0f) / 76.0f, 0.0f, 1.0f); }, kWhite);
    c.Paint(Times(Soft(Ellipse(o + Vec2{0.0f, 30.0f}, {9.0f, 6.0f}), 5.0f), 1.0f), kWhite);
    write("lantern", c);
}

void Bubble(const SpriteWriter& write) {
    // A soap bubble: almost clear inside, a bright thin rim, a window highlight.
    SpriteCanvas c(kSize, kSize);
    const Vec2 o = c.Centre();
    c.Paint(Times(Soft(Circle(o, 52.0f), 4.0f), 0.08f), kWhite);
    c.Paint(Times(Soft(Ring(o, 51.0f, 2.0f), 3.0f), 0.75f), kWhite);
    c.Paint(Times(Soft(Ring(o, 46.0f, 4.0f), 6.0f), 0.18f), kWhite);
    c.Paint(Times(Soft(Ellipse(o + Vec2{-22.0f, -24.0f}, {11.0f, 6.0f}, -0.75f), 3.0f), 0.85f), kWhite);
    c.Paint(Times(Soft(Circle(o + Vec2{24.0f, 26.0f}, 4.0f), 2.0f), 0.5f), kWhite);
    write("bubble", c);
}

void Flame(const SpriteWriter& write) {
    // A candle flame: a soft teardrop, round at the bottom and drawn to a point, whitest low in its core.
    SpriteCanvas c(kSize, kSize);
    const auto teardrop = [](float halfWidth, float bottom, float top, float softness) -> Coverage {
        return [=](Vec2 p) {
            const float t = (bottom - p.y) / (bottom - top);  // 0 at the bottom, 1 at the tip
            if (t <= 0.0f || t >= 1.0f) return 0.0f;
            const float width = halfWidth * 2.4f * std::sqrt(t) * std::pow(1.0f - t, 0.8f);
            const float across = std::fabs(p.x - 64.0f) / std::max(width, 0.5f);
            return std::exp(-std::pow(across, 2.0f) * softness);
        };
    };
    c.AddLight(Times(teardrop(30.0f, 120.0f, 6.0f, 1.5f), 0.45f), kWhite);
    c.AddLight(teardrop(18.0f, 112.0f, 30.0f, 2.5f), kWhite);
    c.AddLight(Times(teardrop(9.0f, 108.0f, 60.0f, 3.0f), 0.8f), kWhite);
    write("flame", c);
}

void Candle(const SpriteWriter& write) {
    // A slim birthday candle standing on the bottom edge: a rounded wax stick with a spiral stripe
    // and a shaded side, and its dark wick. Drawn pale, so the renderer's colour tints the wax.
    SpriteCanvas c(kSize, kSize);
    const Distance stick = Box({64.0f, 72.0f}, {11.0f, 54.0f}, 4.0f);
    c.Paint(Solid(stick), {0.97f, 0.97f, 0.97f, 1.0f});
    c.Paint(
        [stick](Vec2 p) {
            if (stick(p) > 0.0f) return 0.0f;
            const float phase = std::fmod(p.y + (p.x - 53.0f) * 1.3f + 200.0f, 22.0f);
            return phase < 8.0f ? 0.55f : 0.0f;  // the stripe winding round it
        },
        {0.55f, 0.55f, 0.6f, 1.0f});
    c.Paint(
        [stick](Vec2 p) {
            if (stick(p) > 0.0f) return 0.0f;
            return std::clamp((p.x - 60.0f) / 14.0f, 0.0f, 1.0f) * 0.35f;  // the side turned from the flame
        },
        {0.2f, 0.2f, 0.3f, 1.0f});
    c.Paint(Times(Halo(Box({64.0f, 19.0f}, {10.0f, 2.0f}, 2.0f), 3.0f), 0.5f), {1.0f, 1.0f, 1.0f, 1.0f});  // melted rim
    c.Paint(Solid(Segment({64.0f, 18.0f}, {65.0f, 8.0f}, 1.3f)), {0.12f, 0.08f, 0.05f, 1.0f});
    write("candle", c);
}

void Meteor(const SpriteWriter& write) {
    // A shooting star lying along x: a bright head at the right edge and a tail thinning to the left.
    SpriteCanvas c(kSize, kSize);
    const Vec2 head{116.0f, 64.0f};
    c.AddLight(
        [head](Vec2 p) {
            const float along = (head.x - p.x) / 112.0f;  // 0 at the head, 1 at the tail's end
            if (along < 0.0f || along > 1.0f) return 0.0f;
            const float halfWidth = 0.6f + 3.0f * (1.0f - along);
            const float across = (p.y - head.y) / halfWidth;
            return std::pow(1.0f - along, 1.6f) * std::exp(-across * across);
        },
        kWhite);
    c.AddLight(Halo(Circle(head, 2.0f), 7.0f), kWhite);
    write("meteor", c);
}

const bool kRegistered = RegisterSpriteGroup("particles", [](const SpriteWriter& write) {
    SoftCircle(write);
    Bokeh(write);
    Heart(write);
    Star(write);
    Sparkle(write);
    Ring(write);
    Confetti(write);
    Streak(write);
    GlowDot(write);
    SnowFlake(write);
    Petal(write);
    Flare(write);
    PaperPlane(write);
    Balloon(write);
    Lantern(write);
    Bubble(write);
    Flame(write);
    Candle(write);
    Meteor(write);
});

}  // namespace

}  // namespace pulsereel::sprites
