#include "tools/content/backgrounds/Themes.h"

#include "tools/content/backgrounds/BackgroundParts.h"

namespace pulsereel::backgrounds {

namespace {

constexpr float kBackdropSize = 2300.0f;  // covers the 720 x 1280 frame for photos from 16:9 to 9:16
// A window crops a photo by at most about a tenth of one side (a 3:4 photo
// fills a frame's window); shapes further off show whole over their blurred copy.
constexpr float kWindowCoverLimit = 1.1f;
const Json kWindowBackdropTint = Colour(0.55f, 0.55f, 0.58f);
const std::vector<std::string> kThemeArrays = {"effectSyncWithColor", "effectWithFilleImage", "effectWithLight",
                                               "effectWithGivenAxis", "effectObjectVibration",
                                               "effectWithLensFlareBright", "effetcMTone", "grayscaleTone"};

/// One theme under construction: the root with its background, its user-image
/// slots and the effects its ThemeDetails lists.
class ThemeBuilder {
public:
    ThemeBuilder(const std::string& name, const std::string& background) {
        root = w.Object(name, 0, Rect::Stretch());
        const int object = w.Object("Background", root, Rect::Stretch());
        backgroundImage = w.Image(object, Sprite("backgrounds", background), Colour(1, 1, 1),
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

    /// A holder at (x, y) whose scale pulses on beats; returns it.
    int PulsingHolder(const std::string& name, const Rect& rect, float beatScale, bool marked) {
        const int holder = w.Object(name, root, rect);
        const float rest = rect.scaleX;
        effects.Add("effectWithGivenAxis",
                    w.Component(holder, "AudioSyncWithGivenAxis",
                                BeatFields(marked, {{"min", {rest, rest, 1}}, {"max", {beatScale, beatScale, 1}}})));
        return holder;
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
        BlurredBackdropImage(w, window, "PhotoBackdrop", size, placeholder, kWindowBackdropTint, slots.back());
        return FramedPhotoImage(w, window, "Photo", size, kWindowCoverLimit, placeholder, Colour(1, 1, 1), slots.back());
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
                 const Json& rest, bool vibrate) {
        int i = 0;
        for (const auto& [x, y, size] : placements) {
            const int object = Decoration(root, "Deco" + std::to_string(i), sprite, Rect::At(x, y, size, size).Turned((i * 37) % 50 - 25.0f), rest);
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
};

BuiltTheme RoseGlow() {
    ThemeBuilder t("RoseGlow", "rose_dusk");
    t.Light(0, 60, Colour(1, 0.82f, 0.9f), 1000, 1.0f, 1.7f);
    t.Backdrop(Colour(1, 0.72f, 0.85f, 0.42f));
    t.Shade(true, 460, Colour(0.28f, 0.04f, 0.2f, 0.75f));
    const std::vector<Json> pinks = {Colour(1, 0.35f, 0.6f), Colour(1, 1, 1), Colour(1, 0.55f, 0.45f)};
    t.Scatter(Sprite("particles", "heart"), {{-285, 470, 90}, {290, 430, 64}, {-300, -360, 70}, {300, -420, 96}, {-230, 560, 48}, {250, -520, 52}},
              pinks, Colour(1, 0.62f, 0.78f, 0.9f), true);
    const int frame = t.PulsingHolder("Frame", Rect::At(0, 40, 600, 800), 1.05f, true);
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
    const int card = t.PulsingHolder("Card", Rect::At(0, 20, 640, 780).Turned(-3), 1.06f, true);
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
    const int ring = t.Decoration(t.root, "Orbit", Sprite("frames", "ring_large"), Rect::At(0, 40, 700, 700), Colour(0.6f, 0.75f, 1, 0.9f),
                                  {{"type", "Filled"}, {"fillMethod", "Radial360"}, {"fillOrigin", 2}, {"fillAmount", 0.55f}});
    t.Fill(ring, true, 0.55f, 1.0f);
    t.ColourBeat(ring, false, {Colour(1, 0.85f, 0.5f), Colour(0.7f, 0.6f, 1)}, Colour(0.6f, 0.75f, 1, 0.9f));
    t.Scatter(Sprite("particles", "star"), {{-280, 500, 60}, {260, 540, 44}, {-310, -300, 50}, {300, -380, 66}, {-140, 590, 30}, {150, -560, 36}, {320, 120, 30}, {-320, 60, 34}},
              {Colour(1, 1, 1), Colour(0.7f, 0.85f, 1), Colour(1, 0.9f, 0.55f)}, Colour(0.85f, 0.9f, 1, 0.55f), true);
    const int frame = t.PulsingHolder("Frame", Rect::At(0, 40, 560, 760), 1.045f, true);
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
    const int echo = t.PulsingHolder("Echo", Rect::At(0, 60, 620, 820).Turned(4), 1.06f, false);
    t.Decoration(echo, "EchoBorder", Sprite("frames", "frame_neon"), Rect::At(0, 0, 620, 820), Colour(1, 0.25f, 0.8f, 0.7f));
    const int frame = t.PulsingHolder("Frame", Rect::At(0, 60, 620, 820), 1.045f, true);
    t.FramedPhoto(frame, 0, 0, 530, 730, 0);
    const int border = t.Decoration(frame, "Border", Sprite("frames", "frame_neon"), Rect::At(0, 0, 620, 820), Colour(0.3f, 0.95f, 1));
    t.ColourBeat(border, true, {Colour(1, 0.3f, 0.85f), Colour(0.6f, 0.4f, 1), Colour(0.3f, 1, 0.8f)}, Colour(0.3f, 0.95f, 1));
    return t.Finish(54, "Neon Pulse", false, false, true);
}

BuiltTheme MintGarden() {
    ThemeBuilder t("MintGarden", "mint_garden");
    t.Light(0, 40, Colour(0.92f, 1, 0.95f), 1050, 1.05f, 1.6f);
    t.Backdrop(Colour(0.85f, 1, 0.95f, 0.38f));
    t.Shade(true, 420, Colour(0.05f, 0.25f, 0.25f, 0.6f));
    t.Scatter(Sprite("particles", "petal"), {{-290, 520, 70}, {300, 480, 56}, {-320, -340, 60}, {310, -300, 74}, {-200, -560, 50}, {220, 590, 44}},
              {Colour(1, 0.75f, 0.85f), Colour(1, 1, 1)}, Colour(1, 0.88f, 0.92f, 0.85f), true);
    const int frame = t.PulsingHolder("Frame", Rect::At(0, 30, 600, 800), 1.045f, true);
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
    const int frame = t.PulsingHolder("Frame", Rect::At(0, 30, 600, 800), 1.04f, true);
    t.Vibration(frame, true, 5);
    const int photo = t.FramedPhoto(frame, 0, 0, 540, 740, 1);
    t.w.Component(photo, "GrayscaleEffectApplier", {{"effect", 1}});
    // Black and white at rest, the colour flashing back on each beat.
    t.effects.Add("grayscaleTone", t.w.Component(photo, "AudioSyncWithGivenTone", BeatFields(true, {{"min", 1}, {"max", 0}})));
    t.Decoration(frame, "Border", Sprite("frames", "frame_round"), Rect::At(0, 0, 600, 800), Colour(0.95f, 0.95f, 0.95f));
    const int film = t.Decoration(t.root, "Film", Sprite("layers", "film_frame"), Rect::Stretch(), Colour(1, 1, 1, 0.9f));
    t.ColourBeat(film, false, {Colour(1, 1, 1, 1)}, Colour(1, 1, 1, 0.85f));
    return t.Finish(56, "Film Noir", false, false, false);
}

}  // namespace

// A first photo gets the theme at index 0, 1, 2 or 4 at random, unasked: those
// four are free, so no locked theme is handed out that way.
std::vector<BuiltTheme> BuildThemes() {
    return {RoseGlow(), GoldenHour(), MidnightStars(), NeonPulse(), MintGarden(), FilmNoir()};
}

}  // namespace pulsereel::backgrounds
