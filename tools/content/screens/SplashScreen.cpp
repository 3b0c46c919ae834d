// The launch screen "SplashScreen": the splash (backdrop, the app's mark with its
// beat ring, the name, loading dots) on a background canvas that picks the
// backdrop for the screen, the no-internet and update dialogs over it, the launch
// controller, and the objects that outlive every screen (the layers as a copy of
// their prefab), so they exist before the editor does. Laid out on the 720 x 1280
// reference frame; the animator controller of the splash is written beside the scene.

#include "tools/content/screens/ScreenDocuments.h"
#include "tools/content/screens/ScreenLayout.h"

namespace pulsereel::screens {

namespace {

using namespace palette;

constexpr int kInterfaceLayer = 5;
constexpr const char* kController = "animations/SplashScreen.controller";
constexpr const char* kLayersPrefab = "prefabs/LayerManagement.prefab";
constexpr Colour kUnchanged{1.0f, 1.0f, 1.0f};  // pictures drawn in their own colours

std::string Sprite(const std::string& name) { return "sprites/splash/" + name + ".png"; }

/// Standing on the parent's bottom edge, `y` above it.
Rect OnBottom(float y, float width, float height) { return {0.5f, 0.0f, 0.5f, 0.0f, 0.5f, 0.5f, 0, y, width, height}; }

/// An overlay canvas that scales the reference frame to the screen.
Id OverlayCanvas(Ui& ui, const std::string& name, int sortingOrder) {
    const Id canvas = ui.document().RectObject(name, 0, Json::object());
    ui.document().Component(canvas, "Canvas", {{"renderMode", "ScreenSpaceOverlay"}, {"sortingOrder", sortingOrder}});
    ui.document().Component(canvas, "CanvasScaler", {{"referenceResolution", content::Vec(720, 1280)}, {"matchWidthOrHeight", 0.5}});
    return canvas;
}

/// A button of the dialogs with its label; without a picture, a bare label that still takes the tap.
void DialogButton(Ui& ui, Id parent, const std::string& name, const Rect& rect, const std::string& picture,
                  const std::string& label, Id launch, const std::string& operation) {
    const Id button = picture.empty() ? ui.Button(name, parent, rect, launch, operation, "", Colour{0, 0, 0, 0})
                                      : ui.Button(name, parent, rect, launch, operation, Sprite(picture), kUnchanged);
    ui.Label("Label", button, Rect::Stretch(), label, 30, picture.empty() ? kMuted : kText);
}

/// A dialog: a dim layer that keeps taps off the splash, the card, its icon, title and
/// message. Returns the dialog; `card` is where its buttons go.
Id Dialog(Ui& ui, Id canvas, const std::string& name, const std::string& cardPicture, float cardHeight,
          const std::string& icon, const std::string& title, const std::string& message, Id& card) {
    const Id dialog = ui.Panel(name, canvas, Rect::Stretch(), kDim);
    ui.document().SetActive(dialog, false);
    card = ui.Panel("Card", dialog, Rect::At(0, 0, 600, cardHeight));
    ui.document().Component(card, "Image", {{"sprite", Sprite(cardPicture)}});
    const float top = cardHeight * 0.5f;
    ui.Picture("Icon", card, Rect::At(0, top - 90, 112, 112), Sprite(icon), kUnchanged);
    ui.Label("Title", card, Rect::At(0, top - 180, 540, 50), title, 34, kText);
    ui.Label("Message", card, Rect::At(0, top - 245, 500, 70), message, 24, kMuted);
    return dialog;
}

// ---- the splash animation ---------------------------------------------------------

Json Key(float time, std::initializer_list<float> value) { return {{"time", time}, {"value", Json(value)}}; }

Json Track(const std::string& path, const std::string& property, Json keys) {
    return {{"path", path}, {"property", property}, {"keys", std::move(keys)}};
}

Json Scale(float s) { return Json::array({s, s, 1.0f}); }

/// "SplashScreen": the mark grows in, the name and the line under it fade up; then
/// "Beat" loops: a ring swells out of the mark on every beat (80 a minute) with an
/// echo half a beat behind, the mark kicks, and the loading dots take turns.
Json SplashController() {
    const Json intro = {
        {"length", 1.4},
        {"loop", false},
        {"curves", Json::array({
             Track("Mark", "localScale", Json::array({{{"time", 0.0}, {"value", Scale(0.7f)}},
                                                       {{"time", 0.35}, {"value", Scale(1.04f)}},
                                                       {{"time", 0.6}, {"value", Scale(1.0f)}}})),
             Track("Mark", "alpha", Json::array({Key(0.0f, {0.0f}), Key(0.35f, {1.0f})})),
             Track("Title", "alpha", Json::array({Key(0.0f, {0.0f}), Key(0.3f, {0.0f}), Key(0.8f, {1.0f})})),
             Track("Title", "anchoredPosition", Json::array({Key(0.3f, {0.0f, -115.0f}), Key(0.8f, {0.0f, -95.0f})})),
             Track("Tagline", "alpha", Json::array({Key(0.0f, {0.0f}), Key(0.6f, {0.0f}), Key(1.2f, {1.0f})})),
             Track("BeatRing", "alpha", Json::array({Key(0.0f, {0.0f})})),
             Track("BeatEcho", "alpha", Json::array({Key(0.0f, {0.0f})})),
         })}};
    constexpr float kBeat = 0.75f;
    Json dots = Json::array();
    for (int i = 0; i < 3; ++i) {
        // Each dot lights for a third of the beat, in turn.
        const float on = kBeat * static_cast<float>(i) / 3.0f;
        const float off = on + kBeat / 3.0f;
        Json keys = Json::array();
        if (on > 0.0f) keys.push_back(Key(0.0f, {0.3f}));
        keys.push_back(Key(on, {0.3f}));
        keys.push_back(Key(on + 0.06f, {1.0f}));
        keys.push_back(Key(off, {0.3f}));
        if (off < kBeat - 0.01f) keys.push_back(Key(kBeat, {0.3f}));
        dots.push_back(Track("Loading/Dot" + std::to_string(i), "alpha", std::move(keys)));
    }
    Json beatCurves = Json::array({
        Track("BeatRing", "localScale", Json::array({{{"time", 0.0}, {"value", Scale(0.8f)}}, {{"time", kBeat}, {"value", Scale(1.45f)}}})),
        Track("BeatRing", "alpha", Json::array({Key(0.0f, {0.75f}), Key(kBeat, {0.0f})})),
        Track("BeatEcho", "localScale", Json::array({{{"time", 0.0}, {"value", Scale(1.12f)}},
                                                     {{"time", kBeat * 0.5f}, {"value", Scale(1.45f)}},
                                                     {{"time", kBeat * 0.5f + 0.001f}, {"value", Scale(0.8f)}},
                                                     {{"time", kBeat}, {"value", Scale(1.12f)}}})),
        Track("BeatEcho", "alpha", Json::array({Key(0.0f, {0.15f}), Key(kBeat * 0.5f, {0.0f}), Key(kBeat * 0.5f + 0.001f, {0.3f}),
                                                Key(kBeat, {0.15f})})),
        Track("Mark", "localScale", Json::array({{{"time", 0.0}, {"value", Scale(1.0f)}},
                                                 {{"time", 0.06}, {"value", Scale(1.05f)}},
                                                 {{"time", 0.3}, {"value", Scale(1.0f)}}})),
    });
    for (Json& dot : dots) beatCurves.push_back(std::move(dot));
    return {{"parameters", Json::array()},
            {"states", Json::array({{{"name", "SplashScreen"}, {"clip", intro}},
                                    {{"name", "Beat"}, {"clip", {{"length", kBeat}, {"loop", true}, {"curves", beatCurves}}}}})},
            {"transitions", Json::array({{{"from", "SplashScreen"}, {"to", "Beat"}, {"exitTime", true}}})}};
}

// ---- the screen ---------------------------------------------------------------------

std::vector<content::ContentFile> BuildSplashScreen() {
    PrefabWriter scene(kInterfaceLayer);
    Ui ui(scene);

    // What outlives every screen; the layers come as a copy of their prefab.
    scene.Component(scene.PlainObject("ADManager", 0), "ADManager");
    scene.Component(scene.PlainObject("DoNotDestroyee", 0), "DoNotDestroyee",
                       {{"isAllUnlockDefault", false}, {"bool2", false}});
    scene.Component(scene.PlainObject("ShowToast", 0), "ShowToast");
    // The material the export gives a theme's user images when the theme asks for it: the
    // one the theme lists light them with in the editor.
    scene.Component(scene.PlainObject("ExportController", 0), "ExportController",
                    {{"lightMaterial", "materials/ThemeLight.mat"}});

    const Id camera = scene.PlainObject("Main Camera", 0, {{"localPosition", content::Vec(0, 0, -10)}});
    scene.Component(camera, "Camera",
                       {{"clearFlags", "SolidColor"}, {"backgroundColor", Colour{0.051f, 0.047f, 0.090f}.ToJson()},
                        {"orthographicSize", 640}, {"cullingMask", 0}});

    // The launch controller first: the dialogs' buttons call it.
    const Id launch = scene.PlainObject("LaunchApp", 0);
    const Id launchApp = scene.Component(launch, "LaunchApp");

    // The splash. Its objects stand in their final pose: the animation's first pose
    // replaces it before the first frame is drawn, and a launch that stops at its
    // set-up still shows the whole splash.
    const Id background = OverlayCanvas(ui, "BackGroundCanvas", 0);
    const Id splash = ui.Panel("Splash", background, Rect::Stretch());
    const Id splashImage = scene.Component(splash, "Image", {{"raycastTarget", false}});
    scene.Component(background, "BackGroundCanvas",
                       {{"img", splashImage}, {"spSmallSplash", Sprite("splash_small")},
                        {"spMediumSplash", Sprite("splash_medium")}, {"spLargeSplash", Sprite("splash_large")}});
    const Id animation = ui.Panel("SplashAnimation", background, Rect::Stretch());
    const Id animator = scene.Component(animation, "Animator", {{"controller", kController}});
    for (const char* ring : {"BeatRing", "BeatEcho"})
        ui.Picture(ring, animation, Rect::At(0, 102, 230, 230), Sprite("beat_ring"), Colour{kAccent.r, kAccent.g, kAccent.b, 0.0f});
    ui.Picture("Mark", animation, Rect::At(0, 102, 230, 230), Sprite("mark"), kUnchanged);
    ui.Label("Title", animation, Rect::At(0, -95, 560, 84), "Pulsereel", 64, kText);
    ui.Label("Tagline", animation, Rect::At(0, -168, 600, 40), "Photos that move to the beat", 28, kMuted);
    const Id loading = ui.Panel("Loading", animation, OnBottom(150, 120, 24));
    for (int i = 0; i < 3; ++i)
        ui.Picture("Dot" + std::to_string(i), loading, Rect::At(-32.0f + 32.0f * i, 0, 16, 16), Sprite("dot"), Colour{1, 1, 1, 0.3f});
    const Id loader = ui.Picture("PermissionLoader", background, OnBottom(220, 64, 64), Sprite("spinner"), kAccent);

    // The dialogs the host may raise.
    const Id dialogs = OverlayCanvas(ui, "Dialogs", 10);
    Id card = 0;
    const Id noInternet = Dialog(ui, dialogs, "NoInternetDialog", "dialog_card", 460, "icon_no_connection",
                                 "No internet connection", "Check your connection and try again.", card);
    DialogButton(ui, card, "RetryButton", Rect::At(0, -140, 480, 96), "button_primary", "Try again", launch, "OnClickRetry");
    const Id update = Dialog(ui, dialogs, "UpdateDialog", "dialog_card_tall", 680, "icon_update", "Update available",
                             "A new version of Pulsereel is ready.", card);
    DialogButton(ui, card, "UpdateButton", Rect::At(0, -20, 480, 96), "button_primary", "Update now", launch, "OnUpdateClick");
    DialogButton(ui, card, "LaterButton", Rect::At(0, -132, 480, 96), "button_secondary", "Later", launch, "OnLaterClick");
    DialogButton(ui, card, "ExitButton", Rect::At(0, -244, 300, 96), "", "Exit", launch, "OnExitClick");

    scene.Fields(launchApp) = {{"updatePanel", update}, {"noIConnection", noInternet}, {"permissionLoader", loader},
                               {"splashScreen", animator}};
    Json document = scene.Document();
    document["prefabs"] = Json::array({kLayersPrefab});
    return {{content::ScenePath("SplashScreen"), std::move(document)}, {kController, SplashController()}};
}

const bool kSplashScreenRegistered = content::RegisterScreen("SplashScreen", BuildSplashScreen);

}  // namespace

}  // namespace pulsereel::screens
