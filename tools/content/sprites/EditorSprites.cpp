// The editor screen's icons: white line icons on a transparent ground, tinted
// by the interface (accent for the chosen state), plus the round slider handle
// and the quality option markers.

#include <cmath>
#include <numbers>

#include "tools/content/sprites/SpriteGroups.h"

namespace pulsereel::sprites {

namespace {

// Draws the editor's icons and control pictures. Most icons are built as one distance shape,
// combined from lines, outlines and cut-outs, which Write paints in a single white pass on a clear
// canvas and hands to the writer by name. The control pictures need several layers or other canvas
// sizes, so they paint their own canvases. The registered callback runs both sets.
constexpr int kIcon = 96;
constexpr float kStroke = 4.5f;  // half width of an icon's line

/// An arc of a ring from `from` to `to` radians (0 = right, clockwise on screen).
Distance Arc(Vec2 centre, float radius, float from, float to) {
    const Distance ring = Ring(centre, radius, kStroke);
    const float middle = 0.5f * (from + to);
    const float half = 0.5f * (to - from);
    return [=](Vec2 p) {
        const Vec2 d = p - centre;
        // Measures the angle from the arc's middle and wraps it to -pi..pi, so one comparison with
        // the half span works across atan2's jump. For an arc from 0 to 1.5 pi the middle and half
        // span are both 0.75 pi: a point at -0.75 pi gives -1.5 pi, wraps to 0.5 pi and is on the
        // arc.
        float angle = std::atan2(d.y, d.x) - middle;
        while (angle > std::numbers::pi_v<float>) angle -= 2.0f * std::numbers::pi_v<float>;
        while (angle < -std::numbers::pi_v<float>) angle += 2.0f * std::numbers::pi_v<float>;
        if (std::abs(angle) <= half) return ring(p);
        // Beyond the span the nearest part of the arc is one of its ends, so the distance to the
        // closer end, less the half width, gives round caps.
        const Vec2 a = centre + Vec2{std::cos(from), std::sin(from)} * radius;
        const Vec2 b = centre + Vec2{std::cos(to), std::sin(to)} * radius;
        return std::min(Length(p - a), Length(p - b)) - kStroke;
    };
}

Distance Line(Vec2 a, Vec2 b) { return Segment(a, b, kStroke); }

/// A circular arrow: most of a ring with a head at its end.
Distance CircularArrow(Vec2 o, float radius) {
    const float end = -0.45f * std::numbers::pi_v<float>;
    const Vec2 tip = o + Vec2{std::cos(end), std::sin(end)} * radius;
    // These offsets are in pixels, not fractions of the radius, so the head keeps its size when
    // the radius changes.
    const Distance head = Polygon({tip + Vec2{-2.0f, -12.0f}, tip + Vec2{14.0f, 2.0f}, tip + Vec2{-6.0f, 12.0f}});
    // The arc covers 1.75 pi - 0.35, about 5.15 radians or 295 degrees, and leaves about 65
    // degrees open.
    return Union(Arc(o, radius, end + 0.35f, end + 1.75f * std::numbers::pi_v<float>), head);
}

void Write(const SpriteWriter& write, const std::string& name, const Distance& shape) {
    SpriteCanvas c(kIcon, kIcon);
    c.Paint(Solid(shape), kWhite);
    write(name, c);
}

void Icons(const SpriteWriter& write) {
    // Must match the centre of the canvas that Write creates, as the shapes are built before it
    // exists.
    const Vec2 o{kIcon * 0.5f, kIcon * 0.5f};
    Write(write, "play", Polygon({o + Vec2{-16, -24}, o + Vec2{26, 0}, o + Vec2{-16, 24}}));
    Write(write, "replay", CircularArrow(o, 26.0f));
    Write(write, "back", Union(Line(o + Vec2{8, -22}, o + Vec2{-14, 0}), Line(o + Vec2{-14, 0}, o + Vec2{8, 22})));
    Write(write, "close", Union(Line(o + Vec2{-20, -20}, o + Vec2{20, 20}), Line(o + Vec2{20, -20}, o + Vec2{-20, 20})));
    Write(write, "edit", Union(Segment(o + Vec2{-18, 18}, o + Vec2{16, -16}, 7.0f),
                               Line(o + Vec2{-26, 28}, o + Vec2{26, 28})));
    Write(write, "export", Union(Union(Line(o + Vec2{0, 10}, o + Vec2{0, -26}),
                                       Union(Line(o + Vec2{0, -26}, o + Vec2{-14, -12}), Line(o + Vec2{0, -26}, o + Vec2{14, -12}))),
                                 Union(Union(Line(o + Vec2{-26, 0}, o + Vec2{-26, 26}), Line(o + Vec2{26, 0}, o + Vec2{26, 26})),
                                       Line(o + Vec2{-26, 26}, o + Vec2{26, 26}))));
    // The subtracted box spans y 16 to 36 and so cuts through the bottom wall at 12 + 16 = 28,
    // opening a doorway 12 px wide.
    Write(write, "home", Union(Union(Line(o + Vec2{-28, -2}, o + Vec2{0, -28}), Line(o + Vec2{0, -28}, o + Vec2{28, -2})),
                               Subtract(BoxOutline(o + Vec2{0, 12}, {18, 16}, 3, kStroke), Box(o + Vec2{0, 26}, {6, 10}, 0))));
    Write(write, "heart_on", Heart(o, 64.0f));
    // The outer heart is the same as heart_on's, so the icon keeps its outline when the state
    // changes.
    Write(write, "heart_off", Subtract(Heart(o, 64.0f), Heart(o + Vec2{0, -1}, 48.0f)));
    Write(write, "templates", Union(Star(o + Vec2{-6, 4}, 4, 6.0f, 28.0f), Star(o + Vec2{24, -22}, 4, 3.0f, 12.0f)));
    Write(write, "themes", Union(BoxOutline(o, {28, 28}, 6, kStroke), BoxOutline(o, {16, 16}, 3, 3.0f)));
    // The back square is cut by a box of half size 22, the front square's 18 plus 4. That ends
    // just within the front line's outer edge at 22.5, so the back square seems to pass behind it
    // without a gap.
    Write(write, "transitions", Union(BoxOutline(o + Vec2{-8, 8}, {18, 18}, 4, kStroke),
                                      Subtract(BoxOutline(o + Vec2{10, -10}, {18, 18}, 4, kStroke), Box(o + Vec2{-8, 8}, {22, 22}, 4))));
    Write(write, "photos", Union(BoxOutline(o, {30, 24}, 5, kStroke),
                                 Union(Polygon({o + Vec2{-22, 16}, o + Vec2{-6, -4}, o + Vec2{8, 16}}), Circle(o + Vec2{14, -8}, 6.0f))));
    Write(write, "music", Union(Union(Ellipse(o + Vec2{-12, 20}, {11, 8}, -0.4f), Ellipse(o + Vec2{18, 12}, {11, 8}, -0.4f)),
                                Union(Union(Line(o + Vec2{-3, 18}, o + Vec2{-3, -24}), Line(o + Vec2{27, 10}, o + Vec2{27, -30})),
                                      Segment(o + Vec2{-3, -24}, o + Vec2{27, -30}, 6.0f))));
    Write(write, "text", Union(Line(o + Vec2{-24, -24}, o + Vec2{24, -24}), Line(o + Vec2{0, -24}, o + Vec2{0, 28})));
    Write(write, "layers", Union(BoxOutline(o + Vec2{0, -8}, {24, 12}, 4, kStroke), Line(o + Vec2{-24, 16}, o + Vec2{24, 16})));
    Write(write, "reset", CircularArrow(o, 22.0f));
    Write(write, "watermark", Union(Subtract(Circle(o, 30.0f), Circle(o, 22.0f)), Line(o + Vec2{-20, 20}, o + Vec2{20, -20})));
    Write(write, "spinner", Arc(o, 28.0f, 0.0f, 1.5f * std::numbers::pi_v<float>));
}

void Controls(const SpriteWriter& write) {
    SpriteCanvas handle(64, 64);
    // The shadow goes down first, so the white disc covers its middle and only the soft rim shows.
    handle.Paint(Times(Halo(Circle(handle.Centre(), 20.0f), 8.0f), 0.35f), {0.0f, 0.0f, 0.0f, 1.0f});
    handle.Paint(Solid(Circle(handle.Centre(), 20.0f)), kWhite);
    write("slider_handle", handle);
    SpriteCanvas on(64, 64);
    on.Paint(Solid(Ring(on.Centre(), 24.0f, 3.0f)), kWhite);
    on.Paint(Solid(Circle(on.Centre(), 14.0f)), kWhite);
    write("option_on", on);
    SpriteCanvas off(64, 64);
    // The same ring as option_on, only fainter, so the marker does not shift or resize when
    // chosen.
    off.Paint(Solid(Ring(off.Centre(), 24.0f, 3.0f)), {1.0f, 1.0f, 1.0f, 0.6f});
    write("option_off", off);
    SpriteCanvas pill(128, 64);
    // A corner radius equal to the half height of 30 turns the short sides into half circles.
    pill.Paint(Solid(Box(pill.Centre(), {62.0f, 30.0f}, 30.0f)), kWhite);
    write("pill", pill);
    SpriteCanvas disc(128, 128);
    disc.Paint(Solid(Circle(disc.Centre(), 62.0f)), kWhite);
    write("disc", disc);
}

// The initialiser registers the group during static initialisation; nothing reads the constant
// afterwards.
const bool kRegistered = RegisterSpriteGroup("editor", [](const SpriteWriter& write) {
    Icons(write);
    Controls(write);
});

}  // namespace

}  // namespace pulsereel::sprites
