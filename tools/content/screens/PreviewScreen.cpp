#include "tools/content/screens/PreviewScreen.h"

namespace pulsereel::screens {

namespace {

using namespace palette;

constexpr float kSlide = 730.0f;        // how far a layer waits off screen
constexpr float kSheetHidden = -620.0f; // the quality sheet's resting place below the screen
constexpr int kScreenLayer = 5;
constexpr int kTemplateLayer = 8;

std::string Icon(const std::string& name) { return "sprites/editor/" + name + ".png"; }
std::string Controller(const std::string& name) { return "animations/editor/" + name + ".controller"; }

Json Animator(const std::string& name) { return {{"controller", Controller(name)}}; }

/// An icon button: a round ground with the icon on it, and a caption below when given.
Id IconButton(Ui& ui, const std::string& name, Id parent, Rect rect, Id target, const std::string& operation,
              const std::string& icon, Colour ground = kRaised, const std::string& caption = "") {
    const Id button = ui.Button(name, parent, rect, target, operation, Icon("disc"), ground);
    const float side = std::min(rect.width, rect.height);
    ui.Picture("Icon", button, Rect::At(0, 0, side * 0.55f, side * 0.55f), Icon(icon));
    if (!caption.empty()) ui.Label("Caption", button, Rect::At(0, -rect.height * 0.5f - 20, 150, 30), caption, 24, kMuted);
    return button;
}

/// A pill button with a label, optionally an icon at its left.
Id PillButton(Ui& ui, const std::string& name, Id parent, Rect rect, Id target, const std::string& operation,
              const std::string& label, Colour ground, const std::string& icon = "") {
    const Id button = ui.Button(name, parent, rect, target, operation, Icon("pill"), ground);
    if (!icon.empty()) ui.Picture("Icon", button, Rect::At(-rect.width * 0.5f + 44, 0, 40, 40), Icon(icon));
    ui.Label("Label", button, Rect::At(icon.empty() ? 0 : 20, 0, rect.width - 60, rect.height), label, 28, kText);
    return button;
}

/// The song player, the spectrum sampler the effects read, and the store helper.
struct Systems {
    Id controller, song, spectrum;
};

struct PreviewLayer {
    Id panel, raw, caption, replayPreview, replay;
};

PreviewLayer BuildPreviewLayer(Ui& ui, Id canvas, Id controller) {
    PreviewLayer layer;
    layer.panel = ui.Panel("PreviewPanel", canvas, Rect::Stretch(), kBackground);
    const Id top = ui.Panel("TopBar", layer.panel, {0, 1, 1, 1, 0.5f, 1, 0, 0, 0, 110});
    IconButton(ui, "HomeButton", top, {0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 64, 0, 88, 88}, controller, "OnDirectGotoHome", "home");
    ui.Picture("SongIcon", top, {0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 140, 0, 34, 34}, Icon("music"), kAccent);
    layer.caption = ui.Label("SongTitle", top, {0, 0, 1, 1, 0, 0.5f, 166, 0, -186, 0}, "  Pulsereel", 28, kText, "MiddleLeft");
    layer.raw = ui.Panel("Preview", layer.panel, Rect::At(0, 20, 562, 1000));
    ui.document().Component(layer.raw, "RawImage", {{"raycastTarget", false}});
    layer.replayPreview = IconButton(ui, "ReplayPreview", layer.raw, Rect::At(0, 0, 150, 150), controller, "OnReplayClick", "play",
                                     {0, 0, 0, 0.55f});
    const Id bottom = ui.Panel("BottomBar", layer.panel, Rect::Band(0, 150));
    PillButton(ui, "EditButton", bottom, {0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 170, 0, 260, 88}, controller, "GoToEditScreen", "Edit",
               kRaised, "edit");
    layer.replay = IconButton(ui, "ReplayButton", bottom, Rect::At(0, 0, 96, 96), controller, "OnReplayClick", "replay");
    PillButton(ui, "ExportButton", bottom, {1, 0.5f, 1, 0.5f, 0.5f, 0.5f, -170, 0, 260, 88}, controller, "Export", "Export",
               kAccent, "export");
    return layer;
}

struct SliderRow {
    Id slider;
};

/// A labelled slider with its reset button; the slider calls `operation` as it moves.
SliderRow BuildSliderRow(Ui& ui, Id parent, float y, const std::string& label, float min, float max, float start, Id controller,
                         const std::string& operation, const std::string& reset) {
    const Id row = ui.Panel(label + "Row", parent, {0, 0.5f, 1, 0.5f, 0.5f, 0.5f, 0, y, -48, 88});
    ui.Label("Label", row, {0, 0.5f, 0, 0.5f, 0, 0.5f, 0, 0, 130, 60}, label, 26, kText, "MiddleLeft");
    const Id track = ui.Panel("Slider", row, {0, 0.5f, 1, 0.5f, 0.5f, 0.5f, 10, 0, -320, 88});
    ui.document().Component(track, "Image", {{"color", Json::array({0, 0, 0, 0})}});
    ui.Panel("Track", track, {0, 0.5f, 1, 0.5f, 0.5f, 0.5f, 0, 0, 0, 8}, kRaised);
    const Id fill = ui.Panel("Fill", track, {0, 0.5f, 0, 0.5f, 0, 0.5f, 0, 0, 0, 8}, kAccent);
    const Id handle = ui.Picture("Handle", track, Rect::At(0, 0, 48, 48), Icon("slider_handle"));
    const Id slider = ui.document().Component(
        track, "Slider",
        {{"minValue", min}, {"maxValue", max}, {"value", start}, {"fillRect", fill}, {"handleRect", handle},
         {"onValueChanged", Json::array({{{"target", controller}, {"operation", operation}}})}});
    IconButton(ui, "Reset", row, {1, 0.5f, 1, 0.5f, 0.5f, 0.5f, -44, 0, 88, 88}, controller, reset, "reset");
    return {slider};
}

/// A bottom sheet over the edit layer: a title, a close button and a horizontal
/// scroll list whose content is the first child of the first child.
Id BuildListSheet(Ui& ui, const std::string& name, Id parent, const std::string& title, Id controller, const std::string& close,
                  float scale = 1) {
    Rect band = Rect::Band(0, 330);
    band.scale = scale;
    const Id sheet = ui.Panel(name, parent, band, kSurface);
    const Id viewport = ui.Panel("Scroll", sheet, {0, 0, 1, 0, 0.5f, 0, 0, 24, -32, 210});
    ui.document().Component(viewport, "RectMask");
    const Id content = ui.Panel("Content", viewport, {0, 0, 0, 1, 0, 0.5f, 0, 0, 1400, 0});
    ui.document().Component(viewport, "ScrollRect",
                               {{"content", content}, {"viewport", viewport}, {"horizontal", true}, {"vertical", false}});
    ui.Label("Title", sheet, {0, 1, 1, 1, 0, 1, 32, -18, -140, 56}, title, 30, kText, "MiddleLeft");
    IconButton(ui, "Close", sheet, {1, 1, 1, 1, 0.5f, 0.5f, -60, -52, 88, 88}, controller, close, "close");
    return sheet;
}

/// A centred card over a dim ground; the card is the second child, so its place
/// tells whether the panel is on screen.
Id BuildDialog(Ui& ui, const std::string& name, Id parent, const std::string& title, const std::string& body, float height,
               Id* card) {
    const Id panel = ui.Panel(name, parent, Rect::Stretch());
    ui.Panel("Dim", panel, Rect::Stretch(), kDim);
    *card = ui.Panel("Card", panel, Rect::At(0, 0, 600, height), kSurface);
    ui.Label("Title", *card, {0, 1, 1, 1, 0.5f, 1, 0, -30, -60, 56}, title, 32, kText);
    ui.Label("Body", *card, {0, 1, 1, 1, 0.5f, 1, 0, -96, -80, 110}, body, 26, kMuted);
    ui.document().SetActive(panel, false);
    return panel;
}

struct EditLayer {
    Id panel, raw, layerOverlay, layerIcon, favourite, replay, replyLabel, beat, simulation, strip, bottom, themes,
        transitions, noText, editText, tip, textCount, unlockTemplate, unlockTemplateRaw, unlockTemplateTitle, unlockDetails,
        unlockTheme, unlockThemeRaw, unlockThemeName, unlockTransition, unlockTransitionRaw, unlockTransitionName,
        adLoading, adNotLoaded, waterMark, waterMarkButton, enablePanel, assetLoading, pointCheck, category, favourites,
        favouritesButton, favouritesEntry, favouritesContent;
};

EditLayer BuildEditLayer(Ui& ui, Id canvas, Id controller) {
    EditLayer e;
    e.panel = ui.Panel("EditPanel", canvas, {0, 0, 1, 1, 0.5f, 0.5f, kSlide, 0, 0, 0}, kBackground);
    ui.document().SetActive(e.panel, false);

    const Id top = ui.Panel("TopBar", e.panel, {0, 1, 1, 1, 0.5f, 1, 0, 0, 0, 110});
    IconButton(ui, "BackButton", top, {0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 64, 0, 88, 88}, controller, "GoToPreviewScreen", "back");
    ui.Label("Title", top, {0, 0, 0, 1, 0, 0.5f, 118, 0, 150, 0}, "Edit", 34, kText, "MiddleLeft");
    const Id layers = ui.Button("LayerButton", top, {1, 0.5f, 1, 0.5f, 0.5f, 0.5f, -402, 0, 88, 88}, controller,
                                "OnLayerButtonClicked", Icon("disc"), kRaised);
    e.layerIcon = ui.Picture("Icon", layers, Rect::At(0, 0, 56, 56), "sprites/ui/layer_unselect.png");
    const Id favourite = ui.Button("FavouriteButton", top, {1, 0.5f, 1, 0.5f, 0.5f, 0.5f, -306, 0, 88, 88}, controller,
                                   "OnFavouriteClick", Icon("disc"), kRaised);
    e.favourite = ui.Picture("Icon", favourite, Rect::At(0, 0, 44, 44), Icon("heart_off"), kAccent);
    e.waterMarkButton = IconButton(ui, "WaterMarkButton", top, {1, 0.5f, 1, 0.5f, 0.5f, 0.5f, -210, 0, 88, 88}, controller,
                                   "OnRemoveWaterMarkClick", "watermark");
    PillButton(ui, "ExportButton", top, {1, 0.5f, 1, 0.5f, 0.5f, 0.5f, -92, 0, 160, 88}, controller, "OnClickDirectExportVideo",
               "Export", kAccent);

    // The composition, smaller, with the chosen overlay layer over it.
    e.raw = ui.Panel("Preview", e.panel, {0.5f, 1, 0.5f, 1, 0.5f, 1, 0, -120, 304, 540});
    ui.document().Component(e.raw, "RawImage", {{"raycastTarget", false}});
    e.layerOverlay = ui.Panel("Layer", e.raw, Rect::Stretch());
    ui.document().Component(e.layerOverlay, "Image", {{"sprite", "sprites/layers/none.png"}, {"raycastTarget", false}});
    e.replay = IconButton(ui, "Replay", e.raw, Rect::At(0, 0, 110, 110), controller, "OnReplayClick", "replay", {0, 0, 0, 0.55f});
    e.replyLabel = ui.Label("ReplayHint", e.raw, {0, 0, 1, 0, 0.5f, 0, 0, 16, 0, 40}, "Song ended - tap to replay", 24, kText);

    e.beat = BuildSliderRow(ui, e.panel, -72, "Beat", 1, 40, 14, controller, "BeatsController", "RefreshBeatsSlider").slider;
    e.simulation = BuildSliderRow(ui, e.panel, -162, "Speed", 0, 20, 8, controller, "SimulationController",
                                  "RefreshSimulationSlider").slider;

    // The template strip: the category list, or the favourites list in its place.
    e.strip = ui.Panel("TemplateStrip", e.panel, Rect::Band(150, 190));
    e.category = ui.Panel("Categories", e.strip, Rect::Stretch());
    ui.document().Component(e.category, "Animator", Animator("CategoryPanel"));
    const Id categoryView = ui.Panel("Scroll", e.category, {0, 0, 1, 1, 0.5f, 0.5f, 0, 0, -32, -20});
    ui.document().Component(categoryView, "RectMask");
    const Id categoryContent = ui.Panel("Content", categoryView, {0, 0, 0, 1, 0, 0.5f, 0, 0, 900, 0});
    ui.document().Component(categoryView, "ScrollRect",
                               {{"content", categoryContent}, {"viewport", categoryView}, {"horizontal", true}, {"vertical", false}});
    e.favouritesButton = ui.Button("Favourites", categoryContent, {0, 0.5f, 0, 0.5f, 0, 0.5f, 0, 0, 150, 150}, controller,
                                   "OnFavouriteThemeClicked", Icon("pill"), kRaised);
    ui.Picture("Icon", e.favouritesButton, Rect::At(0, 14, 56, 56), Icon("heart_on"), kAccent);
    ui.Label("Caption", e.favouritesButton, Rect::At(0, -44, 150, 30), "Favourites", 24, kMuted);
    e.favouritesEntry = e.favouritesButton;
    ui.document().SetActive(e.favouritesButton, false);
    e.favourites = ui.Panel("FavouritesList", e.strip, {0, 0, 1, 1, 0.5f, 0.5f, kSlide, 0, 0, 0});
    ui.document().Component(e.favourites, "Animator", Animator("FavouritesPanel"));
    IconButton(ui, "Back", e.favourites, {0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 56, 0, 88, 88}, controller, "OnFavouriteThemeBackClicked",
               "back");
    e.favouritesContent = ui.Panel("Content", e.favourites, {0, 0, 1, 1, 0.5f, 0.5f, 60, 0, -120, 0});

    // The bottom menu.
    e.bottom = ui.Panel("BottomPanel", e.panel, Rect::Band(0, 150), kSurface);
    const struct {
        const char* name;
        const char* operation;
        const char* icon;
        const char* caption;
    } menu[] = {{"TemplatesButton", "ShowParticlePanel", "templates", "Effects"},
                {"ThemesButton", "ShowThemePanel", "themes", "Themes"},
                {"TransitionsButton", "ShowTransactionPanel", "transitions", "Slides"},
                {"PhotosButton", "ShowPhotosPanel", "photos", "Photos"},
                {"MusicButton", "ShowAudioPanel", "music", "Music"},
                {"TextButton", "ShowTextPanel", "text", "Text"}};
    for (int i = 0; i < 6; ++i) {
        const float x = -300.0f + 120.0f * static_cast<float>(i);
        const Id button = IconButton(ui, menu[i].name, e.bottom, Rect::At(x, 18, 96, 96), controller, menu[i].operation, menu[i].icon,
                                     kRaised, menu[i].caption);
        if (i == 5) {
            const Id badge = ui.Panel("Badge", button, Rect::At(32, 32, 36, 36));
            ui.document().Component(badge, "Image", {{"sprite", Icon("disc")}, {"color", kAccent.ToJson()}, {"raycastTarget", false}});
            e.textCount = ui.Label("Count", badge, Rect::Stretch(), "0", 20, kText);
        }
    }
    // A tip about the text button; tapping it anywhere puts it away.
    e.tip = ui.Button("TextTip", e.panel, {1, 0, 1, 0, 1, 0, -24, 342, 420, 88}, controller, "HidTextPanel", "", kRaised);
    ui.Label("Tip", e.tip, {0, 0, 1, 1, 0, 0.5f, 20, 0, -80, 0}, "Tap Text to add your words", 24, kText, "MiddleLeft");
    ui.Picture("Close", e.tip, {1, 0.5f, 1, 0.5f, 0.5f, 0.5f, -30, 0, 30, 30}, Icon("close"), kMuted);

    e.themes = BuildListSheet(ui, "ThemePanel", e.panel, "Themes", controller, "HidThemePanel");
    ui.document().SetActive(e.themes, false);
    e.transitions = BuildListSheet(ui, "TransactionPanel", e.panel, "Slideshow transitions", controller, "HidTransactionPanel", 0);

    Id card = 0;
    e.noText = BuildDialog(ui, "NoTextPanel", e.panel, "No text here", "This effect has no text to edit.\nPick another effect to add words.",
                           340, &card);
    ui.document().Component(e.noText, "Animator", Animator("NoTextPanel"));
    PillButton(ui, "BackButton", card, {0.5f, 0, 0.5f, 0, 0.5f, 0, 0, 34, 240, 88}, controller, "OnEditableTextWarningPanelBackClick",
               "OK", kAccent);

    e.editText = ui.Panel("EditTextPanel", e.panel, Rect::Band(0, 400), kSurface);
    ui.document().Component(e.editText, "Animator", Animator("EditTextPanel"));
    ui.Label("Title", e.editText, {0, 1, 1, 1, 0.5f, 1, 0, -24, -60, 56}, "Your text", 30, kText);
    IconButton(ui, "Close", e.editText, {1, 1, 1, 1, 0.5f, 0.5f, -60, -52, 88, 88}, controller, "OnHideEditTextPanel", "close");
    ui.document().SetActive(e.editText, false);

    const auto unlockPanel = [&](const std::string& name, const std::string& watch, const std::string& cancel, Id* raw, Id* title) {
        const Id panel = ui.Panel(name, e.panel, Rect::Stretch(), kDim);
        const Id box = ui.Panel("Card", panel, Rect::At(0, 0, 620, 1040), kSurface);
        *title = ui.Label("Title", box, {0, 1, 1, 1, 0.5f, 1, 0, -24, -60, 56}, "Unlock", 32, kText);
        *raw = ui.Panel("Preview", box, Rect::At(0, 60, 360, 640));
        ui.document().Component(*raw, "RawImage", {{"raycastTarget", false}});
        PillButton(ui, "WatchButton", box, {0.5f, 0, 0.5f, 0, 0.5f, 0, 0, 134, 420, 88}, controller, watch, "Watch a video to unlock",
                   kAccent);
        PillButton(ui, "CancelButton", box, {0.5f, 0, 0.5f, 0, 0.5f, 0, 0, 34, 420, 88}, controller, cancel, "Not now", kRaised);
        ui.document().SetActive(panel, false);
        return panel;
    };
    e.unlockTemplate = unlockPanel("UnlockParticlePanel", "OnUnlockClicked", "OnUnlockCancelClicked", &e.unlockTemplateRaw,
                                   &e.unlockTemplateTitle);
    e.unlockDetails = ui.Label("Details", e.unlockTemplate, Rect::At(0, -330, 560, 40), "", 24, kMuted);
    e.unlockTheme = unlockPanel("UnlockThemePanel", "OnUnlockThemeClicked", "OnUnlockThemeCancelClicked", &e.unlockThemeRaw,
                                &e.unlockThemeName);
    e.unlockTransition = unlockPanel("UnlockTransitionPanel", "OnUnlockTransactionClicked", "OnUnlockTransactionCancelClicked",
                                     &e.unlockTransitionRaw, &e.unlockTransitionName);

    e.waterMark = BuildDialog(ui, "WaterMarkPanel", e.panel, "Remove the watermark",
                              "Watch a short video and your next\nvideo is saved without the logo.", 420, &card);
    ui.document().Component(e.waterMark, "Animator", Animator("WaterMarkPanel"));
    PillButton(ui, "WatchButton", card, {0.5f, 0, 0.5f, 0, 0.5f, 0, 0, 130, 420, 88}, controller, "OnWatchVideoClick", "Watch video",
               kAccent);
    PillButton(ui, "CancelButton", card, {0.5f, 0, 0.5f, 0, 0.5f, 0, 0, 30, 420, 88}, controller, "OnCancelWatermarkClick", "Not now",
               kRaised);

    e.adNotLoaded = BuildDialog(ui, "AdNotLoadedPanel", e.panel, "No video right now", "Please try again in a moment.", 300, &card);
    e.enablePanel = BuildDialog(ui, "MessagePanel", e.panel, "Pulsereel", "", 300, &card);
    e.adLoading = ui.Panel("AdLoadingPanel", e.panel, Rect::Stretch(), kDim);
    ui.Picture("Spinner", e.adLoading, Rect::At(0, 0, 96, 96), Icon("spinner"), kAccent);
    ui.document().SetActive(e.adLoading, false);
    e.assetLoading = ui.Panel("AssetLoading", e.raw, Rect::Stretch(), kDim);
    ui.Picture("Spinner", e.assetLoading, Rect::At(0, 0, 80, 80), Icon("spinner"), kAccent);
    ui.document().SetActive(e.assetLoading, false);
    e.pointCheck = ui.Panel("PointCheck", e.panel, Rect::At(0, 0, 1, 1));
    return e;
}

/// The quality sheet: three options whose first child is their marker, a close and a cancel.
struct QualitySheet {
    Id sheet, res360, res480, res720;
};

QualitySheet BuildQualitySheet(Ui& ui, Id canvas, Id controller) {
    QualitySheet q;
    q.sheet = ui.Panel("VideoQuality", canvas, {0, 0, 1, 0, 0.5f, 0, 0, kSheetHidden, 0, 600}, kSurface);
    ui.document().Component(q.sheet, "Animator", Animator("QualityPanel"));
    ui.Label("Title", q.sheet, {0, 1, 1, 1, 0, 1, 40, -26, -140, 60}, "Export quality", 34, kText, "MiddleLeft");
    IconButton(ui, "Close", q.sheet, {1, 1, 1, 1, 0.5f, 0.5f, -60, -56, 88, 88}, controller, "OnQualityPanelOut", "close");
    const struct {
        const char* name;
        const char* value;
        const char* label;
        const char* detail;
        Id* id;
    } options[] = {{"Res360", "360", "360p", "Small file, quick to share", &q.res360},
                   {"Res480", "480", "480p", "Balanced", &q.res480},
                   {"Res720", "720", "720p HD", "Sharpest", &q.res720}};
    for (int i = 0; i < 3; ++i) {
        const float y = -150.0f - 104.0f * static_cast<float>(i);
        const Id row = ui.Button(options[i].name, q.sheet, {0, 1, 1, 1, 0.5f, 0.5f, 0, y, -64, 92}, controller, "OnSelectQuality",
                                 "", kRaised, options[i].value);
        *options[i].id = row;
        ui.Picture("Marker", row, {0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 54, 0, 48, 48}, Icon(i == 2 ? "option_on" : "option_off"), kAccent);
        ui.Label("Label", row, {0, 0, 0, 1, 0, 0.5f, 100, 0, 200, 0}, options[i].label, 30, kText, "MiddleLeft");
        ui.Label("Detail", row, {1, 0, 1, 1, 1, 0.5f, -32, 0, 330, 0}, options[i].detail, 24, kMuted, "MiddleRight");
    }
    PillButton(ui, "CancelButton", q.sheet, {0.5f, 0, 0.5f, 0, 0.5f, 0, 0, 36, 300, 88}, controller, "OnCancelClick", "Cancel", kRaised);
    return q;
}

/// A full-screen loading overlay.
Id LoadingOverlay(Ui& ui, const std::string& name, Id canvas) {
    const Id overlay = ui.Panel(name, canvas, Rect::Stretch(), kDim);
    ui.Picture("Spinner", overlay, Rect::At(0, 0, 96, 96), Icon("spinner"), kAccent);
    ui.document().SetActive(overlay, false);
    return overlay;
}

Json Ref(Id id) { return Json(id); }

}  // namespace

Json PreviewScreenDocument() {
    PrefabWriter doc;
    Ui ui(doc);

    // The composition: themes and transitions on a world-space stage (layer 0), templates
    // on their own layer with their own cameras, all drawn into the shared picture.
    const Id camera = doc.PlainObject("Main Camera", 0, {{"localPosition", content::Vec(0, 0, -10)}});
    const Id cam = doc.Component(camera, "Camera",
                                    {{"clearFlags", "SolidColor"}, {"backgroundColor", Json::array({0, 0, 0, 1})},
                                     {"orthographicSize", 640}, {"depth", 0}, {"cullingMask", 1}});
    const Id screenCamera = doc.PlainObject("Screen Camera", 0, {{"localPosition", content::Vec(0, 0, -10)}});
    doc.Component(screenCamera, "Camera",
                     {{"clearFlags", "SolidColor"}, {"backgroundColor", palette::kBackground.ToJson()}, {"orthographicSize", 640},
                      {"depth", -1}, {"cullingMask", 0}});
    const Id stage = ui.Panel("Stage", 0, Rect::At(0, 0, 720, 1280));
    doc.Component(stage, "Canvas", {{"renderMode", "WorldSpace"}});
    const Id themes = ui.Panel("Themes", stage, Rect::Stretch());
    const Id transitions = ui.Panel("Transactions", stage, Rect::Stretch());
    doc.SetLayer(kTemplateLayer);
    const Id particles = doc.PlainObject("ParticleSystem", 0);
    const Id previewSystem = doc.PlainObject("PreviewSystem", 0);

    // The editor's objects.
    doc.SetLayer(0);
    const Id systems = doc.PlainObject("SettingController", 0);
    const Id songObject = doc.PlainObject("AudioHelperMain", 0);
    const Id song = doc.Component(songObject, "AudioSource",
                                     {{"clip", "audio/DefaultSong.m4a"}, {"outputAudioMixer", "audio/Music.mixer"}, {"outputGroup", "Music"}});
    doc.Component(songObject, "AudioHelperMain",
                     {{"audioClip", "audio/DefaultSong.m4a"}, {"audioClip1", "audio/DefaultSong.m4a"}, {"audioSourceAndroid", song}});
    const Id spectrum = doc.PlainObject("AudioSpectrum", 0);
    doc.Component(spectrum, "AudioSpectrum",
                     {{"masterMixer", "audio/Music.mixer"}, {"specturmMultipler", 100.0}, {"shouldPlayAudio", true}});
    doc.Component(doc.PlainObject("PlayerPrefsHelper", 0), "PlayerPrefsHelper");
    doc.Component(doc.PlainObject("UnlockParticleManager", 0), "UnlockParticleManager");
    doc.Component(doc.PlainObject("UnlockTheme", 0), "UnlockTheme");
    doc.Component(doc.PlainObject("UnlockTransaction", 0), "UnlockTransaction");

    // The interface.
    doc.SetLayer(kScreenLayer);
    const Id canvas = ui.Panel("EditorCanvas", 0, Rect::At(0, 0, 720, 1280));
    doc.Component(canvas, "Canvas", {{"renderMode", "ScreenSpaceOverlay"}});
    doc.Component(canvas, "CanvasScaler", {{"referenceResolution", content::Vec(720, 1280)}, {"matchWidthOrHeight", 0.5f}});
    const PreviewLayer preview = BuildPreviewLayer(ui, canvas, systems);
    const EditLayer edit = BuildEditLayer(ui, canvas, systems);
    const QualitySheet quality = BuildQualitySheet(ui, canvas, systems);
    const Id loading = LoadingOverlay(ui, "PreviewLoading", canvas);
    const Id loading1 = LoadingOverlay(ui, "PreviewLoading1", canvas);

    doc.Component(systems, "Projector",
                     {{"cam", cam}, {"previewRaw", Ref(edit.raw)}, {"unlockPanelRaw", Ref(edit.unlockTemplateRaw)},
                      {"unlockTransactionRaw", Ref(edit.unlockTransitionRaw)}, {"unlockThemeRaw", Ref(edit.unlockThemeRaw)},
                      {"previewPanelRaw", Ref(preview.raw)}});
    const auto sprite = [](const std::string& path) { return Json(path); };
    doc.Component(
        systems, "SettingController",
        {{"previewSystem", Ref(previewSystem)},
         {"particleSystem", Ref(particles)},
         {"themePanel", Ref(edit.themes)},
         {"transactionPanel", Ref(edit.transitions)},
         {"themes", Ref(themes)},
         {"transactions", Ref(transitions)},
         {"replayBtn", Ref(edit.replay)},
         {"replayButton", Ref(preview.replay)},
         {"replayPreviewButton", Ref(preview.replayPreview)},
         {"txtTitlePnlUnlock", Ref(edit.unlockTemplateTitle)},
         {"particleScrollerMask", Ref(edit.strip)},
         {"ignore2", Ref(edit.tip)},
         {"bottomPanel", Ref(edit.bottom)},
         {"sliderBeat", Ref(edit.beat)},
         {"sliderSimulation", Ref(edit.simulation)},
         {"particleSelectedBorder", sprite("sprites/ui/border_selected.png")},
         {"particleUnSelectBorder", sprite("sprites/ui/border_unselected.png")},
         {"themeSelected", sprite("sprites/ui/border_selected.png")},
         {"themeUnSelected", sprite("sprites/ui/border_unselected.png")},
         {"noTxtPanel", Ref(edit.noText)},
         {"UnlockParticlePanel", Ref(edit.unlockTemplate)},
         {"returnAssetLoading", Ref(edit.assetLoading)},
         {"adLoadingPanel", Ref(edit.adLoading)},
         {"isFavorite", Json::array({"sprites/editor/heart_on.png", "sprites/editor/heart_off.png"})},
         {"favParticle", Ref(edit.favourite)},
         {"generalContent", Ref(edit.favouritesContent)},
         {"sp1", sprite("sprites/editor/option_on.png")},
         {"sp2", sprite("sprites/editor/option_off.png")},
         {"res360", Ref(quality.res360)},
         {"res540", Ref(quality.res480)},
         {"res720", Ref(quality.res720)},
         {"videoQuality", Ref(quality.sheet)},
         {"favorite", Ref(edit.favouritesEntry)},
         {"layerIndex", Ref(edit.layerOverlay)},
         {"changeLayer", Ref(edit.layerIcon)},
         {"panelDetails", Ref(edit.unlockDetails)},
         {"_favorite", Ref(edit.favourites)},
         {"_favorite1", Ref(edit.favouritesButton)},
         {"_category", Ref(edit.category)},
         {"_PreviewLoadingPanel", Ref(loading)},
         {"_PreviewLoadingPanel1", Ref(loading1)},
         {"px112Text", Ref(edit.textCount)},
         {"unlockTranscationPanel", Ref(edit.unlockTransition)},
         {"unlockThemePanel", Ref(edit.unlockTheme)},
         {"transcationName", Ref(edit.unlockTransitionName)},
         {"themeName", Ref(edit.unlockThemeName)},
         {"_panel", Ref(edit.enablePanel)},
         {"replyButton", Ref(edit.replyLabel)},
         {"pointCheck", Ref(edit.pointCheck)},
         {"editTextPanel", Ref(edit.editText)},
         {"previewPanel", Ref(preview.panel)},
         {"EditPanel", Ref(edit.panel)},
         {"waterMarkPanel", Ref(edit.waterMark)},
         {"waterMarkButton", Ref(edit.waterMarkButton)},
         {"adNotLoadedPanel", Ref(edit.adNotLoaded)},
         {"previewText", Ref(preview.caption)}});

    Json document = doc.Document();
    document["prefabs"] = Json::array({"prefabs/Catalogue.prefab", "prefabs/BackgroundCatalogue.prefab"});
    return document;
}

std::vector<std::pair<std::string, Json>> PreviewScreenAnimators() {
    const auto controller = [](const std::string& start, std::vector<Json> states) {
        return Json{{"defaultState", start}, {"parameters", Json::array()}, {"states", std::move(states)}, {"transitions", Json::array()}};
    };
    constexpr float kSheet = 0.25f;
    return {
        {Controller("QualityPanel"),
         controller("Hidden", {SlideState("Hidden", 0, kSheetHidden, 0, kSheetHidden, 0), SlideState("IN", 0, kSheetHidden, 0, 0, kSheet),
                               SlideState("OUT", 0, 0, 0, kSheetHidden, kSheet)})},
        {Controller("NoTextPanel"),
         controller("Hidden", {SlideState("Hidden", -kSlide, 0, -kSlide, 0, 0, "Card"), SlideState("IN", -kSlide, 0, 0, 0, kSheet, "Card"),
                               SlideState("OUT", 0, 0, -kSlide, 0, kSheet, "Card")})},
        {Controller("EditTextPanel"),
         controller("Shown", {SlideState("Shown", 0, 0, 0, 0, 0), SlideState("EditTextOut", 0, 0, 0, -420, kSheet)})},
        {Controller("WaterMarkPanel"),
         controller("Shown", {SlideState("Shown", 0, 0, 0, 0, 0), SlideState("WaterMarkPanelOut", 0, 0, 0, -1300, kSheet)})},
        {Controller("CategoryPanel"),
         controller("CategoryIN", {SlideState("CategoryIN", -kSlide, 0, 0, 0, kSheet), SlideState("CategoryOUT", 0, 0, -kSlide, 0, kSheet)})},
        {Controller("FavouritesPanel"),
         controller("Hidden", {SlideState("Hidden", kSlide, 0, kSlide, 0, 0), SlideState("GeneralIN", kSlide, 0, 0, 0, kSheet),
                               SlideState("GeneralOUT", 0, 0, kSlide, 0, kSheet)})},
    };
}

}  // namespace pulsereel::screens
