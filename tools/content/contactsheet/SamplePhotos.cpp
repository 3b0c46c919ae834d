#include "tools/content/contactsheet/SamplePhotos.h"

#include <cmath>

#include "tools/content/composition/CompositionStage.h"
#include "tools/content/sprites/SpriteCanvas.h"

namespace pulsereel::contactsheet {

namespace {

using content::kFrameHeight;
using content::kFrameWidth;
using sprites::Area;
using sprites::Rgba;
using sprites::SpriteCanvas;
using sprites::Vec2;

constexpr int kWidth = 900;  // 3:4, like most phone photos
constexpr int kHeight = 1200;
constexpr int kBand = 4;  // sky gradient band, pixels

// Alpha is fixed at 1 and the inputs' alpha is ignored, which lets callers give gradient colours
// as three numbers. A t of 0 gives a and 1 gives b; it is not clamped.
Rgba Mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f};
}

// Each band has one flat colour, taken at its top row, so the bottom colour is approached but not
// reached: for 0 to 640 the last band starts at 636 with t = 0.994. A height that is not a
// multiple of 4 spills over y1: for 0 to 810 the last band covers 808 to 812. Paint whatever lies
// below afterwards.
void Gradient(SpriteCanvas& c, int y0, int y1, Rgba top, Rgba bottom) {
    for (int y = y0; y < y1; y += kBand) {
        c.Paint([](Vec2) { return 1.0f; }, Mix(top, bottom, static_cast<float>(y - y0) / static_cast<float>(y1 - y0)),
                {0, y, c.width(), y + kBand});
    }
}

TexturePtr Finish(const SpriteCanvas& c, const char* name) {
    auto texture = std::make_shared<Texture>(c.ToPicture());
    texture->name = name;
    return texture;
}

TexturePtr DimCity(int width, int height, const char* name) {
    SpriteCanvas c(width, height);
    const int horizon = height * 19 / 30;
    Gradient(c, 0, horizon, {0.08f, 0.06f, 0.2f}, {0.55f, 0.25f, 0.35f});
    sprites::Scatter scatter(3);
    // The extra block closes the right edge. At width 720 there are 11 + 1 = 12, and the last,
    // centred on 744, starts at 714; without it the row would end at 710.
    const int blocks = width / 64 + 1;
    for (int i = 0; i < blocks; ++i) {
        // City blocks with lit windows.
        const float x = 40.0f + 64.0f * static_cast<float>(i);
        // Roofs reach down to at most 0.58 of the height, above the horizon at about 0.63, so each
        // block stands out against the sky.
        const float top = scatter.Range(0.35f, 0.58f) * static_cast<float>(height);
        const float h = static_cast<float>(height);
        c.Paint(sprites::Solid(sprites::Box({x, (top + h) / 2}, {30, (h - top) / 2}, 0)), {0.07f, 0.06f, 0.1f, 1.0f},
                Area::Around({x, (top + h) / 2}, h));
        for (float y = top + 20; y < h - 20; y += 36) {
            // All blocks draw from the same scatter, and a lit window takes one more value than a
            // dark one. Changing this threshold or the spacing therefore changes the later roofs
            // and windows as well.
            if (scatter.Range(0, 1) < 0.45f) {
                // An offset of up to 14 plus the half width of 5 makes 19, which stays inside the
                // block's half width of 30.
                const Vec2 window{x + scatter.Range(-14, 14), y};
                c.Paint(sprites::Solid(sprites::Box(window, {5, 8}, 1)), {1.0f, 0.8f, 0.4f, 0.9f},
                        Area::Around(window, 12));
            }
        }
    }
    c.Paint(sprites::Halo(sprites::Circle({width / 2.0f, static_cast<float>(horizon)}, 10), 300),
            {1.0f, 0.5f, 0.3f, 0.25f});
    return Finish(c, name);
}

TexturePtr Hills(int width, int height, Rgba sky, Rgba glow, const char* name) {
    SpriteCanvas c(width, height);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    Gradient(c, 0, height, sky, glow);
    c.Paint(sprites::Halo(sprites::Circle({w * 0.68f, h * 0.55f}, h * 0.09f), h * 0.25f), {1.0f, 0.85f, 0.5f, 0.8f});
    c.Paint(sprites::Solid(sprites::Circle({w * 0.68f, h * 0.55f}, h * 0.09f)), {1.0f, 0.92f, 0.7f, 1.0f});
    // Three ridges, darker toward the front, and a lone tree for the eye to hold.
    const Rgba ridges[] = {{0.45f, 0.3f, 0.45f, 1.0f}, {0.28f, 0.2f, 0.32f, 1.0f}, {0.12f, 0.1f, 0.15f, 1.0f}};
    for (int r = 0; r < 3; ++r) {
        // The ellipse is centred half a height below this line and is half a height tall from its
        // centre, so its crest touches the line. At height 900 the crests lie at 522, 612 and 702,
        // each ridge overlapping the one behind.
        const float top = h * (0.58f + 0.1f * static_cast<float>(r));
        c.Paint(sprites::Solid(sprites::Ellipse({w * (0.2f + 0.3f * static_cast<float>(r)), top + h * 0.5f}, {w * 0.7f, h * 0.5f})), ridges[r]);
    }
    c.Paint(sprites::Solid(sprites::Box({w * 0.22f, h * 0.7f}, {w * 0.006f, h * 0.08f}, 0)), {0.05f, 0.04f, 0.06f, 1.0f});
    // The crown is painted after the trunk and hides its upper end: at height 900 the trunk runs
    // from 558 to 702 and the crown from 486 to 594.
    c.Paint(sprites::Solid(sprites::Circle({w * 0.22f, h * 0.6f}, h * 0.06f)), {0.07f, 0.1f, 0.07f, 1.0f});
    return Finish(c, name);
}

