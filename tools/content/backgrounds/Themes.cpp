#include "tools/content/backgrounds/Themes.h"

#include "tools/content/backgrounds/BackgroundParts.h"

namespace pulsereel::backgrounds {

namespace {

constexpr float kBackdropSize = 2300.0f;  // covers the 720 x 1280 frame for photos from 16:9 to 9:16
// A window crops a photo by at most about a tenth of one side (a 3:4 photo
// fills a frame's window); shapes further off show whole over their blurred copy.
constexpr float kWindowCoverLimit = 1.1f;
const Json kWindowBackdropTint = Colour(0.55f, 0.55f, 0.58f);
// Templates write the user's title in the top band (from about 230 to 440 above
// the middle) and the watermark sits at the bottom: each frame stands between,
// drawn at this scale around this height, so no title crosses its stroke.
constexpr float kFrameScale = 0.84f;
constexpr float kFrameY = -115.0f;
const std::vector<std::string> kThemeArrays = {"effectSyncWithColor", "effectWithFilleImage", "effectWithLight",
                                               "effectWithGivenAxis", "effectObjectVibration",
                                               "effectWithLensFlareBright", "effetcMTone", "grayscaleTone"};

/// One theme under construction: the root with its background, its user-image
/// slots and the effects its ThemeDetails lists.
class ThemeBuilder {
public:
    /// `tint` colours the background picture, so one picture can serve several looks.
    ThemeBuilder(const std::string& name, const std::string& background, const Json& tint = Colour(1, 1, 1)) {
        root = w.Object(name, 0, Rect::Stretch());
        const int object = w.Object("Background", root, Rect::Stretch());
        backgroundImage = w.Image(object, Sprite("backgrounds", background), tint,
                                  {{"sharedMaterial", "materials/ThemeLight.mat"}, {"raycastTarget", false}});
    }

    /// A light over the composition: the lit background (and lit photos) need
    /// it, and its beat makes the whole picture breathe.
    void Light(float x, float y, const Json& colour, float range, float rest, float beat) {
        const int object = w.PlainObject("Light", root, Position(x, y));
        w.Component(object, "Light", {{"color", colour}, {"intensity", rest}, {"range", range}});
        effects.Add("effectWithLight",
                    w.Component(object, "AudioSyncWithLight", BeatFields(true, {{"min", rest}, {"max", beat}})));
    }

    /// A soft copy of the photo over the whole frame, behind everything else.
    int Backdrop(const Json& tint) {
        const int window = w.Object("Backdrop", root, Rect::Stretch());
        w.Component(window, "RectMask");
        slots.emplace_back();
        return BlurredBackdropImage(w, window, "BackdropPhoto", kBackdropSize, 0, tint, slots.back());
    }

    /// A darkening towards one edge (bottom when `bottom`), for depth.
    void Shade(bool bottom, float height, const Json& colour) {
        Rect rect;
        rect.anchorMinX = 0;
        rect.anchorMaxX = 1;
        rect.anchorMinY = rect.anchorMaxY = bottom ? 0.0f : 1.0f;
        rect.y = bottom ? height / 2 : -height / 2;
        rect.height = height;
        if (!bottom) rect.scaleY = -1;
        const int object = w.Object(bottom ? "ShadeBottom" : "ShadeTop", root, rect);
        w.Image(object, Sprite("frames", "shade"), colour, {{"raycastTarget", false}});
    }

    /// A holder in the frame band whose scale pulses on beats by `beatScale`;
    /// (x, y) and the size are as on a frame of full scale centred at the middle.
    int PulsingHolder(const std::string& name, float x, float y, float width, float height, float degrees, float beatScale,
                      bool marked) {
        const int holder = w.Object(name, root, InFrameBand(x, y, width, height).Turned(degrees));
        const float rest = kFrameScale, beat = kFrameScale * beatScale;
        effects.Add("effectWithGivenAxis",
                    w.Component(holder, "AudioSyncWithGivenAxis",
                                BeatFields(marked, {{"min", {rest, rest, 1}}, {"max", {beat, beat, 1}}})));
        return holder;
    }

