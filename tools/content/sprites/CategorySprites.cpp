// Category icons: a coloured round badge with a white symbol.

#include <cmath>

#include "tools/content/sprites/SpriteGroups.h"

namespace pulsereel::sprites {

namespace {

// Draws the 96 px category icons, each a mostly white symbol on a badge of its own colour. A
// drawing function takes the canvas Badge returns, paints its symbol in offsets from the centre
// and passes the result to the writer under the icon's name. The functions share no state; the
// callback registered at the end runs them in turn.
constexpr int kIcon = 96;
constexpr float kPi = 3.14159265358979f;

SpriteCanvas Badge(Rgba colour) {
    SpriteCanvas c(kIcon, kIcon);
    c.Paint(Solid(Circle(c.Centre(), 46.0f)), colour);
    // The highlight stays inside the badge: its centre lies about 12.8 px off, and 12.8 + 30 =
    // 42.8 is short of 46.
    c.Paint(Times(Solid(Circle(c.Centre() + Vec2{-8.0f, -10.0f}, 30.0f)), 0.12f), kWhite);
    return c;
}

void Birthday(const SpriteWriter& write) {
    SpriteCanvas c = Badge({1.0f, 0.55f, 0.2f, 1.0f});
    const Vec2 o = c.Centre();
    // Box sizes are half extents, so the tiers span y 3 to 25 and -9 to 5 and overlap by 2 px,
    // leaving no seam.
    c.Paint(Solid(Box(o + Vec2{0.0f, 14.0f}, {24.0f, 11.0f}, 3.0f)), kWhite);
    c.Paint(Solid(Box(o + Vec2{0.0f, -2.0f}, {17.0f, 7.0f}, 3.0f)), kWhite);
    for (const float x : {-9.0f, 0.0f, 9.0f}) {
        c.Paint(Solid(Segment(o + Vec2{x, -10.0f}, o + Vec2{x, -19.0f}, 1.8f)), kWhite);
        c.Paint(Solid(Ellipse(o + Vec2{x, -25.0f}, {2.6f, 4.2f})), {1.0f, 0.95f, 0.6f, 1.0f});
    }
    write("birthday", c);
}

void Love(const SpriteWriter& write) {
    SpriteCanvas c = Badge({0.93f, 0.22f, 0.42f, 1.0f});
    c.Paint(Solid(Heart(c.Centre() + Vec2{0.0f, 2.0f}, 50.0f)), kWhite);
    write("love", c);
}

void Party(const SpriteWriter& write) {
    SpriteCanvas c = Badge({0.55f, 0.3f, 0.95f, 1.0f});
    const Vec2 o = c.Centre();
    // A party popper: a cone and bursts of confetti from its mouth.
    c.Paint(Solid(Polygon({o + Vec2{-24.0f, 24.0f}, o + Vec2{-4.0f, -8.0f}, o + Vec2{8.0f, 4.0f}})), kWhite);
    Scatter scatter(7);
    for (int i = 0; i < 7; ++i) {
        // With y running down, -pi/4 points to the upper right. Angle and radius come in turn from
        // one scatter, so swapping these two lines changes the picture.
        const float angle = -kPi * 0.25f + scatter.Range(-0.9f, 0.9f);
        const float r = scatter.Range(14.0f, 26.0f);
        const Vec2 p = o + Vec2{2.0f, -2.0f} + Vec2{std::cos(angle), std::sin(angle)} * r;
        c.Paint(Solid(Box(p, {2.0f, 4.5f}, 1.0f, angle)), kWhite);
    }
    write("party", c);
}

void Nature(const SpriteWriter& write) {
    SpriteCanvas c = Badge({0.2f, 0.7f, 0.4f, 1.0f});
    const Vec2 o = c.Centre();
    const Distance leaf = [o](Vec2 p) {
        const Vec2 q = Rotated(p - o, kPi * 0.25f);
        // The larger of the two disc distances is negative only inside both discs, which leaves a
        // lens 2 * (30 - 16) = 28 px wide.
        return std::max(Length(q - Vec2{-16.0f, 0.0f}) - 30.0f, Length(q - Vec2{16.0f, 0.0f}) - 30.0f);
    };
    c.Paint(Solid(leaf), kWhite);
    // Repeats the badge's colour so the vein looks cut out of the leaf; change both together.
    c.Paint(Solid(Segment(o + Vec2{-18.0f, 18.0f}, o + Vec2{14.0f, -14.0f}, 1.6f)), {0.2f, 0.7f, 0.4f, 1.0f});
    write("nature", c);
}

void Travel(const SpriteWriter& write) {
    SpriteCanvas c = Badge({0.1f, 0.62f, 0.72f, 1.0f});
    const Vec2 o = c.Centre();
    // A paper plane climbing to the upper right, with a dashed trail behind it.
    const Vec2 nose = o + Vec2{24.0f, -20.0f};
    c.Paint(Solid(Polygon({nose, o + Vec2{-18.0f, -10.0f}, o + Vec2{-2.0f, 2.0f}})), kWhite);
    c.Paint(Solid(Polygon({nose, o + Vec2{-2.0f, 2.0f}, o + Vec2{4.0f, 18.0f}})), {0.85f, 0.95f, 1.0f, 1.0f});
    for (int i = 0; i < 3; ++i) {
        const Vec2 a = o + Vec2{-8.0f - 9.0f * i, 12.0f + 6.0f * i};
        c.Paint(Solid(Segment(a, a + Vec2{-5.0f, 3.0f}, 1.6f)), kWhite);
    }
    write("travel", c);
}

void Glow(const SpriteWriter& write) {
    SpriteCanvas c = Badge({0.15f, 0.55f, 0.95f, 1.0f});
    const Vec2 o = c.Centre();
    c.Paint(Solid(Star(o, 4, 6.0f, 26.0f)), kWhite);
    c.Paint(Solid(Star(o + Vec2{18.0f, -18.0f}, 4, 2.5f, 10.0f)), kWhite);
    write("glow", c);
}

void Winter(const SpriteWriter& write) {
    SpriteCanvas c = Badge({0.35f, 0.75f, 0.95f, 1.0f});
    const Vec2 o = c.Centre();
    for (int i = 0; i < 3; ++i) {
        // Each line runs through the centre to both sides, so three turns of 60 degrees give six
        // arms.
        const Vec2 arm = Rotated({0.0f, -26.0f}, kPi / 3.0f * i);
        c.Paint(Solid(Segment(o - arm, o + arm, 2.6f)), kWhite);
    }
    write("winter", c);
}

const bool kRegistered = RegisterSpriteGroup("categories", [](const SpriteWriter& write) {
    Birthday(write);
    Love(write);
    Party(write);
    Nature(write);
    Travel(write);
    Glow(write);
    Winter(write);
});

}  // namespace

}  // namespace pulsereel::sprites
