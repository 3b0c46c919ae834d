// The launch screen: the splash backdrop in three sizes (a small, a medium and a
// large screen each get theirs, so nothing is scaled far), the app's mark with
// its beat ring and loading dot, and the dialogs' card, buttons and icons.
// Dark and quiet, with the one accent gradient the mark carries.

#include <algorithm>
#include <cmath>

#include "tools/content/sprites/SpriteGroups.h"

namespace pulsereel::sprites {

namespace {

constexpr Rgba kNight{0.051f, 0.047f, 0.090f, 1.0f};     // the backdrop's top
constexpr Rgba kDusk{0.090f, 0.063f, 0.161f, 1.0f};      // the backdrop's bottom
constexpr Rgba kMagenta{1.0f, 0.27f, 0.52f, 1.0f};       // the accent, as the editor's borders
constexpr Rgba kViolet{0.51f, 0.35f, 1.0f, 1.0f};
constexpr Rgba kCard{0.114f, 0.102f, 0.169f, 1.0f};
constexpr Rgba kHairline{1.0f, 1.0f, 1.0f, 0.08f};

Rgba Mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

/// Fills a shape with the accent gradient, magenta at the top-left to violet at the bottom-right.
void AccentFill(SpriteCanvas& c, const Distance& shape, Vec2 from, Vec2 to) {
    const Vec2 span = to - from;
    const float length2 = span.x * span.x + span.y * span.y;
    for (int y = 0; y < c.height(); ++y) {
        for (int x = 0; x < c.width(); x += 8) {
            // Columns of eight pixels share a colour: the gradient moves slowly enough.
            const Vec2 p{x + 4.0f, y + 0.5f};
            const float t = std::clamp(((p.x - from.x) * span.x + (p.y - from.y) * span.y) / length2, 0.0f, 1.0f);
            c.Paint(Solid(shape), Mix(kMagenta, kViolet, t), {x, y, std::min(x + 8, c.width()), y + 1});
        }
    }
}

/// The full-screen backdrop at `width` x 16:9: the night gradient, a violet glow
/// behind where the mark stands and a faint magenta one low on the left.
void Backdrop(const SpriteWriter& write, const std::string& name, int width) {
    const int height = width * 16 / 9;
    const float unit = width / 720.0f;  // the layout's reference pixels
    SpriteCanvas c(width, height);
    for (int y = 0; y < height; ++y) {
        const float t = (y + 0.5f) / height;
        c.Paint([](Vec2) { return 1.0f; }, Mix(kNight, kDusk, t * t), {0, y, width, y + 1});
    }
    const Vec2 mark{width * 0.5f, height * 0.42f};
    c.AddLight(Times(Halo(Circle(mark, 40.0f * unit), 420.0f * unit), 0.22f), kViolet);
    c.AddLight(Times(Halo(Circle({width * 0.1f, height * 0.9f}, 30.0f * unit), 380.0f * unit), 0.10f), kMagenta);
    // A few far, soft lights, as out-of-focus stage lamps.
    Scatter scatter(7);
    for (int i = 0; i < 14; ++i) {
        const Vec2 p{scatter.Range(0.0f, static_cast<float>(width)), scatter.Range(0.0f, static_cast<float>(height))};
        const float r = scatter.Range(6.0f, 22.0f) * unit;
        c.AddLight(Times(Soft(Circle(p, r), r * 0.6f), scatter.Range(0.03f, 0.08f)), {0.8f, 0.75f, 1.0f, 1.0f},
                   Area::Around(p, r * 2.0f));
    }
    write(name, c);
}

/// The app's mark: a rounded square in the accent gradient holding a white play sign.
void Mark(const SpriteWriter& write) {
    SpriteCanvas c(256, 256);
    const Vec2 o = c.Centre();
    c.Paint(Times(Halo(Box(o, {86.0f, 86.0f}, 40.0f), 26.0f), 0.45f), kViolet);
    AccentFill(c, Box(o, {86.0f, 86.0f}, 40.0f), o - Vec2{86.0f, 86.0f}, o + Vec2{86.0f, 86.0f});
    c.Paint(Solid(Polygon({o + Vec2{-26.0f, -42.0f}, o + Vec2{-26.0f, 42.0f}, o + Vec2{44.0f, 0.0f}})), kWhite);
    write("mark", c);
}

/// The beat ring that swells out of the mark: white, tinted by the scene.
void BeatRing(const SpriteWriter& write) {
    SpriteCanvas c(256, 256);
    const Vec2 o = c.Centre();
    c.Paint(Times(Halo(Ring(o, 110.0f, 2.5f), 6.0f), 0.5f), kWhite);
    c.Paint(Solid(Ring(o, 110.0f, 2.5f)), kWhite);
    write("beat_ring", c);
}

void Dot(const SpriteWriter& write) {
    SpriteCanvas c(32, 32);
    c.Paint(Solid(Circle(c.Centre(), 12.0f)), kWhite);
    write("dot", c);
}

/// The loading indicator: three quarters of a ring, rounded at its ends.
void Spinner(const SpriteWriter& write) {
    SpriteCanvas c(64, 64);
    const Vec2 o = c.Centre();
    const Distance arc = Subtract(Ring(o, 24.0f, 3.5f), Box(o + Vec2{14.0f, -14.0f}, {14.0f, 14.0f}, 0.0f));
    c.Paint(Solid(Union(arc, Union(Circle(o + Vec2{0.0f, -24.0f}, 3.5f), Circle(o + Vec2{24.0f, 0.0f}, 3.5f)))), kWhite);
    write("spinner", c);
}

/// A dialog card at its size in the layout, so its corners are never stretched.
void Card(const SpriteWriter& write, const std::string& name, int height) {
    SpriteCanvas c(600, height);
    const Vec2 o = c.Centre();
    const Vec2 half{292.0f, height * 0.5f - 8.0f};
    c.Paint(Times(Halo(Box(o + Vec2{0.0f, 4.0f}, half, 32.0f), 8.0f), 0.6f), {0.0f, 0.0f, 0.0f, 1.0f});
    c.Paint(Solid(Box(o, half, 32.0f)), kCard);
    c.Paint(Solid(BoxOutline(o, half, 32.0f, 0.75f)), kHairline);
    write(name, c);
}

/// The two buttons at their layout size: the main one filled with the accent, the
/// other outlined.
void Buttons(const SpriteWriter& write) {
    SpriteCanvas primary(480, 96);
    const Vec2 o = primary.Centre();
    const Vec2 half{236.0f, 44.0f};
    AccentFill(primary, Box(o, half, 44.0f), o - Vec2{half.x, 0.0f}, o + Vec2{half.x, 0.0f});
    write("button_primary", primary);
    SpriteCanvas secondary(480, 96);
    secondary.Paint(Solid(Box(o, half, 44.0f)), {1.0f, 1.0f, 1.0f, 0.06f});
    secondary.Paint(Solid(BoxOutline(o, half, 44.0f, 1.25f)), {1.0f, 1.0f, 1.0f, 0.35f});
    write("button_secondary", secondary);
}

/// Wi-Fi arcs, struck through: no connection.
void NoConnectionIcon(const SpriteWriter& write) {
    SpriteCanvas c(112, 112);
    const Vec2 o = c.Centre();
    c.Paint(Solid(Circle(o, 54.0f)), {kMagenta.r, kMagenta.g, kMagenta.b, 0.16f});
    const Vec2 base = o + Vec2{0.0f, 22.0f};
    // Arcs are rings cut to the quarter above the base point (the wedge within 45 degrees of up).
    const Distance above = [base](Vec2 p) {
        const Vec2 d = p - base;
        return (d.y + std::fabs(d.x)) * 0.7071f;
    };
    for (const float radius : {16.0f, 30.0f, 44.0f}) {
        const Distance ring = Ring(base, radius, 3.5f);
        c.Paint(Solid([ring, above](Vec2 p) { return std::max(ring(p), above(p)); }), kWhite);
    }
    c.Paint(Solid(Circle(base, 5.0f)), kWhite);
    c.Paint(Solid(Segment(o + Vec2{-30.0f, -30.0f}, o + Vec2{30.0f, 30.0f}, 6.0f)), kCard);
    c.Paint(Solid(Segment(o + Vec2{-30.0f, -30.0f}, o + Vec2{30.0f, 30.0f}, 3.5f)), kMagenta);
    write("icon_no_connection", c);
}

/// An arrow coming down into a tray: a new version to fetch.
void UpdateIcon(const SpriteWriter& write) {
    SpriteCanvas c(112, 112);
    const Vec2 o = c.Centre();
    c.Paint(Solid(Circle(o, 54.0f)), {kViolet.r, kViolet.g, kViolet.b, 0.18f});
    c.Paint(Solid(Segment(o + Vec2{0.0f, -28.0f}, o + Vec2{0.0f, 12.0f}, 3.5f)), kWhite);
    c.Paint(Solid(Segment(o + Vec2{0.0f, 12.0f}, o + Vec2{-14.0f, -2.0f}, 3.5f)), kWhite);
    c.Paint(Solid(Segment(o + Vec2{0.0f, 12.0f}, o + Vec2{14.0f, -2.0f}, 3.5f)), kWhite);
    c.Paint(Solid(Segment(o + Vec2{-24.0f, 12.0f}, o + Vec2{-24.0f, 26.0f}, 3.5f)), kWhite);
    c.Paint(Solid(Segment(o + Vec2{-24.0f, 26.0f}, o + Vec2{24.0f, 26.0f}, 3.5f)), kWhite);
    c.Paint(Solid(Segment(o + Vec2{24.0f, 26.0f}, o + Vec2{24.0f, 12.0f}, 3.5f)), kWhite);
    write("icon_update", c);
}

const bool kRegistered = RegisterSpriteGroup("splash", [](const SpriteWriter& write) {
    Backdrop(write, "splash_small", 540);
    Backdrop(write, "splash_medium", 720);
    Backdrop(write, "splash_large", 1080);
    Mark(write);
    BeatRing(write);
    Dot(write);
    Spinner(write);
    Card(write, "dialog_card", 460);        // one button
    Card(write, "dialog_card_tall", 680);   // three
    Buttons(write);
    NoConnectionIcon(write);
    UpdateIcon(write);
});

}  // namespace

}  // namespace pulsereel::sprites