    /// A rectangle placed as on a full-scale frame centred at the middle, moved into the frame band.
    static Rect InFrameBand(float x, float y, float width, float height) {
        return Rect::At(x * kFrameScale, kFrameY + y * kFrameScale, width, height).Scaled(kFrameScale, kFrameScale);
    }

    /// A clipping window of the given size inside `parent`, showing the photo
    /// framed for its shape over a darkened blurred copy; returns the photo
    /// object. Windows sit inside their frame's stroke so its rounded corners
    /// hide the window's square ones.
    int FramedPhoto(int parent, float x, float y, float width, float height, int placeholder) {
        const int window = w.Object("Window", parent, Rect::At(x, y, width, height));
        w.Component(window, "RectMask");
        slots.emplace_back();
        const float size = std::max(width, height) * 1.8f;
        windowBackdrop = BlurredBackdropImage(w, window, "PhotoBackdrop", size, placeholder, kWindowBackdropTint, slots.back());
        return FramedPhotoImage(w, window, "Photo", size, kWindowCoverLimit, placeholder, Colour(1, 1, 1), slots.back());
    }

    /// Black and white for `object`'s photo at rest, `beat` of grey left on each
    /// beat (0 brings the colour back whole).
    void GreyWithColourOnBeats(int object, bool marked, float beat) {
        w.Component(object, "GrayscaleEffectApplier", {{"effect", 1}});
        effects.Add("grayscaleTone", w.Component(object, "AudioSyncWithGivenTone", BeatFields(marked, {{"min", 1}, {"max", beat}})));
    }

    int Decoration(int parent, const std::string& name, const std::string& sprite, const Rect& rect, const Json& colour,
                   Json fields = Json::object()) {
        const int object = w.Object(name, parent, rect);
        fields["raycastTarget"] = false;
        w.Image(object, sprite, colour, std::move(fields));
        return object;
    }

    /// The object's image takes one of `colours` on each beat and returns to `rest`.
    void ColourBeat(int object, bool marked, const std::vector<Json>& colours, const Json& rest) {
        effects.Add("effectSyncWithColor",
                    w.Component(object, "AudioSyncWithColor", BeatFields(marked, {{"colors", Json(colours)}, {"defaultColor", rest}})));
    }

    void Vibration(int object, bool marked, float radius, float rest = 0) {
        effects.Add("effectObjectVibration",
                    w.Component(object, "AudioSyncWithRandomLocalPos", BeatFields(marked, {{"min", rest}, {"max", radius}})));
    }

    void Fill(int object, bool marked, float rest, float beat) {
        effects.Add("effectWithFilleImage",
                    w.Component(object, "AudioSyncWithImageFillAmount", BeatFields(marked, {{"min", rest}, {"max", beat}})));
    }

    /// Scattered small sprites around the frame, each tinted, some vibrating.
    void Scatter(const std::string& sprite, const std::vector<std::array<float, 3>>& placements, const std::vector<Json>& colours,
                 const Json& rest, bool vibrate, const std::string& name = "Deco") {
        int i = 0;
        for (const auto& [x, y, size] : placements) {
            const int object = Decoration(root, name + std::to_string(i), sprite, Rect::At(x, y, size, size).Turned((i * 37) % 50 - 25.0f), rest);
            ColourBeat(object, i % 3 != 2, colours, rest);
            if (vibrate && i % 2 == 0) Vibration(object, true, size * 0.08f);
            ++i;
        }
    }

    BuiltTheme Finish(int id, const std::string& name, bool isNew, bool unlocked, bool isTextUnlocked) {
        Json fields = effects.Fields(kThemeArrays);
        Json userImages = Json::array();
        for (const auto& slot : slots) userImages.push_back({{"_Images", slot}});
        fields["lstOfUserImage"] = userImages;
        fields["img"] = backgroundImage;
        fields["isTextUnlocked"] = isTextUnlocked;
        w.Component(root, "ThemeDetails", fields);
        std::string fileName = name;
        std::erase(fileName, ' ');
        return {id, name, isNew, unlocked, w.Document(), "prefabs/themes/" + std::to_string(id) + "_" + fileName + ".prefab"};
    }

