#include "tools/content/backgrounds/Transitions.h"

#include <functional>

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

/// Keys of a track eased in and out between two values over `length` seconds
/// from `start`, held before and after.
Json Eased(float start, float length, const std::vector<float>& from, const std::vector<float>& to) {
    constexpr int kSteps = 8;  // enough keys for the linear pieces to read as a smooth curve
    Json keys = Json::array();
    for (int i = 0; i <= kSteps; ++i) {
        const float t = static_cast<float>(i) / kSteps;
        const float s = t * t * (3.0f - 2.0f * t);
        std::vector<float> value(from.size());
        for (std::size_t c = 0; c < from.size(); ++c) value[c] = from[c] + (to[c] - from[c]) * s;
        keys.push_back({{"time", start + length * t}, {"value", value}});
    }
    if (start > 0) keys.insert(keys.begin(), Json::object({{"time", 0}, {"value", from}}));
    return keys;
}

Json Track(const std::string& path, const std::string& property, Json keys) {
    return {{"path", path}, {"property", property}, {"keys", std::move(keys)}};
}

Json Hold(const std::string& path, const std::string& property, const std::vector<float>& value) {
    return Track(path, property, Json::array({{{"time", 0}, {"value", value}}}));
}

/// The alpha of both images of a slot.
void Alpha(Json& curves, int slot, Json keys) {
    curves.push_back(Track(SlotPath(slot) + "/Backdrop", "alpha", keys));
    curves.push_back(Track(SlotPath(slot) + "/Photo", "alpha", std::move(keys)));
}

/// How one transition moves from the photo in slot `from` to the one in slot
/// `to`: it adds the tracks of both slots to the state's curves.
using Motion = std::function<void(Json& curves, int from, int to)>;

/// State "Image"+k shows slot k at rest (k = 0) or arriving from slot k - 1;
/// every state says which slots are shown and the full pose of the ones it moves.
Json Controller(float length, const Motion& motion) {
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

void Flip(Json& c, int from, int to) {
    constexpr float kHalf = 0.3f;
    // A card turning about its vertical axis: the old photo narrows to an edge,
    // the new one widens out of it, each dipping a little as if seen in perspective.
    c.push_back(Track(SlotPath(from), "localScale", Eased(0, kHalf, {1, 1, 1}, {0, 0.92f, 1})));
    c.push_back(Track(SlotPath(to), "localScale", Eased(kHalf, kHalf, {0, 0.92f, 1}, {1, 1, 1})));
    for (int slot : {from, to}) {
        c.push_back(Hold(SlotPath(slot), "anchoredPosition", {0, 0}));
        Alpha(c, slot, Json::array({{{"time", 0}, {"value", {1}}}}));
    }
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
        // Each slot is clipped to the frame: a blurred darkened copy, then the
        // photo filling the frame or, when much wider, most of it over the copy.
        const int slot = w.Object("Slot" + std::to_string(k), stage, Rect::Stretch(), k == 0);
        w.Component(slot, "RectMask");
        std::vector<int> images;
        const int backdrop = BlurredBackdropImage(w, slot, "Backdrop", kBackdropSize, k, Colour(0.5f, 0.5f, 0.54f), images);
        if (look.toneOnBeat) {
            w.Component(backdrop, "UITone", {{"toneMode", "Sepia"}, {"factor", 0}});
            effects.Add("audioSyncWithMtone", w.Component(backdrop, "AudioSyncWithMtone", BeatFields(k % 2 == 0, {{"min", 0.0f}, {"max", 0.9f}})));
        }
        FramedPhotoImage(w, slot, "Photo", kFrameWidth, kSlideCoverLimit, k, Colour(1, 1, 1), images);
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

    const std::string controllerPath = "animations/transitions/" + look.name + ".controller";
    const int animator = w.Component(root, "Animator", {{"controller", controllerPath}});
    Json fields = effects.Fields(kSlideshowArrays);
    fields["lstOFImage"] = slots;
    fields["animator"] = animator;
    w.Component(root, "ImageSetupManager", fields);
    return {look.id, look.name, look.isNew, look.unlocked, w.Document(),
            "prefabs/transitions/" + std::to_string(look.id) + "_" + look.name + ".prefab",
            Controller(look.length, look.motion), controllerPath};
}

}  // namespace

std::vector<BuiltTransition> BuildTransitions() {
    const Look looks[] = {
        {1, "Slide", false, true, Colour(0.35f, 0.9f, 1), Colour(0.6f, 0.5f, 1), 0.7f, Slide, false},
        {2, "Zoom", true, true, Colour(1, 0.35f, 0.75f), Colour(1, 0.75f, 0.4f), 0.8f, Zoom, false},
        {3, "Fade", false, false, Colour(1, 0.82f, 0.45f), Colour(1, 0.55f, 0.4f), 5.0f, Fade, true},
        {4, "Flip", true, false, Colour(0.7f, 0.5f, 1), Colour(0.4f, 0.9f, 1), 0.6f, Flip, false},
    };
    std::vector<BuiltTransition> built;
    for (const Look& look : looks) built.push_back(Build(look));
    return built;
}

}  // namespace pulsereel::backgrounds
