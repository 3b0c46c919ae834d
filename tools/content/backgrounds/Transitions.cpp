#include "tools/content/backgrounds/Transitions.h"

#include <cmath>
#include <functional>
#include <numbers>

#include "tools/content/backgrounds/BackgroundParts.h"

namespace pulsereel::backgrounds {

namespace {

constexpr int kSlots = 6;                 // photos a slideshow shows
constexpr float kBackdropSize = 2300.0f;  // covers the frame for photos from 16:9 to 9:16
constexpr float kFrameWidth = 720.0f;
// A photo fills the 9:16 frame when at most a quarter of its width goes (a 3:4
// portrait); a landscape keeps three quarters of its width over its blurred copy.
constexpr float kSlideCoverLimit = 1.34f;
const std::vector<std::string> kSlideshowArrays = {"audioSyncWithColor", "audioSyncWithImageFillAmount",
                                                   "audioSyncWithLight", "audioSyncWithGivenAxis",
                                                   "audioSyncWithRandomLocalPos", "audioSyncWithLensFlareBright",
                                                   "audioSyncWithMtone"};

std::string SlotPath(int slot) { return "Stage/Slot" + std::to_string(slot); }
/// A slot's backdrop or photo, inside the window that clips them to the frame.
std::string ImagePath(int slot, const std::string& name) { return SlotPath(slot) + "/Window/" + name; }

float InOut(float t) { return t * t * (3.0f - 2.0f * t); }

/// Keys of a track eased in and out between two values over `length` seconds
/// from `start`, held before and after.
Json Eased(float start, float length, const std::vector<float>& from, const std::vector<float>& to) {
    constexpr int kSteps = 8;  // enough keys for the linear pieces to read as a smooth curve
    Json keys = Json::array();
    for (int i = 0; i <= kSteps; ++i) {
        const float t = static_cast<float>(i) / kSteps;
        const float s = InOut(t);
        std::vector<float> value(from.size());
        for (std::size_t c = 0; c < from.size(); ++c) value[c] = from[c] + (to[c] - from[c]) * s;
        keys.push_back({{"time", start + length * t}, {"value", value}});
    }
    if (start > 0) keys.insert(keys.begin(), Json::object({{"time", 0}, {"value", from}}));
    return keys;
}

/// Keys of a track following `value` of the progress 0..1 over `length` seconds from `start`.
Json Sampled(float start, float length, const std::function<std::vector<float>(float)>& value) {
    constexpr int kSteps = 12;  // finer than Eased: these curves turn sharply
    Json keys = Json::array();
    if (start > 0) keys.push_back({{"time", 0}, {"value", value(0)}});
    for (int i = 0; i <= kSteps; ++i) {
        const float t = static_cast<float>(i) / kSteps;
        keys.push_back({{"time", start + length * t}, {"value", value(t)}});
    }
    return keys;
}

/// Keys jumping from `before` to `after` at `at` seconds.
Json Step(float at, const std::vector<float>& before, const std::vector<float>& after) {
    constexpr float kJump = 0.001f;
    return Json::array({{{"time", 0}, {"value", before}}, {{"time", at}, {"value", before}}, {{"time", at + kJump}, {"value", after}}});
}

Json Track(const std::string& path, const std::string& property, Json keys) {
    return {{"path", path}, {"property", property}, {"keys", std::move(keys)}};
}

Json Hold(const std::string& path, const std::string& property, const std::vector<float>& value) {
    return Track(path, property, Json::array({{{"time", 0}, {"value", value}}}));
}

/// The alpha of both images of a slot.
void Alpha(Json& curves, int slot, Json keys) {
    curves.push_back(Track(ImagePath(slot, "Backdrop"), "alpha", keys));
    curves.push_back(Track(ImagePath(slot, "Photo"), "alpha", std::move(keys)));
}

/// How one transition moves from the photo in slot `from` to the one in slot
/// `to`: it adds the tracks of both slots to the state's curves.
using Motion = std::function<void(Json& curves, int from, int to)>;
/// Adds the rest pose of what a motion moves besides the slots' places, sizes and alphas.
using Rest = void (*)(Json& curves, int slot);

/// State "Image"+k shows slot k at rest (k = 0) or arriving from slot k - 1;
/// every state says which slots are shown and the full pose of the ones it moves.
/// `rest`, when given, adds to the first state the rest pose of what `motion` moves.
Json Controller(float length, const Motion& motion, Rest rest) {
    Json parameters = Json::array();
    Json states = Json::array();
    Json transitions = Json::array();
    for (int k = 0; k < kSlots; ++k) {
        parameters.push_back("Image" + std::to_string(k));
        Json curves = Json::array();
        for (int slot = 0; slot < kSlots; ++slot)
            curves.push_back(Hold(SlotPath(slot), "active", {slot == k || slot == k - 1 ? 1.0f : 0.0f}));
        if (k == 0) {
            curves.push_back(Hold(SlotPath(0), "anchoredPosition", {0, 0}));
            curves.push_back(Hold(SlotPath(0), "localScale", {1, 1, 1}));
            Alpha(curves, 0, Json::array({{{"time", 0}, {"value", {1}}}}));
            if (rest != nullptr) rest(curves, 0);
        } else {
            motion(curves, k - 1, k);
        }
        states.push_back({{"name", "Image" + std::to_string(k)}, {"clip", {{"length", k == 0 ? 0.0f : length}, {"curves", curves}}}});
        if (k + 1 < kSlots)
            transitions.push_back({{"from", "Image" + std::to_string(k)},
                                   {"to", "Image" + std::to_string(k + 1)},
                                   {"conditions", Json::array({{{"parameter", "Image" + std::to_string(k)}, {"value", true}}})}});
    }
    return {{"parameters", parameters}, {"defaultState", "Image0"}, {"states", states}, {"transitions", transitions}};
}

void Slide(Json& c, int from, int to) {
    constexpr float kLength = 0.7f;
    c.push_back(Track(SlotPath(from), "anchoredPosition", Eased(0, kLength, {0, 0}, {-kFrameWidth, 0})));
    c.push_back(Track(SlotPath(to), "anchoredPosition", Eased(0, kLength, {kFrameWidth, 0}, {0, 0})));
    for (int slot : {from, to}) {
        c.push_back(Hold(SlotPath(slot), "localScale", {1, 1, 1}));
        Alpha(c, slot, Json::array({{{"time", 0}, {"value", {1}}}}));
    }
}

void Zoom(Json& c, int from, int to) {
    constexpr float kLength = 0.8f;
    c.push_back(Track(SlotPath(from), "localScale", Eased(0, kLength, {1, 1, 1}, {1.35f, 1.35f, 1})));
    Alpha(c, from, Eased(0, kLength, {1}, {0}));
    // Both photos stay larger than the frame, so no edge shows: the new one
    // settles in from close up as the old one rushes past the camera.
    c.push_back(Track(SlotPath(to), "localScale", Eased(0, kLength, {1.25f, 1.25f, 1}, {1, 1, 1})));
    Alpha(c, to, Eased(0, kLength * 0.7f, {0}, {1}));
    for (int slot : {from, to}) c.push_back(Hold(SlotPath(slot), "anchoredPosition", {0, 0}));
}

void Fade(Json& c, int from, int to) {
    constexpr float kFade = 1.2f;
    constexpr float kDrift = 5.0f;  // the arriving photo keeps creeping closer while it stays
    Alpha(c, from, Json::array({{{"time", 0}, {"value", {1}}}}));
    Alpha(c, to, Eased(0, kFade, {0}, {1}));
    c.push_back(Track(SlotPath(to), "localScale", Json::array({{{"time", 0}, {"value", {1, 1, 1}}},
                                                              {{"time", kDrift}, {"value", {1.08f, 1.08f, 1}}}})));
    for (int slot : {from, to}) c.push_back(Hold(SlotPath(slot), "anchoredPosition", {0, 0}));
}

// Echoes: copies of a slot's photo laid over it at spread positions or sizes
// with falling alpha, so together they average into a blur along the motion.
// Each is clipped to its own moved or sized copy of the frame, not to the slot's
// window, so a pan's echoes smear across the seam into the neighbouring photo.
constexpr int kEchoes = 8;
std::string EchoPath(int slot, int echo) { return SlotPath(slot) + "/Echo" + std::to_string(echo); }
/// Where echo `j` sits in the spread, -1 .. 1: from the middle outward, one
/// side then the other, so the fainter later echoes make the blur's fading ends.
float EchoPlace(int j) {
    const float side = j % 2 == 0 ? 1.0f : -1.0f;
    return side * static_cast<float>(j / 2 * 2 + 1) / static_cast<float>(kEchoes - 1);
}

/// The echoes of a slot shown for `length` seconds from `start`, then hidden.
void EchoesShown(Json& c, int slot, float start, float length) {
    for (int j = 0; j < kEchoes; ++j) {
        Json keys = Json::array({{{"time", 0}, {"value", {start > 0 ? 0.0f : 1.0f}}}});
        if (start > 0) keys.push_back({{"time", start}, {"value", {1}}});
        keys.push_back({{"time", start + length}, {"value", {0}}});
        c.push_back(Track(EchoPath(slot, j), "active", std::move(keys)));
    }
}

void Flip(Json& c, int from, int to) {
    constexpr float kLength = 0.9f;
    constexpr float kLift = 0.12f;  // the card draws back from the frame while it turns
    // One half turn eased over the whole length: the old photo turns away to
    // its edge, the new one turns in from its edge, over the blurred backdrops.
    const auto turn = [&](float start, float offset) {
        return Sampled(start, kLength * 0.5f, [=](float t) {
            const float whole = (start > 0 ? 0.5f : 0.0f) + t * 0.5f;
            return std::vector<float>{180.0f * InOut(whole) - offset};
        });
    };
    const auto lift = [&](float start) {
        return Sampled(start, kLength * 0.5f, [=](float t) {
            const float whole = (start > 0 ? 0.5f : 0.0f) + t * 0.5f;
            const float s = 1.0f - kLift * std::sin(std::numbers::pi_v<float> * whole);
            return std::vector<float>{s, s, 1};
        });
    };
    c.push_back(Track(ImagePath(from, "Photo"), "turnAngle", turn(0, 0)));
    c.push_back(Track(ImagePath(from, "Photo"), "localScale", lift(0)));
    c.push_back(Track(ImagePath(to, "Photo"), "turnAngle", turn(kLength * 0.5f, 180)));
    c.push_back(Track(ImagePath(to, "Photo"), "localScale", lift(kLength * 0.5f)));
    Alpha(c, from, Json::array({{{"time", 0}, {"value", {1}}}}));
    // The new backdrop comes in once the old card is edge-on, so it never veils the old photo.
    c.push_back(Track(ImagePath(to, "Backdrop"), "alpha", Eased(kLength * 0.5f, kLength * 0.15f, {0}, {1})));
    c.push_back(Hold(ImagePath(to, "Photo"), "alpha", {1}));
    for (int slot : {from, to}) {
        c.push_back(Hold(SlotPath(slot), "anchoredPosition", {0, 0}));
        c.push_back(Hold(SlotPath(slot), "localScale", {1, 1, 1}));
    }
}

void FlipRest(Json& c, int slot) {
    c.push_back(Hold(ImagePath(slot, "Photo"), "turnAngle", {0}));
    c.push_back(Hold(ImagePath(slot, "Photo"), "localScale", {1, 1, 1}));
}

void EchoesRest(Json& c, int slot) {
    for (int j = 0; j < kEchoes; ++j) c.push_back(Hold(EchoPath(slot, j), "active", {0}));
}

void Whip(Json& c, int from, int to) {
    constexpr float kLength = 0.5f;
    constexpr float kShutter = 1.0f / 20.0f;  // seconds of motion a frame's blur spans
    // Both photos move as one strip, most of the way in the middle of the move.
    const auto place = [](float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); };
    const auto speed = [](float t) { return 30.0f * t * t * (1.0f - t) * (1.0f - t); };  // place's slope
    for (const auto& [slot, startX] : {std::pair{from, 0.0f}, std::pair{to, kFrameWidth}}) {
        c.push_back(Track(SlotPath(slot), "anchoredPosition", Sampled(0, kLength, [&, x0 = startX](float t) {
                              return std::vector<float>{x0 - kFrameWidth * place(t), 0};
                          })));
        c.push_back(Hold(SlotPath(slot), "localScale", {1, 1, 1}));
        Alpha(c, slot, Json::array({{{"time", 0}, {"value", {1}}}}));
        EchoesShown(c, slot, 0, kLength);
        for (int j = 0; j < kEchoes; ++j) {
            const float place01 = EchoPlace(j) * 0.5f;
            c.push_back(Track(EchoPath(slot, j), "anchoredPosition", Sampled(0, kLength, [&](float t) {
                                  return std::vector<float>{place01 * kFrameWidth / kLength * speed(t) * kShutter, 0};
                              })));
        }
    }
}

void Punch(Json& c, int from, int to) {
    constexpr float kCut = 0.12f;    // the old photo lunges at the camera, then the cut
    constexpr float kSettle = 0.45f;  // the new one lands close and eases back
    constexpr float kLunge = 0.12f, kLand = 0.22f;
    c.push_back(Track(SlotPath(from), "localScale", Sampled(0, kCut, [](float t) {
                          const float s = 1.0f + kLunge * t * t;
                          return std::vector<float>{s, s, 1};
                      })));
    Alpha(c, from, Step(kCut, {1}, {0}));
    c.push_back(Track(SlotPath(to), "localScale", Sampled(kCut, kSettle, [](float t) {
                          const float s = 1.0f + kLand * (1.0f - t) * (1.0f - t) * (1.0f - t);
                          return std::vector<float>{s, s, 1};
                      })));
    Alpha(c, to, Step(kCut, {0}, {1}));
    // The zoom's blur: echoes spread in size, widest where the scale moves fastest.
    EchoesShown(c, from, 0, kCut);
    EchoesShown(c, to, kCut, kSettle * 0.6f);
    for (int j = 0; j < kEchoes; ++j) {
        const float place01 = (EchoPlace(j) + 1.0f) * 0.5f;
        c.push_back(Track(EchoPath(from, j), "localScale", Sampled(0, kCut, [&](float t) {
                              const float s = 1.0f - 0.05f * place01 * t;
                              return std::vector<float>{s, s, 1};
                          })));
        c.push_back(Track(EchoPath(to, j), "localScale", Sampled(kCut, kSettle * 0.6f, [&](float t) {
                              const float s = 1.0f + 0.07f * place01 * (1.0f - t) * (1.0f - t);
                              return std::vector<float>{s, s, 1};
                          })));
    }
    for (int slot : {from, to}) c.push_back(Hold(SlotPath(slot), "anchoredPosition", {0, 0}));
    // A brief flash marks the cut.
    c.push_back(Track("Flash", "alpha", Json::array({{{"time", 0}, {"value", {0}}}, {{"time", kCut}, {"value", {0}}},
                                                    {{"time", kCut + 0.001f}, {"value", {0.3f}}}, {{"time", kCut + 0.2f}, {"value", {0}}}})));
}

void PunchRest(Json& c, int slot) {
    EchoesRest(c, slot);
    c.push_back(Hold("Flash", "alpha", {0}));
}

struct Look {
    int id;
    std::string name;
    bool isNew, unlocked;
    Json accent;   ///< the colour of the decorations
    Json accent2;  ///< their second beat colour
    float length;  ///< seconds a state's motion takes
    Motion motion;
    bool toneOnBeat;  ///< the photos' backdrops turn sepia on beats
    /// What each slot carries for the motion: a turn in depth, or echoes of its
    /// photo that the motion shifts or sizes.
    enum class Extra { None, Turn, Echoes } extra = Extra::None;
    Rest rest = nullptr;
    bool flash = false;  ///< a white frame over the stage the motion may flash
};

BuiltTransition Build(const Look& look) {
    PrefabWriter w;
    EffectLists effects;
    const int root = w.Object(look.name, 0, Rect::Stretch());
    const int stageBackground = w.Object("Background", root, Rect::Stretch());
    w.Image(stageBackground, Sprite("backgrounds", "stage"), Colour(1, 1, 1), {{"raycastTarget", false}});

    const int stage = w.Object("Stage", root, Rect::Stretch());
    effects.Add("audioSyncWithGivenAxis",
                w.Component(stage, "AudioSyncWithGivenAxis", BeatFields(true, {{"min", {1, 1, 1}}, {"max", {1.035f, 1.035f, 1}}})));
    Json slots = Json::array();
    for (int k = 0; k < kSlots; ++k) {
        // Each slot's window is clipped to the frame: a blurred darkened copy, then
        // the photo filling the frame or, when much wider, most of it over the copy.
        const int slot = w.Object("Slot" + std::to_string(k), stage, Rect::Stretch(), k == 0);
        const int window = w.Object("Window", slot, Rect::Stretch());
        w.Component(window, "RectMask");
        std::vector<int> images;
        const int backdrop = BlurredBackdropImage(w, window, "Backdrop", kBackdropSize, k, Colour(0.5f, 0.5f, 0.54f), images);
        if (look.toneOnBeat) {
            w.Component(backdrop, "UITone", {{"toneMode", "Sepia"}, {"factor", 0}});
            effects.Add("audioSyncWithMtone", w.Component(backdrop, "AudioSyncWithMtone", BeatFields(k % 2 == 0, {{"min", 0.0f}, {"max", 0.9f}})));
        }
        const int photo = FramedPhotoImage(w, window, "Photo", kFrameWidth, kSlideCoverLimit, k, Colour(1, 1, 1), images);
        if (look.extra == Look::Extra::Turn) w.Component(photo, "PerspectiveTurn", {{"distance", 2.2f}, {"shading", 0.6f}});
        if (look.extra == Look::Extra::Echoes) {
            for (int j = 0; j < kEchoes; ++j) {
                // Drawn in turn at 1/2, 1/3, ... of full alpha, every copy weighs the same.
                const int echo = w.Object("Echo" + std::to_string(j), slot, Rect::Stretch(), false);
                w.Component(echo, "RectMask");
                FramedPhotoImage(w, echo, "Photo", kFrameWidth, kSlideCoverLimit, k, Colour(1, 1, 1, 1.0f / static_cast<float>(j + 2)), images);
            }
        }
        slots.push_back({{"_Image", images}});
    }

    for (bool top : {true, false}) {
        Rect rect;
        rect.anchorMinX = 0;
        rect.anchorMaxX = 1;
        rect.anchorMinY = rect.anchorMaxY = top ? 1.0f : 0.0f;
        rect.y = top ? -110 : 160;
        rect.height = top ? 220 : 320;
        if (top) rect.scaleY = -1;
        const int shade = w.Object(top ? "ShadeTop" : "ShadeBottom", root, rect);
        w.Image(shade, Sprite("frames", "shade"), Colour(0, 0, 0, 0.55f), {{"raycastTarget", false}});
    }

    // A light leak along the top edge that flares on beats.
    const int glow = w.PlainObject("Glow", root, Position(0, 640));
    w.Component(glow, "Light", {{"color", look.accent}, {"intensity", 0.4f}, {"range", 440}});
    effects.Add("audioSyncWithLight", w.Component(glow, "AudioSyncWithLight", BeatFields(true, {{"min", 0.4f}, {"max", 1.2f}})));

    const std::array<std::array<float, 3>, 4> sparkles{{{-300, 560, 90}, {290, 600, 70}, {310, -470, 80}, {-310, -430, 60}}};
    for (std::size_t i = 0; i < sparkles.size(); ++i) {
        const auto [x, y, size] = sparkles[i];
        const int sparkle = w.Object("Sparkle" + std::to_string(i), root, Rect::At(x, y, size, size));
        Json rest = look.accent;
        rest[3] = 0.75f;
        w.Image(sparkle, Sprite("particles", "sparkle"), rest, {{"raycastTarget", false}});
        effects.Add("audioSyncWithColor",
                    w.Component(sparkle, "AudioSyncWithColor", BeatFields(i != 1, {{"colors", Json::array({Colour(1, 1, 1), look.accent2})}, {"defaultColor", rest}})));
        effects.Add("audioSyncWithRandomLocalPos",
                    w.Component(sparkle, "AudioSyncWithRandomLocalPos", BeatFields(i % 2 == 0, {{"min", 0}, {"max", size * 0.1f}})));
    }

    if (look.flash) {
        const int flash = w.Object("Flash", root, Rect::Stretch());
        w.Image(flash, "", Colour(1, 1, 1, 0), {{"raycastTarget", false}});
    }

    const std::string controllerPath = "animations/transitions/" + look.name + ".controller";
    const int animator = w.Component(root, "Animator", {{"controller", controllerPath}});
    Json fields = effects.Fields(kSlideshowArrays);
    fields["lstOFImage"] = slots;
    fields["animator"] = animator;
    w.Component(root, "ImageSetupManager", fields);
    return {look.id, look.name, look.isNew, look.unlocked, w.Document(),
            "prefabs/transitions/" + std::to_string(look.id) + "_" + look.name + ".prefab",
            Controller(look.length, look.motion, look.rest), controllerPath};
}

}  // namespace

