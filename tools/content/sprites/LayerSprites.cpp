// Overlay layers: full-frame 9:16 flipbooks laid over the whole video, mostly
// transparent so the composition shows through. Each moves as film does: dust
// and grain change every frame, light leaks breathe, the film strip runs.
// Soft pictures are drawn at a fraction of the 720 x 1280 frame and stretched
// over it, which keeps a loop of frames in a few megabytes.

#include <algorithm>
#include <cmath>

#include "tools/content/sprites/SpriteGroups.h"

namespace pulsereel::sprites {

namespace {

constexpr float kFrameWidth = 720.0f;  // the composition's frame, the units the layers are designed in
constexpr float kTau = 6.2831853f;

/// A flipbook under construction: `Tile(i)` paints frame i in frame units, scaled into its tile.
class Sheet {
public:
    Sheet(int tileWidth, FlipbookLayout layout)
        : layout_(layout), width_(tileWidth), height_(tileWidth * 16 / 9),
          canvas_(tileWidth * layout.columns, tileWidth * 16 / 9 * layout.rows) {}

    int frames() const { return layout_.columns * layout_.rows; }
    float scale() const { return static_cast<float>(width_) / kFrameWidth; }
    /// Frame `i`'s tile, and the map from frame units (720 x 1280, y down) into it.
    Area TileArea(int i) const {
        const int x = i % layout_.columns * width_, y = i / layout_.columns * height_;
        return {x, y, x + width_, y + height_};
    }
    Vec2 Map(int i, Vec2 p) const {
        const Area a = TileArea(i);
        return Vec2{static_cast<float>(a.x0), static_cast<float>(a.y0)} + p * scale();
    }
    /// A shape given in frame units, placed into tile `i`.
    Distance Place(int i, const Distance& shape) const {
        const Vec2 origin = Map(i, {0.0f, 0.0f});
        const float s = scale();
        return [shape, origin, s](Vec2 p) { return shape((p - origin) * (1.0f / s)) * s; };
    }
    /// A coverage given in frame units, placed into tile `i`.
    Coverage PlaceCoverage(int i, const Coverage& coverage) const {
        const Vec2 origin = Map(i, {0.0f, 0.0f});
        const float s = scale();
        return [coverage, origin, s](Vec2 p) { return coverage((p - origin) * (1.0f / s)); };
    }
    SpriteCanvas& canvas() { return canvas_; }
    void Write(const SpriteWriter& write, const std::string& name) const { write.Flipbook(name, canvas_, layout_); }

private:
    FlipbookLayout layout_;
    int width_;
    int height_;
    SpriteCanvas canvas_;
};

/// The area of tile `i` around a point given in frame units.
Area AroundIn(const Sheet& sheet, int i, Vec2 p, float radius) {
    Area a = Area::Around(sheet.Map(i, p), radius * sheet.scale());
    const Area tile = sheet.TileArea(i);
    a.x0 = std::max(a.x0, tile.x0);
    a.y0 = std::max(a.y0, tile.y0);
    a.x1 = std::min(a.x1, tile.x1);
    a.y1 = std::min(a.y1, tile.y1);
    return a;
}

void LightLeak(const SpriteWriter& write) {
    // Warm light bleeding in from the top right and bottom left edges, as on exposed film. Over the
    // four-second loop each patch swells and fades on its own phase and creeps along its edge, so
    // the light breathes rather than pulses. A quarter of the frame's resolution: it is all soft.
    Sheet sheet(180, {.columns = 8, .rows = 4, .framesPerSecond = 8.0f});
    struct Patch {
        Vec2 centre;
        float core, glow, strength, phase;
        Vec2 drift;
        Rgba colour;
    };
    const Patch patches[] = {
        {{760.0f, 120.0f}, 60.0f, 420.0f, 0.5f, 0.0f, {-40.0f, 30.0f}, {1.0f, 0.45f, 0.15f, 1.0f}},
        {{690.0f, 430.0f}, 10.0f, 260.0f, 0.32f, 0.35f, {0.0f, 80.0f}, {1.0f, 0.2f, 0.45f, 1.0f}},
        {{-60.0f, 1150.0f}, 40.0f, 380.0f, 0.42f, 0.6f, {50.0f, -30.0f}, {1.0f, 0.65f, 0.25f, 1.0f}},
    };
    for (int i = 0; i < sheet.frames(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(sheet.frames());
        for (const Patch& patch : patches) {
            const float wave = std::sin(kTau * (t + patch.phase));
            const Vec2 centre = patch.centre + patch.drift * wave;
            const float strength = patch.strength * (0.7f + 0.3f * wave);
            const float glow = patch.glow * (0.9f + 0.1f * wave) * sheet.scale();
            sheet.canvas().AddLight(Times(Halo(sheet.Place(i, Circle(centre, patch.core)), glow), strength), patch.colour,
                                    sheet.TileArea(i));
        }
        // A streak of flare across the corner, brightest while the top patch swells.
        const float streak = 0.25f * (0.6f + 0.4f * std::sin(kTau * t));
        sheet.canvas().AddLight(
            Times(Halo(sheet.Place(i, Segment({520.0f, -40.0f}, {780.0f, 300.0f}, 6.0f)), 60.0f * sheet.scale()), streak),
            {1.0f, 0.9f, 0.7f, 1.0f}, sheet.TileArea(i));
    }
    sheet.Write(write, "light_leak");
}

void VignetteDust(const SpriteWriter& write) {
    // A dark vignette that flickers a little, fine grain and dust that changes every frame (as dust
    // on a projected film does), and now and then a hair. Half the frame's resolution: grain and
    // specks are meant to be soft.
    Sheet sheet(360, {.columns = 4, .rows = 3, .framesPerSecond = 12.0f});
    Scatter scatter(31);
    for (int i = 0; i < sheet.frames(); ++i) {
        const float darkness = 0.8f + scatter.Range(-0.05f, 0.05f);
        sheet.canvas().Paint(sheet.PlaceCoverage(i,
                                                 [darkness](Vec2 p) {
                                                     const float dx = (p.x - 360.0f) / 360.0f;
                                                     const float dy = (p.y - 640.0f) / 640.0f;
                                                     const float r = std::sqrt(dx * dx + dy * dy);
                                                     const float t = std::clamp((r - 0.55f) / 0.85f, 0.0f, 1.0f);
                                                     return t * t * darkness;
                                                 }),
                             {0.0f, 0.0f, 0.02f, 1.0f}, sheet.TileArea(i));
        // Grain: a scatter of faint light and dark motes over the whole frame.
        for (int g = 0; g < 900; ++g) {
            const Vec2 p{scatter.Range(0.0f, 720.0f), scatter.Range(0.0f, 1280.0f)};
            const bool light = scatter.Range(0.0f, 1.0f) < 0.5f;
            sheet.canvas().Paint(Times(Soft(sheet.Place(i, Circle(p, 1.2f)), 1.0f), scatter.Range(0.08f, 0.18f)),
                                 light ? Rgba{1.0f, 0.97f, 0.9f, 1.0f} : Rgba{0.0f, 0.0f, 0.0f, 1.0f},
                                 AroundIn(sheet, i, p, 6.0f));
        }
        for (int d = 0; d < 22; ++d) {
            const Vec2 p{scatter.Range(0.0f, 720.0f), scatter.Range(0.0f, 1280.0f)};
            const float r = scatter.Range(1.2f, 3.6f);
            const bool dark = scatter.Range(0.0f, 1.0f) < 0.35f;  // dirt on the print shows dark, on the negative light
            sheet.canvas().Paint(Times(Soft(sheet.Place(i, Circle(p, r)), 1.5f), scatter.Range(0.3f, 0.7f)),
                                 dark ? Rgba{0.05f, 0.04f, 0.03f, 1.0f} : Rgba{0.95f, 0.93f, 0.88f, 1.0f},
                                 AroundIn(sheet, i, p, r + 6.0f));
        }
        if (i % 4 == 1) {
            // A hair: a short bent thread, there for a frame.
            const Vec2 a{scatter.Range(60.0f, 660.0f), scatter.Range(80.0f, 1200.0f)};
            const Vec2 mid = a + Vec2{scatter.Range(-30.0f, 30.0f), scatter.Range(-30.0f, 30.0f)};
            const Vec2 b = mid + Vec2{scatter.Range(-30.0f, 30.0f), scatter.Range(-30.0f, 30.0f)};
            const Rgba hair{0.9f, 0.88f, 0.84f, 0.55f};
            sheet.canvas().Paint(Solid(sheet.Place(i, Union(Segment(a, mid, 1.0f), Segment(mid, b, 1.0f)))), hair,
                                 AroundIn(sheet, i, mid, 70.0f));
        }
    }
    sheet.Write(write, "vignette_dust");
}

void FilmFrame(const SpriteWriter& write) {
    // The perforated margins of a running film: the sprocket holes move one pitch over the loop, so
    // the strip runs on without a jump; the light flickers, the burn at the inner edges breathes and
    // scratches come and go. Half the frame's resolution.
    constexpr float kStrip = 44.0f;  // the film's perforated margin, each side
    constexpr float kPitch = 64.0f;  // between sprocket holes
    Sheet sheet(360, {.columns = 4, .rows = 2, .framesPerSecond = 12.0f});
    const Rgba film{0.05f, 0.04f, 0.03f, 0.9f};
    Scatter scatter(5);
    for (int i = 0; i < sheet.frames(); ++i) {
        const float advance = kPitch * static_cast<float>(i) / static_cast<float>(sheet.frames());
        // Each margin is a dark strip with its sprocket holes cut out, so the picture shows through them.
        for (const float x : {kStrip * 0.5f, kFrameWidth - kStrip * 0.5f}) {
            const Distance strip = Box({x, 640.0f}, {kStrip * 0.5f, 644.0f}, 0.0f);
            const Distance holes = [x, advance](Vec2 p) {
                const float local = std::fmod(p.y + 12.0f + advance, kPitch) - kPitch * 0.5f;
                return Box({x, 0.0f}, {10.0f, 14.0f}, 3.0f)({p.x, local});
            };
            sheet.canvas().Paint(Solid(sheet.Place(i, Subtract(strip, holes))), film, sheet.TileArea(i));
        }
        const float burn = 0.3f + scatter.Range(0.0f, 0.12f);
        const float flicker = scatter.Range(0.0f, 0.07f);
        sheet.canvas().Paint(sheet.PlaceCoverage(i,
                                                 [burn, flicker](Vec2 p) {
                                                     const float edge = std::min(p.x - kStrip, kFrameWidth - kStrip - p.x);
                                                     return edge < 0.0f ? 0.0f : flicker + burn * std::exp(-edge / 28.0f);
                                                 }),
                             {0.1f, 0.05f, 0.0f, 1.0f}, sheet.TileArea(i));
        const int scratches = static_cast<int>(scatter.Range(0.0f, 3.0f));
        for (int s = 0; s < scratches; ++s) {
            const float x = scatter.Range(120.0f, 600.0f);
            const float y0 = scatter.Range(-200.0f, 640.0f);
            const float y1 = y0 + scatter.Range(400.0f, 1100.0f);
            sheet.canvas().Paint(
                Times(Solid(sheet.Place(i, Segment({x, y0}, {x + scatter.Range(-6.0f, 6.0f), y1}, 0.9f))), 0.35f), kWhite,
                sheet.TileArea(i));
        }
    }
    sheet.Write(write, "film_frame");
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
