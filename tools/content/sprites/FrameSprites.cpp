// Frames and decorations of the themes and transitions: photo frames drawn at
// the size they are shown (their insides stay clear for the photo), a ring for
// a radial fill, corner flourishes, equaliser bars and soft shades. All white
// where the theme tints them, except the polaroid card.

#include <algorithm>
#include <cmath>

#include "tools/content/sprites/SpriteGroups.h"

namespace pulsereel::sprites {

namespace {

constexpr float kPi = 3.14159265358979f;

/// A rounded frame of the given outer size: a crisp border a few pixels wide
/// with a soft glow outside and inside it.
void RoundFrame(const SpriteWriter& write) {
    SpriteCanvas c(600, 800);
    const Distance edge = BoxOutline(c.Centre(), {280.0f, 380.0f}, 26.0f, 5.0f);
    c.Paint(Times(Halo(edge, 16.0f), 0.45f), kWhite);
    c.Paint(Solid(edge), kWhite);
    write("frame_round", c);
}

void NeonFrame(const SpriteWriter& write) {
    SpriteCanvas c(620, 820);
    const Distance edge = BoxOutline(c.Centre(), {280.0f, 380.0f}, 40.0f, 2.5f);
    c.AddLight(Times(Halo(edge, 30.0f), 0.7f), kWhite);
    c.AddLight(Times(Halo(edge, 8.0f), 0.9f), kWhite);
    c.Paint(Solid(edge), kWhite);
    write("frame_neon", c);
}

/// A white instant-photo card with a clear window (520 x 560 from 40 px at the
/// top) and a wide bottom margin, casting a soft shadow.
void Polaroid(const SpriteWriter& write) {
    SpriteCanvas c(640, 780);
    const Vec2 card{320.0f, 380.0f};
    const Distance window = Box({320.0f, 60.0f + 280.0f}, {260.0f, 280.0f}, 2.0f);
    // The shadow falls outside the card only: the photo shows through the window untouched.
    const Coverage shadow = Times(Halo(Box(card + Vec2{6.0f, 12.0f}, {290.0f, 350.0f}, 6.0f), 20.0f), 0.45f);
    c.Paint([shadow, window](Vec2 p) { return window(p) < 0.0f ? 0.0f : shadow(p); }, {0.0f, 0.0f, 0.0f, 1.0f});
    c.Paint(Solid(Subtract(Box(card, {290.0f, 350.0f}, 6.0f), window)), {0.98f, 0.97f, 0.95f, 1.0f});
    write("frame_polaroid", c);
}

void LargeRing(const SpriteWriter& write) {
    SpriteCanvas c(512, 512);
    const Distance ring = Ring(c.Centre(), 236.0f, 8.0f);
    c.Paint(Times(Halo(ring, 14.0f), 0.5f), kWhite);
    c.Paint(Solid(ring), kWhite);
    write("ring_large", c);
}

/// A corner flourish for the top-left corner (the theme mirrors it by scale).
void Corner(const SpriteWriter& write) {
    SpriteCanvas c(180, 180);
    const Distance arcs = Union(Subtract(Ring({150.0f, 150.0f}, 120.0f, 2.5f), Box({150.0f, 150.0f}, {30.0f, 30.0f}, 0.0f)),
                                Ring({150.0f, 150.0f}, 96.0f, 1.5f));
    const Distance cut = Union(Box({150.0f, 90.0f}, {40.0f, 120.0f}, 0.0f), Box({90.0f, 150.0f}, {120.0f, 40.0f}, 0.0f));
    const Distance shape = Subtract(arcs, cut);
    c.Paint(Times(Halo(shape, 6.0f), 0.5f), kWhite);
    c.Paint(Solid(shape), kWhite);
    for (int i = 0; i < 5; ++i) {
        const float angle = kPi + kPi / 2.0f * (i / 4.0f);
        const Vec2 p = Vec2{150.0f, 150.0f} + Vec2{std::cos(angle), std::sin(angle)} * 140.0f;
        c.Paint(Solid(Circle(p, i == 2 ? 5.0f : 3.0f)), kWhite);
    }
    c.Paint(Solid(Star({30.0f, 30.0f}, 4, 4.0f, 16.0f)), kWhite);
    write("corner_flourish", c);
}

void EqualiserBar(const SpriteWriter& write) {
    SpriteCanvas c(24, 120);
    c.Paint(Solid(Box(c.Centre(), {9.0f, 57.0f}, 9.0f)), kWhite);
    write("eq_bar", c);
}

/// White at the bottom fading to clear at the top; tinted and turned as needed.
void Shade(const SpriteWriter& write) {
    SpriteCanvas c(8, 256);
    c.Paint(
        [](Vec2 p) {
            const float t = std::clamp(p.y / 256.0f, 0.0f, 1.0f);
            return t * t * (3.0f - 2.0f * t);
        },
        kWhite);
    write("shade", c);
}

const bool kRegistered = RegisterSpriteGroup("frames", [](const SpriteWriter& write) {
    RoundFrame(write);
    NeonFrame(write);
    Polaroid(write);
    LargeRing(write);
    Corner(write);
    EqualiserBar(write);
    Shade(write);
});

}  // namespace

}  // namespace pulsereel::sprites