std::vector<BuiltTransition> BuildTransitions() {
    const Look looks[] = {
        {1, "Slide", false, true, Colour(0.35f, 0.9f, 1), Colour(0.6f, 0.5f, 1), 0.7f, Slide, false},
        {2, "Zoom", true, true, Colour(1, 0.35f, 0.75f), Colour(1, 0.75f, 0.4f), 0.8f, Zoom, false},
        {3, "Fade", false, false, Colour(1, 0.82f, 0.45f), Colour(1, 0.55f, 0.4f), 5.0f, Fade, true},
        {4, "Flip", true, false, Colour(0.7f, 0.5f, 1), Colour(0.4f, 0.9f, 1), 0.9f, Flip, false, Look::Extra::Turn, FlipRest},
        {5, "Whip", true, false, Colour(1, 0.6f, 0.3f), Colour(1, 0.9f, 0.5f), 0.5f, Whip, false, Look::Extra::Echoes, EchoesRest},
        {6, "Punch", true, true, Colour(1, 0.3f, 0.4f), Colour(1, 1, 1), 0.57f, Punch, false, Look::Extra::Echoes, PunchRest, true},
    };
    std::vector<BuiltTransition> built;
    for (const Look& look : looks) built.push_back(Build(look));
    return built;
}

}  // namespace pulsereel::backgrounds
