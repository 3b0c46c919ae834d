// Theme and transition backgrounds: soft full-frame pictures behind the photos,
// drawn at half the 720 x 1280 frame (they are smooth, so the renderer's
// filtering scales them up cleanly), and the placeholder photos a theme or a
// transition shows before the user picks theirs.

#include <algorithm>
#include <cmath>

#include "tools/content/sprites/SpriteGroups.h"

namespace pulsereel::sprites {

namespace {

// Positions mostly follow these two, but radii, glow widths and the spacing of the grid are in
// canvas pixels, so another size changes the proportions of the pictures.
constexpr int kWidth = 360;  // half the composition's frame
constexpr int kHeight = 640;

// The result is opaque whatever alpha the inputs have, and `t` is not clamped, so callers keep it
// within 0..1.
Rgba Mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f};
}

/// A vertical gradient through three colours (top, middle, bottom), painted row by row.
void Gradient(SpriteCanvas& c, Rgba top, Rgba middle, Rgba bottom) {
    for (int y = 0; y < c.height(); ++y) {
        // Samples the centre of the row. On a 640-row canvas, row 160 has t = 0.2508 and mixes top
        // and middle about half and half; from row 320 on the lower pair takes over.
        const float t = (y + 0.5f) / c.height();
        const Rgba colour = t < 0.5f ? Mix(top, middle, t * 2.0f) : Mix(middle, bottom, t * 2.0f - 1.0f);
        // The shape covers every point, so the one-row area alone confines the colour to row y.
        c.Paint([](Vec2) { return 1.0f; }, colour, {0, y, c.width(), y + 1});
    }
}

/// Out-of-focus lights scattered over the picture.
void Bokeh(SpriteCanvas& c, unsigned seed, int count, Rgba colour, float minRadius, float maxRadius) {
    // The seed fixes the picture, and the order of the draws is part of it: one more Range call in
    // the loop would move every later light. Inside braces x is drawn before y, an order the
    // language guarantees.
    Scatter scatter(seed);
    for (int i = 0; i < count; ++i) {
        const Vec2 p{scatter.Range(0.0f, static_cast<float>(c.width())), scatter.Range(0.0f, static_cast<float>(c.height()))};
        const float r = scatter.Range(minRadius, maxRadius);
        const float a = scatter.Range(0.08f, 0.28f);
        // The area must hold the softened rim too: a radius of 20 has a softness of 7 and an area
        // reaching 30 from the centre.
        c.AddLight(Times(Soft(Circle(p, r), r * 0.35f), a), colour, Area::Around(p, r * 1.5f));
    }
}

void Stars(SpriteCanvas& c, unsigned seed, int count) {
    Scatter scatter(seed);
    for (int i = 0; i < count; ++i) {
        // Stars keep to the upper four fifths, rows 0 to 512 of 640, which leaves the foot of the
        // picture to the glow that Midnight adds there.
        const Vec2 p{scatter.Range(0.0f, static_cast<float>(c.width())), scatter.Range(0.0f, c.height() * 0.8f)};
        const float r = scatter.Range(0.3f, 1.3f);
        c.AddLight(Times(Halo(Circle(p, r), 1.6f), scatter.Range(0.35f, 1.0f)), {0.9f, 0.93f, 1.0f, 1.0f},
                   Area::Around(p, 6.0f));
    }
}

void RoseDusk(const SpriteWriter& write) {
    SpriteCanvas c(kWidth, kHeight);
    Gradient(c, {0.36f, 0.09f, 0.30f, 1.0f}, {0.78f, 0.27f, 0.45f, 1.0f}, {0.98f, 0.62f, 0.55f, 1.0f});
    Bokeh(c, 11, 26, {1.0f, 0.75f, 0.85f, 1.0f}, 8.0f, 30.0f);
    write("rose_dusk", c);
}

void GoldenHour(const SpriteWriter& write) {
    SpriteCanvas c(kWidth, kHeight);
    Gradient(c, {0.98f, 0.72f, 0.35f, 1.0f}, {0.96f, 0.48f, 0.24f, 1.0f}, {0.45f, 0.16f, 0.22f, 1.0f});
    const Vec2 sun{kWidth * 0.5f, kHeight * 0.42f};
    c.AddLight(Times(Halo(Circle(sun, 24.0f), 170.0f), 0.32f), {1.0f, 0.85f, 0.55f, 1.0f});
    // Fourteen steps of 0.449 radians make 6.286, a full turn, so the rays are evenly spaced. At
    // 700 pixels they outrun the farthest corner, about 413 pixels from the sun, so no tip shows.
    for (int i = 0; i < 14; ++i) {
        // Soft rays fanning out of the sun.
        const Vec2 tip = sun + Rotated({0.0f, -700.0f}, 0.449f * i);
        c.AddLight(Times(Halo(Segment(sun, tip, 3.0f), 18.0f), 0.05f), {1.0f, 0.9f, 0.7f, 1.0f});
    }
    write("golden_hour", c);
}