    PrefabWriter w;
    EffectLists effects;
    std::vector<std::vector<int>> slots;
    int root = 0;
    int backgroundImage = 0;
    int windowBackdrop = 0;  ///< the blurred copy in the last photo window
};

BuiltTheme RoseGlow() {
    ThemeBuilder t("RoseGlow", "rose_dusk");
    t.Light(0, 60, Colour(1, 0.82f, 0.9f), 1000, 1.0f, 1.7f);
    t.Backdrop(Colour(1, 0.72f, 0.85f, 0.42f));
    t.Shade(true, 460, Colour(0.28f, 0.04f, 0.2f, 0.75f));
    const std::vector<Json> pinks = {Colour(1, 0.35f, 0.6f), Colour(1, 1, 1), Colour(1, 0.55f, 0.45f)};
    t.Scatter(Sprite("particles", "heart"), {{-285, 470, 90}, {290, 430, 64}, {-300, -360, 70}, {300, -420, 96}, {-230, 560, 48}, {250, -520, 52}},
              pinks, Colour(1, 0.62f, 0.78f, 0.9f), true);
    const int frame = t.PulsingHolder("Frame", 0, 0, 600, 800, 0, 1.05f, true);
    t.FramedPhoto(frame, 0, 0, 540, 740, 0);
    const int border = t.Decoration(frame, "Border", Sprite("frames", "frame_round"), Rect::At(0, 0, 600, 800), Colour(1, 0.95f, 0.97f));
    t.ColourBeat(border, false, {Colour(1, 0.7f, 0.85f)}, Colour(1, 0.95f, 0.97f));
    return t.Finish(51, "Rose Glow", false, true, false);
}

BuiltTheme GoldenHour() {
    ThemeBuilder t("GoldenHour", "golden_hour");
    t.Light(0, 120, Colour(1, 0.86f, 0.62f), 1100, 1.0f, 1.6f);
    t.Backdrop(Colour(1, 0.8f, 0.6f, 0.32f));
    t.Shade(true, 380, Colour(0.3f, 0.08f, 0.1f, 0.6f));
    const int card = t.PulsingHolder("Card", 0, 0, 640, 780, -3, 1.06f, true);
    t.FramedPhoto(card, 0, 50, 520, 560, 1);
    t.Decoration(card, "Polaroid", Sprite("frames", "frame_polaroid"), Rect::At(0, 0, 640, 780), Colour(1, 1, 1));
    t.Scatter(Sprite("particles", "sparkle"), {{-300, 440, 120}, {280, 470, 90}, {310, -330, 110}, {-290, -420, 80}, {0, 560, 70}},
              {Colour(1, 0.95f, 0.7f), Colour(1, 1, 1)}, Colour(1, 0.85f, 0.55f, 0.8f), true);
    return t.Finish(52, "Golden Hour", false, true, true);
}

BuiltTheme MidnightStars() {
    ThemeBuilder t("MidnightStars", "midnight");
    t.Light(0, 40, Colour(0.72f, 0.76f, 1), 1000, 1.0f, 1.7f);
    t.Backdrop(Colour(0.55f, 0.6f, 1, 0.3f));
    const int ring = t.Decoration(t.root, "Orbit", Sprite("frames", "ring_large"), ThemeBuilder::InFrameBand(0, 0, 700, 700), Colour(0.6f, 0.75f, 1, 0.9f),
                                  {{"type", "Filled"}, {"fillMethod", "Radial360"}, {"fillOrigin", 2}, {"fillAmount", 0.55f}});
    t.Fill(ring, true, 0.55f, 1.0f);
    t.ColourBeat(ring, false, {Colour(1, 0.85f, 0.5f), Colour(0.7f, 0.6f, 1)}, Colour(0.6f, 0.75f, 1, 0.9f));
    t.Scatter(Sprite("particles", "star"), {{-280, 500, 60}, {260, 540, 44}, {-310, -300, 50}, {300, -380, 66}, {-140, 590, 30}, {150, -560, 36}, {320, 120, 30}, {-320, 60, 34}},
              {Colour(1, 1, 1), Colour(0.7f, 0.85f, 1), Colour(1, 0.9f, 0.55f)}, Colour(0.85f, 0.9f, 1, 0.55f), true);
    const int frame = t.PulsingHolder("Frame", 0, 0, 560, 760, 0, 1.045f, true);
    t.FramedPhoto(frame, 0, 0, 504, 704, 2);
    t.Decoration(frame, "Border", Sprite("frames", "frame_round"), Rect::At(0, 0, 560, 760), Colour(0.82f, 0.86f, 1, 0.95f));
    t.Shade(false, 300, Colour(0.01f, 0.02f, 0.08f, 0.7f));
    return t.Finish(53, "Midnight Stars", true, true, false);
}

BuiltTheme NeonPulse() {
    ThemeBuilder t("NeonPulse", "neon_night");
    t.Light(0, -80, Colour(1, 0.45f, 0.9f), 1000, 1.0f, 1.7f);
    const int backdrop = t.Backdrop(Colour(0.7f, 0.45f, 1, 0.3f));
    t.w.Component(backdrop, "UITone", {{"toneMode", "Grayscale"}, {"factor", 0}});
    t.effects.Add("effetcMTone", t.w.Component(backdrop, "AudioSyncWithMtone", BeatFields(true, {{"min", 0.0f}, {"max", 0.85f}})));
    const int echo = t.PulsingHolder("Echo", 0, 0, 620, 820, 4, 1.06f, false);
    t.Decoration(echo, "EchoBorder", Sprite("frames", "frame_neon"), Rect::At(0, 0, 620, 820), Colour(1, 0.25f, 0.8f, 0.7f));
    const int frame = t.PulsingHolder("Frame", 0, 0, 620, 820, 0, 1.045f, true);
    t.FramedPhoto(frame, 0, 0, 530, 730, 0);
    const int border = t.Decoration(frame, "Border", Sprite("frames", "frame_neon"), Rect::At(0, 0, 620, 820), Colour(0.3f, 0.95f, 1));
    t.ColourBeat(border, true, {Colour(1, 0.3f, 0.85f), Colour(0.6f, 0.4f, 1), Colour(0.3f, 1, 0.8f)}, Colour(0.3f, 0.95f, 1));
    return t.Finish(54, "Neon Pulse", false, false, false);
}

BuiltTheme MintGarden() {
    ThemeBuilder t("MintGarden", "mint_garden");
    t.Light(0, 40, Colour(0.92f, 1, 0.95f), 1050, 1.05f, 1.6f);
    t.Backdrop(Colour(0.85f, 1, 0.95f, 0.38f));
    t.Shade(true, 420, Colour(0.05f, 0.25f, 0.25f, 0.6f));
    t.Scatter(Sprite("particles", "petal"), {{-290, 520, 70}, {300, 480, 56}, {-320, -340, 60}, {310, -300, 74}, {-200, -560, 50}, {220, 590, 44}},
              {Colour(1, 0.75f, 0.85f), Colour(1, 1, 1)}, Colour(1, 0.88f, 0.92f, 0.85f), true);
    const int frame = t.PulsingHolder("Frame", 0, 0, 600, 800, 0, 1.045f, true);
    t.FramedPhoto(frame, 0, 0, 540, 740, 2);
    t.Decoration(frame, "Border", Sprite("frames", "frame_round"), Rect::At(0, 0, 600, 800), Colour(1, 1, 1));
    const float cx = 240, cy = 340;  // puts each ornament's star on its corner of the 600 x 800 frame
    const std::array<std::array<float, 2>, 4> corners{{{-1, 1}, {1, 1}, {-1, -1}, {1, -1}}};
    for (int i = 0; i < 4; ++i) {
        const auto [sx, sy] = corners[i];
        const int flourish = t.Decoration(frame, "Corner" + std::to_string(i), Sprite("frames", "corner_flourish"),
                                          Rect::At(sx * cx, sy * cy, 180, 180).Scaled(-sx, sy), Colour(1, 1, 1, 0.95f));
        t.ColourBeat(flourish, i < 2, {Colour(1, 0.78f, 0.86f), Colour(0.8f, 1, 0.9f)}, Colour(1, 1, 1, 0.95f));
    }
    return t.Finish(55, "Mint Garden", true, true, false);
}

BuiltTheme FilmNoir() {
    ThemeBuilder t("FilmNoir", "film_grey");
    t.Light(0, 40, Colour(1, 1, 1), 1000, 1.0f, 1.35f);
    const int backdrop = t.Backdrop(Colour(0.8f, 0.8f, 0.8f, 0.4f));
    t.w.Component(backdrop, "GrayscaleEffectApplier", {{"effect", 1}});
    t.effects.Add("grayscaleTone", t.w.Component(backdrop, "AudioSyncWithGivenTone", BeatFields(false, {{"min", 1}, {"max", 0.6f}})));
    const int frame = t.PulsingHolder("Frame", 0, 0, 600, 800, 0, 1.04f, true);
    t.Vibration(frame, true, 5);
    // Black and white at rest, the colour flashing back on each beat, the
    // window's blurred copy with it, so a wide photo's bands match it.
    t.GreyWithColourOnBeats(t.FramedPhoto(frame, 0, 0, 540, 740, 1), true, 0);
    t.GreyWithColourOnBeats(t.windowBackdrop, true, 0);
    t.Decoration(frame, "Border", Sprite("frames", "frame_round"), Rect::At(0, 0, 600, 800), Colour(0.95f, 0.95f, 0.95f));
    const int film = t.Decoration(t.root, "Film", Sprite("layers", "film_frame"), Rect::Stretch(), Colour(1, 1, 1, 0.9f));
    t.ColourBeat(film, false, {Colour(1, 1, 1, 1)}, Colour(1, 1, 1, 0.85f));
    return t.Finish(56, "Film Noir", false, false, false);
}


BuiltTheme VintageScrapbook() {
    const Json sepia = Colour(1, 0.84f, 0.62f);
    ThemeBuilder t("VintageScrapbook", "film_grey", Colour(1, 0.8f, 0.56f));
    t.Light(0, 60, Colour(1, 0.88f, 0.7f), 1050, 1.0f, 1.4f);
    const int backdrop = t.Backdrop(Colour(0.9f, 0.72f, 0.5f, 0.4f));
    t.w.Component(backdrop, "GrayscaleEffectApplier", {{"effect", 1}});
    t.Shade(true, 420, Colour(0.2f, 0.1f, 0.04f, 0.7f));
    t.Shade(false, 260, Colour(0.2f, 0.1f, 0.04f, 0.55f));
    // An older print lies under the user's, turned the other way.
    const int under = t.PulsingHolder("UnderCard", 24, -8, 600, 730, 5, 1.02f, false);
    t.Decoration(under, "UnderPrint", Sprite("frames", "frame_polaroid"), Rect::At(0, 0, 600, 730), Colour(0.86f, 0.76f, 0.6f));
    const int card = t.PulsingHolder("Card", 0, 0, 620, 756, -3, 1.05f, true);
    t.Decoration(card, "Polaroid", Sprite("frames", "frame_polaroid"), Rect::At(0, 0, 620, 756), Colour(1, 0.96f, 0.88f));
    const int photo = t.FramedPhoto(card, 0, 48, 504, 544, 1);
    // Sepia at rest: the tint warms the grey photo and its window's blurred
    // copy; some colour comes back on each beat.
    t.w.Fields(t.slots.back().back())["color"] = sepia;
    t.w.Fields(t.slots.back().front())["color"] = Colour(0.5f, 0.42f, 0.32f);
    t.GreyWithColourOnBeats(photo, true, 0.45f);
    t.GreyWithColourOnBeats(t.windowBackdrop, true, 0.45f);
    // Strips of paper tape holding the print's top corners.
    for (const float side : {-1.0f, 1.0f}) {
        const int tape = t.Decoration(card, side < 0 ? "TapeLeft" : "TapeRight", Sprite("particles", "confetti_strip"),
                                      Rect::At(side * 270, 360, 150, 44).Turned(side * -38), Colour(0.95f, 0.88f, 0.7f, 0.8f));
        t.ColourBeat(tape, side < 0, {Colour(1, 0.93f, 0.78f, 0.9f)}, Colour(0.95f, 0.88f, 0.7f, 0.8f));
    }
    t.Scatter(Sprite("particles", "heart_outline"), {{-300, 500, 60}, {290, -430, 70}, {-290, -470, 44}, {300, 540, 40}},
              {Colour(0.75f, 0.5f, 0.3f), Colour(0.95f, 0.8f, 0.6f)}, Colour(0.7f, 0.5f, 0.32f, 0.8f), true);
    const int dust = t.Decoration(t.root, "Dust", Sprite("layers", "vignette_dust"), Rect::Stretch(), Colour(0.6f, 0.42f, 0.25f, 0.8f));
    t.Vibration(dust, false, 3);
    return t.Finish(57, "Vintage Scrapbook", true, false, false);
}

BuiltTheme GoldConfetti() {
    const Json gold = Colour(1, 0.8f, 0.36f), champagne = Colour(1, 0.92f, 0.7f);
    ThemeBuilder t("GoldConfetti", "midnight", Colour(0.85f, 0.62f, 0.45f));
    t.Light(0, 40, Colour(1, 0.85f, 0.6f), 1100, 1.0f, 1.5f);
    t.Backdrop(Colour(0.8f, 0.62f, 0.4f, 0.35f));
    t.Shade(false, 300, Colour(0.06f, 0.03f, 0.02f, 0.7f));
    t.Shade(true, 420, Colour(0.06f, 0.03f, 0.02f, 0.75f));
    const int halo = t.Decoration(t.root, "Halo", Sprite("frames", "ring_large"), ThemeBuilder::InFrameBand(0, 0, 760, 760), Colour(1, 0.8f, 0.4f, 0.35f));
    t.ColourBeat(halo, true, {Colour(1, 0.85f, 0.5f, 0.6f)}, Colour(1, 0.8f, 0.4f, 0.35f));
    const int frame = t.PulsingHolder("Frame", 0, 0, 580, 780, 0, 1.05f, true);
    t.FramedPhoto(frame, 0, 0, 524, 724, 0);
    const int border = t.Decoration(frame, "Border", Sprite("frames", "frame_round"), Rect::At(0, 0, 580, 780), gold);
    t.ColourBeat(border, true, {champagne, Colour(1, 1, 1)}, gold);
    for (int i = 0; i < 4; ++i) {
        const float sx = i % 2 == 0 ? -1.0f : 1.0f, sy = i < 2 ? 1.0f : -1.0f;
        const int spark = t.Decoration(frame, "Spark" + std::to_string(i), Sprite("particles", "sparkle"),
                                       Rect::At(sx * 290, sy * 390, 110, 110), champagne);
        t.ColourBeat(spark, i % 2 == 0, {Colour(1, 1, 1), gold}, champagne);
    }
    const std::vector<Json> golds = {gold, champagne, Colour(1, 1, 1), Colour(0.95f, 0.65f, 0.3f)};
    const Json rest = Colour(1, 0.78f, 0.4f, 0.9f);
    t.Scatter(Sprite("particles", "confetti_square"), {{-320, 520, 34}, {250, 590, 28}, {330, -300, 30}, {-230, -560, 26}, {-340, 120, 24}},
              golds, rest, true, "Square");
    t.Scatter(Sprite("particles", "confetti_strip"), {{-200, 600, 60}, {320, 480, 52}, {-330, -380, 56}, {200, -590, 48}, {345, 60, 44}},
              golds, rest, true, "Strip");
    t.Scatter(Sprite("particles", "confetti_triangle"), {{90, 610, 34}, {-310, 380, 30}, {300, -470, 36}, {-90, -600, 30}},
              golds, rest, true, "Triangle");
    return t.Finish(58, "Gold Confetti", true, true, false);
}

}  // namespace

// A first photo gets the theme at index 0, 1, 2 or 4 at random, unasked: those
// four are free, so no locked theme is handed out that way.
std::vector<BuiltTheme> BuildThemes() {
    return {RoseGlow(), GoldenHour(), MidnightStars(), NeonPulse(), MintGarden(), FilmNoir(), VintageScrapbook(), GoldConfetti()};
}

}  // namespace pulsereel::backgrounds