TexturePtr Flower(int size, Rgba petals, Rgba ground, const char* name) {
    SpriteCanvas c(size, size);
    const float s = static_cast<float>(size);
    Gradient(c, 0, size, ground, {ground.r * 0.4f, ground.g * 0.5f, ground.b * 0.4f, 1.0f});
    const Vec2 centre{s * 0.5f, s * 0.47f};
    constexpr int kPetals = 9;
    for (int i = 0; i < kPetals; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / kPetals;
        // This is the middle of the petal, not its end. At size 1000 a petal reaches from 30 to
        // 370 pixels from the centre, so the disc of radius 90 has to be painted last to cover the
        // inner ends.
        const Vec2 tip = centre + Vec2{std::cos(a), std::sin(a)} * (s * 0.2f);
        c.Paint(sprites::Solid(sprites::Ellipse(tip, {s * 0.17f, s * 0.07f}, a)), petals);
    }
    c.Paint(sprites::Solid(sprites::Circle(centre, s * 0.09f)), {0.95f, 0.75f, 0.15f, 1.0f});
    return Finish(c, name);
}

}  // namespace

TexturePtr LandscapePhoto() { return Hills(1600, 900, {0.25f, 0.3f, 0.6f}, {1.0f, 0.6f, 0.4f}, "landscape_photo"); }
TexturePtr SquarePhoto() { return Flower(1000, {0.95f, 0.4f, 0.6f, 1.0f}, {0.3f, 0.55f, 0.3f}, "square_photo"); }

// The order matters to ShowPhotos: a theme takes only the first photo, and a transition deals them
// out by position. Portrait, landscape and square shapes take turns, so neighbouring slots differ
// in shape.
std::vector<TexturePtr> MixedPhotos() {
    return {BrightPhoto(),
            LandscapePhoto(),
            SquarePhoto(),
            DimPhoto(),
            Hills(1200, 900, {0.5f, 0.75f, 0.95f}, {0.9f, 0.95f, 1.0f}, "landscape_photo_day"),
            Flower(800, {1.0f, 0.95f, 0.9f, 1.0f}, {0.2f, 0.3f, 0.55f}, "square_photo_blue")};
}

TexturePtr BrightPhoto() {
    SpriteCanvas c(kWidth, kHeight);
    // The three gradients meet at 640 and 820 and together cover all 1200 rows. These numbers,
    // like the figures below, are tied to a 900 x 1200 canvas and do not follow kWidth and
    // kHeight.
    Gradient(c, 0, 640, {0.35f, 0.62f, 0.95f}, {0.75f, 0.88f, 1.0f});
    Gradient(c, 640, 820, {0.1f, 0.45f, 0.7f}, {0.2f, 0.6f, 0.8f});
    Gradient(c, 820, kHeight, {0.95f, 0.85f, 0.62f}, {0.88f, 0.74f, 0.5f});
    c.Paint(sprites::Halo(sprites::Circle({660, 220}, 70), 90), {1.0f, 0.97f, 0.8f, 0.9f});
    c.Paint(sprites::Solid(sprites::Circle({660, 220}, 70)), {1.0f, 0.98f, 0.88f, 1.0f});
    // Two people on the sand: heads and bodies in warm tones.
    for (const float x : {360.0f, 520.0f}) {
        c.Paint(sprites::Solid(sprites::Box({x, 900}, {55, 150}, 40)), {0.8f, 0.3f, 0.25f, 1.0f});
        // The head spans 657 to 753 and the body starts at 750, so the two overlap slightly and
        // leave no gap.
        c.Paint(sprites::Solid(sprites::Circle({x, 705}, 48)), {0.85f, 0.62f, 0.48f, 1.0f});
    }
    return Finish(c, "bright_photo");
}

TexturePtr DimPhoto() { return DimCity(kWidth, kHeight, "dim_photo"); }
// Painted at the frame's own 720 x 1280 rather than scaled from the 3:4 version, so it matches the
// frame's shape exactly. The layout differs too, with 12 blocks instead of 15.
TexturePtr DimFullFrame() { return DimCity(kFrameWidth, kFrameHeight, "dim_full_frame"); }

}  // namespace pulsereel::contactsheet
