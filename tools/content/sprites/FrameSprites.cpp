// Frames and decorations of the themes and transitions: photo frames drawn at
// the size they are shown (their insides stay clear for the photo), a ring for
// a radial fill, corner flourishes, equaliser bars and soft shades. All white
// where the theme tints them, except the polaroid card.

#include <algorithm>
#include <cmath>

#include "tools/content/sprites/SpriteGroups.h"

namespace pulsereel::sprites {

namespace {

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

/// A corner ornament for a frame's top-left corner (themes mirror it for the
/// others): a star on the corner at (30, 30) and two fading strokes along the
/// edges, with dots.
void Corner(const SpriteWriter& write) {
    SpriteCanvas c(180, 180);
    const Vec2 corner{30.0f, 30.0f};
    for (const Vec2 end : {Vec2{172.0f, 30.0f}, Vec2{30.0f, 172.0f}}) {
        const Vec2 along = end - corner;
        const float length = Length(along);
        c.Paint(
            [=](Vec2 p) {
                const Vec2 d = p - corner;
                const float t = std::clamp((d.x * along.x + d.y * along.y) / (length * length), 0.0f, 1.0f);
                const float fade = 1.0f - t;
                return Solid(Segment(corner, end, 2.0f))(p) * fade * fade;
            },
            kWhite);
        for (int i = 1; i <= 3; ++i) {
            const Vec2 dot = corner + along * (0.18f * i + 0.12f) + Vec2{along.y, along.x} * (7.0f / length);
            c.Paint(Solid(Circle(dot, 3.2f - 0.6f * i)), kWhite);
        }
    }
    const Distance star = Star(corner, 4, 5.0f, 22.0f);
    c.Paint(Times(Halo(star, 8.0f), 0.6f), kWhite);
    c.Paint(Solid(star), kWhite);
    write("corner_flourish", c);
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
    Shade(write);
});

}  // namespace

}  // namespace pulsereel::sprites