void Midnight(const SpriteWriter& write) {
    SpriteCanvas c(kWidth, kHeight);
    Gradient(c, {0.02f, 0.03f, 0.10f, 1.0f}, {0.06f, 0.09f, 0.26f, 1.0f}, {0.18f, 0.12f, 0.36f, 1.0f});
    Stars(c, 5, 170);
    // The centre lies below the bottom edge, at row 672, and the ellipse is wider than the frame,
    // so only its upper arc, from row 552, and the halo above it show.
    c.AddLight(Times(Halo(Ellipse({kWidth * 0.5f, kHeight * 1.05f}, {260.0f, 120.0f}), 160.0f), 0.35f),
               {0.45f, 0.3f, 0.9f, 1.0f});
    write("midnight", c);
}

void NeonNight(const SpriteWriter& write) {
    SpriteCanvas c(kWidth, kHeight);
    Gradient(c, {0.07f, 0.02f, 0.14f, 1.0f}, {0.12f, 0.03f, 0.22f, 1.0f}, {0.03f, 0.01f, 0.08f, 1.0f});
    // A receding floor grid of thin glowing lines.
    const float horizon = kHeight * 0.72f;
    for (int i = -8; i <= 8; ++i) {
        const Vec2 far{kWidth * 0.5f + i * 10.0f, horizon};
        const Vec2 near{kWidth * 0.5f + i * 90.0f, static_cast<float>(kHeight)};
        c.AddLight(Times(Halo(Segment(far, near, 0.4f), 2.5f), 0.5f), {1.0f, 0.2f, 0.8f, 1.0f});
    }
    // The exponent above 1 widens the gaps towards the viewer: the first is about 5 pixels, the
    // last about 43. Dividing by 7.0f puts j = 0 on the horizon and j = 7 on the bottom edge.
    for (int j = 0; j < 8; ++j) {
        const float y = horizon + (kHeight - horizon) * std::pow(j / 7.0f, 1.8f);
        // A band of 10 rows either side is enough for a glow 2.5 wide and saves visiting the whole
        // canvas for each line.
        c.AddLight(Times(Halo(Segment({0.0f, y}, {static_cast<float>(kWidth), y}, 0.4f), 2.5f), 0.45f),
                   {0.2f, 0.8f, 1.0f, 1.0f}, {0, static_cast<int>(y) - 10, kWidth, static_cast<int>(y) + 10});
    }
    c.AddLight(Times(Halo(Segment({0.0f, horizon}, {static_cast<float>(kWidth), horizon}, 1.0f), 40.0f), 0.35f),
               {1.0f, 0.3f, 0.7f, 1.0f});
    write("neon_night", c);
}

void MintGarden(const SpriteWriter& write) {
    SpriteCanvas c(kWidth, kHeight);
    Gradient(c, {0.80f, 0.95f, 0.90f, 1.0f}, {0.48f, 0.82f, 0.76f, 1.0f}, {0.15f, 0.47f, 0.47f, 1.0f});
    // The leaves and the lights below use separate seeds, so changing the number of leaves does
    // not move the lights.
    Scatter scatter(23);
    for (int i = 0; i < 30; ++i) {
        // Drifting leaves and petals in two soft tints.
        const Vec2 p{scatter.Range(0.0f, static_cast<float>(kWidth)), scatter.Range(0.0f, static_cast<float>(kHeight))};
        const float size = scatter.Range(6.0f, 16.0f);
        const Rgba tint = i % 3 == 0 ? Rgba{1.0f, 0.85f, 0.88f, 0.55f} : Rgba{0.9f, 1.0f, 0.95f, 0.4f};
        // An ellipse looks the same after half a turn, so angles up to 3.14 cover every direction.
        // The 3 extra pixels leave room for the soft edge.
        c.Paint(Soft(Ellipse(p, {size, size * 0.45f}, scatter.Range(0.0f, 3.14f)), 1.5f), tint, Area::Around(p, size + 3.0f));
    }
    Bokeh(c, 29, 14, {1.0f, 1.0f, 0.9f, 1.0f}, 10.0f, 26.0f);
    write("mint_garden", c);
}

void FilmGrey(const SpriteWriter& write) {
    SpriteCanvas c(kWidth, kHeight);
    Gradient(c, {0.18f, 0.18f, 0.19f, 1.0f}, {0.32f, 0.32f, 0.33f, 1.0f}, {0.08f, 0.08f, 0.09f, 1.0f});
    c.AddLight(Times(Halo(Circle({kWidth * 0.5f, kHeight * 0.45f}, 20.0f), 260.0f), 0.25f), kWhite);
    Scatter scatter(41);
    // Film grain: shades from black to white at a quarter of full strength, so specks both darken
    // and lighten the gradient.
    for (int i = 0; i < 400; ++i) {
        const Vec2 p{scatter.Range(0.0f, static_cast<float>(kWidth)), scatter.Range(0.0f, static_cast<float>(kHeight))};
        const float shade = scatter.Range(0.0f, 1.0f);
        c.Paint(Times(Soft(Circle(p, 0.6f), 0.8f), 0.25f), {shade, shade, shade, 1.0f}, Area::Around(p, 3.0f));
    }
    write("film_grey", c);
}

void StageBackground(const SpriteWriter& write) {
    SpriteCanvas c(kWidth, kHeight);
    Gradient(c, {0.05f, 0.05f, 0.08f, 1.0f}, {0.10f, 0.09f, 0.14f, 1.0f}, {0.03f, 0.03f, 0.05f, 1.0f});
    write("stage", c);
}

/// A placeholder photo: an evening landscape (sky, sun, hills) in the given colours.
void Landscape(SpriteCanvas& c, Rgba skyTop, Rgba skyLow, Rgba sun, Rgba hillFar, Rgba hillNear) {
    // The middle colour is already 60% of the way to `skyLow`, so the sky changes faster in its
    // upper half than near the horizon.
    Gradient(c, skyTop, Mix(skyTop, skyLow, 0.6f), skyLow);
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    // The order gives the depth: the glow goes under the sun's disc, then the far hill, then the
    // near one over it. Sizes are fractions of the canvas, so the scene fits other dimensions.
    c.AddLight(Times(Halo(Circle({w * 0.62f, h * 0.46f}, w * 0.09f), w * 0.35f), 0.6f), sun);
    c.Paint(Solid(Circle({w * 0.62f, h * 0.46f}, w * 0.09f)), sun);
    c.Paint(Solid(Ellipse({w * 0.2f, h * 0.78f}, {w * 0.75f, h * 0.2f})), hillFar);
    c.Paint(Solid(Ellipse({w * 0.95f, h * 0.92f}, {w * 0.8f, h * 0.22f})), hillNear);
}

// These are drawn at photo proportions, 3:4 upright and 4:3 across, not at the size of the
// backgrounds.
void Placeholders(const SpriteWriter& write) {
    SpriteCanvas dusk(480, 640);
    Landscape(dusk, {0.25f, 0.22f, 0.55f, 1.0f}, {0.98f, 0.6f, 0.45f, 1.0f}, {1.0f, 0.92f, 0.7f, 1.0f},
              {0.33f, 0.2f, 0.4f, 1.0f}, {0.16f, 0.1f, 0.22f, 1.0f});
    write("photo_dusk", dusk);
    SpriteCanvas sea(640, 480);
    Gradient(sea, {0.35f, 0.65f, 0.92f, 1.0f}, {0.75f, 0.88f, 0.98f, 1.0f}, {0.1f, 0.4f, 0.6f, 1.0f});
    sea.Paint(Solid(Box({320.0f, 370.0f}, {330.0f, 110.0f}, 0.0f)), {0.08f, 0.38f, 0.58f, 1.0f});
    sea.AddLight(Times(Halo(Circle({470.0f, 130.0f}, 40.0f), 120.0f), 0.5f), {1.0f, 0.95f, 0.8f, 1.0f});
    sea.Paint(Solid(Circle({470.0f, 130.0f}, 40.0f)), {1.0f, 0.97f, 0.85f, 1.0f});
    // Centred on the bottom edge, so only the upper half shows: a beach rising to row 410 in the
    // middle and 438 at the sides. It is painted last to cover the foot of the sea.
    sea.Paint(Solid(Ellipse({320.0f, 480.0f}, {400.0f, 70.0f})), {0.95f, 0.86f, 0.68f, 1.0f});
    write("photo_sea", sea);
    SpriteCanvas hills(480, 640);
    Landscape(hills, {0.45f, 0.75f, 0.95f, 1.0f}, {0.85f, 0.95f, 0.98f, 1.0f}, {1.0f, 1.0f, 0.9f, 1.0f},
              {0.45f, 0.7f, 0.4f, 1.0f}, {0.25f, 0.5f, 0.28f, 1.0f});
    write("photo_hills", hills);
}

// The initialiser runs during static initialisation and registers the group; the variable itself
// holds nothing the drawing code reads. Each function makes its own canvas and seeds its own
// scatter, so their order here does not affect the pictures.
const bool kRegistered = RegisterSpriteGroup("backgrounds", [](const SpriteWriter& write) {
    RoseDusk(write);
    GoldenHour(write);
    Midnight(write);
    NeonNight(write);
    MintGarden(write);
    FilmGrey(write);
    StageBackground(write);
    Placeholders(write);
});

}  // namespace

}  // namespace pulsereel::sprites
