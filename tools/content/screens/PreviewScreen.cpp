/*
 * Builds the editor scene, the list entry prefab and the animation controllers its panels use, and
 * registers them as content files. The helpers lay out one part of the screen at a time and hand
 * back the ids that later wiring needs. PreviewScreenDocument makes the controller object first,
 * since buttons name it as their target, then the interface, and lastly attaches the components
 * whose fields refer to that interface. Panels and controllers meet through a shared path, and the
 * states inside a controller are played by name.
 */
#include "tools/content/screens/PreviewScreen.h"

#include "tools/content/screens/NativeAdPanel.h"
#include "tools/content/screens/ScreenDocuments.h"
#include "tools/content/screens/StoreObjects.h"

namespace pulsereel::screens {

namespace {

using namespace palette;

// Ten units more than the 720-unit width of the layout, so a full-width layer moved by this much
// is wholly outside it.
constexpr float kSlide = 730.0f;        // how far a layer waits off screen
constexpr const char* kListEntryPath = "prefabs/editor/ListEntry.prefab";
/// The template lists of content/prefabs/Catalogue.prefab, each given the button prototype.
constexpr const char* kCatalogueLists[] = {"BirthdayList", "LoveList", "PartyList", "NatureList", "TravelList"};
// The sheet is 600 high and stands on its bottom edge, so at -620 its top is 20 units below the
// screen.
constexpr float kSheetHidden = -620.0f; // the quality sheet's resting place below the screen
constexpr int kScreenLayer = 5;
/// A category button's face while its category is chosen, and otherwise.
constexpr const char* kCategoryFace[] = {"sprites/ui/category_selected.png", "sprites/ui/category_unselected.png"};
/// Category buttons: five side by side fill the strip's 688 units, so none is cut by its edge.
constexpr float kCategoryButtonWidth = 120.0f;
constexpr float kCategorySpacing = 12.0f;
// Main Camera's culling mask is 1, which is layer 0 alone; layer 8 would need bit 256, so that
// camera leaves the templates out.
constexpr int kTemplateLayer = 8;

std::string Icon(const std::string& name) { return "sprites/editor/" + name + ".png"; }
// Both the Animator fields and the list of controller files take their paths from here, which
// keeps a panel's reference and the file written for it the same.
std::string Controller(const std::string& name) { return "animations/editor/" + name + ".controller"; }

Json Animator(const std::string& name) { return {{"controller", Controller(name)}}; }

/// An icon button: a round ground with the icon on it, and a caption below when given.
Id IconButton(Ui& ui, const std::string& name, Id parent, Rect rect, Id target, const std::string& operation,
              const std::string& icon, Colour ground = kRaised, const std::string& caption = "") {
    // The icon takes 0.55 of the shorter side, about 48 units on an 88-unit button. A caption is
    // centred 20 units below the button's lower edge, outside its rectangle, so the parent needs
    // room for it: in the bottom menu a 96-unit button at height 18 puts its caption at -50,
    // inside a band that reaches down to -75.
    const Id button = ui.Button(name, parent, rect, target, operation, Icon("disc"), ground);
    const float side = std::min(rect.width, rect.height);
    ui.Picture("Icon", button, Rect::At(0, 0, side * 0.55f, side * 0.55f), Icon(icon));
    if (!caption.empty()) ui.Label("Caption", button, Rect::At(0, -rect.height * 0.5f - 20, 150, 30), caption, 24, kMuted);
    return button;
}

/// A pill button with a label, optionally an icon at its left.
Id PillButton(Ui& ui, const std::string& name, Id parent, Rect rect, Id target, const std::string& operation,
              const std::string& label, Colour ground, const std::string& icon = "") {
    // An icon is centred 44 units in from the left end, and the label then moves 20 units right to
    // balance it. On a 260-unit pill that puts the icon at -86 and the label at 20; without an
    // icon the label is centred.
    const Id button = ui.Button(name, parent, rect, target, operation, Icon("pill"), ground);
    if (!icon.empty()) ui.Picture("Icon", button, Rect::At(-rect.width * 0.5f + 44, 0, 40, 40), Icon(icon));
    ui.Label("Label", button, Rect::At(icon.empty() ? 0 : 20, 0, rect.width - 60, rect.height), label, 28, kText);
    return button;
}

/// The song player, the spectrum sampler the effects read, and the store helper.
struct Systems {
    Id controller, song, spectrum;
};

// Ids of the parts that Projector and SettingController refer to. They have no default value, so
// each must be set in BuildPreviewLayer before the document is wired.
struct PreviewLayer {
    Id panel, raw, caption, replayPreview, replay;
};

// Builds the layer that is on screen at the start: it is active and fills the canvas, while the
// edit layer begins inactive and one slide to the right.
PreviewLayer BuildPreviewLayer(Ui& ui, Id canvas, Id controller) {
    PreviewLayer layer;
    // The layers have no ground of their own: the screen camera clears to the background colour.
    layer.panel = ui.Panel("PreviewPanel", canvas, Rect::Stretch());
    const Id top = ui.Panel("TopBar", layer.panel, {0, 1, 1, 1, 0.5f, 1, 0, 0, 0, 110});
    IconButton(ui, "HomeButton", top, {0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 64, 0, 88, 88}, controller, "OnDirectGotoHome", "home");
    ui.Picture("SongIcon", top, {0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 140, 0, 34, 34}, Icon("music"), kAccent);
    // Starts at 166 and is 186 narrower than the bar, so on a 720-unit screen it ends at 700, 20
    // units from the edge.
    layer.caption = ui.Label("SongTitle", top, {0, 0, 1, 1, 0, 0.5f, 166, 0, -186, 0}, "  Pulsereel", 28, kText, "MiddleLeft");
    // Seven tenths of the 720 x 1280 frame on both sides, so the composition keeps its shape.
    layer.raw = ui.Panel("Preview", layer.panel, Rect::At(0, 78, 504, 896));
    // No texture is named here; Projector is given this object as previewPanelRaw. The picture
    // takes no taps itself, which leaves them to the replay button on it.
    ui.document().Component(layer.raw, "RawImage", {{"raycastTarget", false}});
    layer.replayPreview = IconButton(ui, "ReplayPreview", layer.raw, Rect::At(0, 0, 150, 150), controller, "OnReplayClick", "play",
                                     {0, 0, 0, 0.55f});
    const Id bottom = ui.Panel("BottomBar", layer.panel, Rect::Band(kBannerSpace, 150));
    PillButton(ui, "EditButton", bottom, {0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 170, 0, 260, 88}, controller, "GoToEditScreen", "Edit",
               kRaised, "edit");
    // The pills on either side cover 40 to 300 and 420 to 680 of a 720-unit bar, so this 96-unit
    // button between them has 12 units free on each side.
    layer.replay = IconButton(ui, "ReplayButton", bottom, Rect::At(0, 0, 96, 96), controller, "OnReplayClick", "replay");
    PillButton(ui, "ExportButton", bottom, {1, 0.5f, 1, 0.5f, 0.5f, 0.5f, -170, 0, 260, 88}, controller, "Export", "Export",
               kAccent, "export");
    return layer;
}

/// The two slider columns beside the preview, as the layout places them: the
/// favourite and layer buttons on top, a vertical slider with its name (and, for the
/// beat, the "auto" control above it), its reset button below. The screen's shape moves each column's x at start-up.
struct SliderColumn {
    Id top, slider, reset;
};

// An 88-unit slider centred here ends 14.75 units from the screen's edge and leaves 66.75 units to
// the 381-unit preview in the middle.
constexpr float kColumnX = 301.25f;  // where the columns stand on a 720 x 1280 screen

// The label also names the objects, so "Beat" gives BeatSlider and BeatReset. The AUTO button is a
// child of the slider and moves with it; the reset button is a sibling, so both ids are returned
// for SetResolution to place.
SliderColumn BuildSliderColumn(Ui& ui, Id parent, float x, const std::string& label, float min, float max, float start,
                               Id controller, const std::string& operation, const std::string& reset,
                               const std::string& automatic = "") {
    SliderColumn column;
    column.slider = ui.Panel(label + "Slider", parent, Rect::At(x, 74, 88, 332));
    // Fully transparent, so it draws nothing, yet it gives the slider a graphic over its whole
    // 88-unit width, where the visible track is just 8 wide.
    ui.document().Component(column.slider, "Image", {{"color", Json::array({0, 0, 0, 0})}});
    ui.Panel("Track", column.slider, {0.5f, 0, 0.5f, 1, 0.5f, 0.5f, 0, 0, 8, 0}, kRaised);
    const Id fill = ui.Panel("Fill", column.slider, {0.5f, 0, 0.5f, 0, 0.5f, 0, 0, 0, 8, 0}, kAccent);
    const Id handle = ui.Picture("Handle", column.slider, Rect::At(0, 0, 52, 52), Icon("slider_handle"));
    // The slider's top edge is at 240 above the panel's centre, so this name covers 248 to 282.
    // The AUTO button then covers 290 to 378, which leaves 2 units below the favourite button that
    // starts at 380. Changing any of these heights means checking the whole stack.
    ui.Label("Label", column.slider, {0.5f, 1, 0.5f, 1, 0.5f, 0, 0, 8, 120, 34}, label, 24, kMuted);
    if (!automatic.empty()) {
        const Id button = ui.Button("Auto", column.slider, {0.5f, 1, 0.5f, 1, 0.5f, 0, 0, 50, 88, 88}, controller, automatic,
                                    Icon("disc"), kRaised);
        ui.Label("Label", button, Rect::Stretch(), "AUTO", 20, kAccent);
    }
    ui.document().Component(
        column.slider, "Slider",
        {{"direction", "BottomToTop"}, {"minValue", min}, {"maxValue", max}, {"value", start}, {"fillRect", fill}, {"handleRect", handle},
         {"onValueChanged", Json::array({{{"target", controller}, {"operation", operation}}})}});
    // Covers -184 to -96, just under the slider's lower end at -92.
    column.reset = IconButton(ui, label + "Reset", parent, Rect::At(x, -140, 88, 88), controller, reset, "reset");
    return column;
}

/// A bottom sheet over the edit layer: a title, a close button and a horizontal
/// scroll list whose content is the first child of the first child.
Id BuildListSheet(Ui& ui, const std::string& name, Id parent, const std::string& title, Id controller, const std::string& close,
                  Id* content, float scale = 1) {
    // A scale of 0 keeps a sheet active but gives it no visible size, which is how the transitions
    // sheet starts; the themes sheet has scale 1 and is made inactive by the caller instead.
    Rect band = Rect::Band(kBannerSpace, 380);
    band.scale = scale;
    const Id sheet = ui.Panel(name, parent, band, kSurface);
    // Has to be made before the title and the close button, because the list is looked for in the
    // sheet's first child. It covers 24 to 290 from the bottom, enough for the 250-unit list
    // entries and clear of the title, which starts at 306.
    const Id viewport = ui.Panel("Scroll", sheet, {0, 0, 1, 0, 0.5f, 0, 0, 24, -32, 266});
    ui.document().Component(viewport, "RectMask");
    *content = ui.Panel("Content", viewport, {0, 0, 0, 1, 0, 0.5f, 0, 0, 0, 0});
    // Content is given no width of its own, so the group is set to fit it. The favourites list has
    // a fixed width and leaves this setting out.
    ui.document().Component(*content, "HorizontalLayoutGroup", {{"spacing", 16}, {"paddingLeft", 8}, {"paddingRight", 8}, {"fitWidth", true}});
    ui.document().Component(viewport, "ScrollRect",
                               {{"content", *content}, {"viewport", viewport}, {"horizontal", true}, {"vertical", false}});
    ui.Label("Title", sheet, {0, 1, 1, 1, 0, 1, 32, -18, -140, 56}, title, 30, kText, "MiddleLeft");
    IconButton(ui, "Close", sheet, {1, 1, 1, 1, 0.5f, 0.5f, -60, -52, 88, 88}, controller, close, "close");
    return sheet;
}

/// A centred card over a dim ground; the card is the second child, so its place
/// tells whether the panel is on screen.
Id BuildDialog(Ui& ui, const std::string& name, Id parent, const std::string& title, const std::string& body, float height,
               Id* card) {
    const Id panel = ui.Panel(name, parent, Rect::Stretch());
    // Made before the card so that the card stays the second child; another part added to the
    // panel belongs after both.
    ui.Panel("Dim", panel, Rect::Stretch(), kDim);
    *card = ui.Panel("Card", panel, Rect::At(0, 0, 600, height), kSurface);
    ui.Label("Title", *card, {0, 1, 1, 1, 0.5f, 1, 0, -30, -60, 56}, title, 32, kText);
    ui.Label("Body", *card, {0, 1, 1, 1, 0.5f, 1, 0, -96, -80, 110}, body, 26, kMuted);
    // Dialogs come back inactive. A caller that hides its panel by animation instead, as the
    // watermark dialog does, has to make it active again.
    ui.document().SetActive(panel, false);
    return panel;
}

// What the wiring in PreviewScreenDocument needs from the edit layer. The ids have no default
// value, so a member added here must also be set in BuildEditLayer before it is written out as a
// reference.
struct EditLayer {
    Id panel, raw, layerOverlay, layerIcon, layerButton, favourite, favouriteButton, beatReset, simulationReset, replay, replyLabel, beat, simulation, strip, bottom, themes,
        transitions, noText, editText, tip, textCount, unlockTemplate, unlockTemplateRaw, unlockTemplateTitle, unlockDetails,
        unlockTheme, unlockThemeRaw, unlockThemeName, unlockTransition, unlockTransitionRaw, unlockTransitionName,
        adLoading, adNotLoaded, waterMark, waterMarkButton, enablePanel, assetLoading, pointCheck, category, favourites,
        favouritesButton, favouritesEntry, favouritesContent, themeContent, transitionContent, categoryContent;
};

// Builds the edit layer from the top down: bar, preview, slider columns, template strip and bottom
// menu, followed by the sheets, dialogs and overlays that cover them. Panels are kept out of view
// in different ways, by being inactive, by a scale of 0 or by an animator's resting state, and
// whatever opens one has to undo the way that was used.
EditLayer BuildEditLayer(Ui& ui, Id canvas, Id controller) {
    EditLayer e;
    // Starts one slide to the right as well as inactive, so making it active is not enough to
    // bring it on screen.
    e.panel = ui.Panel("EditPanel", canvas, {0, 0, 1, 1, 0.5f, 0.5f, kSlide, 0, 0, 0});
    ui.document().SetActive(e.panel, false);

    const Id top = ui.Panel("TopBar", e.panel, {0, 1, 1, 1, 0.5f, 1, 0, 0, 0, 110});
    IconButton(ui, "BackButton", top, {0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 64, 0, 88, 88}, controller, "GoToPreviewScreen", "back");
    ui.Label("Title", top, {0, 0, 0, 1, 0, 0.5f, 118, 0, 150, 0}, "Edit", 34, kText, "MiddleLeft");
    // Covers 182 to 270 units from the right edge; the Export pill covers 12 to 172, so 10 units
    // stay free between the two.
    e.waterMarkButton = IconButton(ui, "WaterMarkButton", top, {1, 0.5f, 1, 0.5f, 0.5f, 0.5f, -226, 0, 88, 88}, controller,
                                   "OnRemoveWaterMarkClick", "watermark");
    PillButton(ui, "ExportButton", top, {1, 0.5f, 1, 0.5f, 0.5f, 0.5f, -92, 0, 160, 88}, controller, "OnClickDirectExportVideo",
               "Export", kAccent);

    // The composition between the slider columns, with the chosen overlay layer over it.
    e.raw = ui.Panel("Preview", e.panel, {0.5f, 1, 0.5f, 1, 0.5f, 1, 0, -120, 381, 678});
    ui.document().Component(e.raw, "RawImage", {{"raycastTarget", false}});
    e.layerOverlay = ui.Panel("Layer", e.raw, Rect::Stretch());
    ui.document().Component(e.layerOverlay, "Image", {{"sprite", "sprites/layers/none.png"}, {"raycastTarget", false}});
    e.replay = IconButton(ui, "Replay", e.raw, Rect::At(0, 0, 120, 120), controller, "OnReplayClick", "replay", {0, 0, 0, 0.55f});
    e.replyLabel = ui.Label("ReplayHint", e.raw, {0, 0, 1, 0, 0.5f, 0, 0, 20, 0, 40}, "Song ended - tap to replay", 24, kText);
    // A tip about the text button over the top of the preview; tapping it puts it away.
    e.tip = ui.Button("TextTip", e.raw, {0, 1, 1, 1, 0.5f, 1, 0, 0, 0, 88}, controller, "HidTextPanel", "", {0.10f, 0.11f, 0.15f, 0.85f});
    ui.Label("Tip", e.tip, {0, 0, 1, 1, 0, 0.5f, 20, 0, -80, 0}, "Tap Text to add your words", 24, kText, "MiddleLeft");
    ui.Picture("Close", e.tip, {1, 0.5f, 1, 0.5f, 0.5f, 0.5f, -30, 0, 30, 30}, Icon("close"), kMuted);

    // Beats run from 1 to 40 and start at 14; speed below runs from 0 to 20 and starts at 8. The
    // beat column alone names an automatic operation, so it alone gets the AUTO button.
    const SliderColumn beat = BuildSliderColumn(ui, e.panel, -kColumnX, "Beat", 1, 40, 14, controller, "BeatsController", "RefreshBeatsSlider",
                                                "OnAutoBeatClick");
    const SliderColumn speed =
        BuildSliderColumn(ui, e.panel, kColumnX, "Speed", 0, 20, 8, controller, "SimulationController", "RefreshSimulationSlider");
    e.beat = beat.slider;
    e.simulation = speed.slider;
    e.beatReset = beat.reset;
    e.simulationReset = speed.reset;
    // Shares the beat column's x, as the layer button shares the speed column's. SetResolution
    // gets these two along with the sliders and reset buttons, so a column can be moved as a
    // whole.
    e.favouriteButton = ui.Button("FavouriteButton", e.panel, Rect::At(-kColumnX, 424, 88, 88), controller, "OnFavouriteClick",
                                  Icon("disc"), kRaised);
    // Starts as the empty heart, the second of the two sprites SettingController receives in
    // isFavorite.
    e.favourite = ui.Picture("Icon", e.favouriteButton, Rect::At(0, 0, 46, 46), Icon("heart_off"), kAccent);
    e.layerButton = ui.Button("LayerButton", e.panel, Rect::At(kColumnX, 424, 88, 88), controller, "OnLayerButtonClicked",
                              Icon("disc"), kRaised);
    e.layerIcon = ui.Picture("Icon", e.layerButton, Rect::At(0, 0, 60, 60), "sprites/ui/layer_unselect.png");

    // The template strip: the category list, or the favourites list in its place.
    e.strip = ui.Panel("TemplateStrip", e.panel, Rect::Band(kBannerSpace + 150, 190));
    // Shares the strip with the favourites list. Its controller slides it out to the left, while
    // favourites waits on the right and slides in from there, so the two can change places.
    e.category = ui.Panel("Categories", e.strip, Rect::Stretch());
    ui.document().Component(e.category, "Animator", Animator("CategoryPanel"));
    const Id categoryView = ui.Panel("Scroll", e.category, {0, 0, 1, 1, 0.5f, 0.5f, 0, 0, -32, -20});
    ui.document().Component(categoryView, "RectMask");
    // CategoryManagement receives this same object as its content, so the category buttons and the
    // Favourites button share one row and one scroll.
    const Id categoryContent = ui.Panel("Content", categoryView, {0, 0, 0, 1, 0, 0.5f, 0, 0, 0, 0});
    ui.document().Component(categoryContent, "HorizontalLayoutGroup",
                               {{"spacing", kCategorySpacing}, {"paddingLeft", 8}, {"paddingRight", 8}, {"fitWidth", true}});
    e.categoryContent = categoryContent;
    ui.document().Component(categoryView, "ScrollRect",
                               {{"content", categoryContent}, {"viewport", categoryView}, {"horizontal", true}, {"vertical", false}});
    // Made here and not copied from the category prototype, but with the same width, height and
    // unselected face so that it matches the buttons beside it.
    e.favouritesButton = ui.Button("Favourites", categoryContent, {0, 0.5f, 0, 0.5f, 0, 0.5f, 0, 0, kCategoryButtonWidth, 150}, controller,
                                   "OnFavouriteThemeClicked", kCategoryFace[1], kUnchanged);
    ui.Picture("Icon", e.favouritesButton, Rect::At(0, 14, 56, 56), Icon("heart_on"), kAccent);
    ui.Label("Caption", e.favouritesButton, Rect::At(0, -44, kCategoryButtonWidth, 30), "Favourites", 22, kMuted);
    // The same button under a second name, because SettingController takes it in two fields,
    // favorite and _favorite1.
    e.favouritesEntry = e.favouritesButton;
    ui.document().SetActive(e.favouritesButton, false);
    // Waits one slide to the right, the same place the Hidden state of its controller holds it.
    e.favourites = ui.Panel("FavouritesList", e.strip, {0, 0, 1, 1, 0.5f, 0.5f, kSlide, 0, 0, 0});
    ui.document().Component(e.favourites, "Animator", Animator("FavouritesPanel"));
    IconButton(ui, "Back", e.favourites, {0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 56, 0, 88, 88}, controller, "OnFavouriteThemeBackClicked",
               "back");
    // Is 120 units narrower than the strip and moved 60 to the right, so it covers 120 to 720 on a
    // 720-unit screen. The back button ends at 100.
    e.favouritesContent = ui.Panel("Content", e.favourites, {0, 0, 1, 1, 0.5f, 0.5f, 60, 0, -120, 0});
    ui.document().Component(e.favouritesContent, "HorizontalLayoutGroup", {{"spacing", 16}, {"paddingLeft", 8}});

    // The bottom menu.
    e.bottom = ui.Panel("BottomPanel", e.panel, Rect::Band(kBannerSpace, 150), kSurface);
    // One row per button, left to right: object name, operation on the controller, icon and
    // caption. The loop below counts six rows and treats the last one specially, so a change here
    // has to be matched there.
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
        // Centres run from -300 to 300 in steps of 120, which leaves 24 units between the 96-unit
        // buttons.
        const float x = -300.0f + 120.0f * static_cast<float>(i);
        const Id button = IconButton(ui, menu[i].name, e.bottom, Rect::At(x, 18, 96, 96), controller, menu[i].operation, menu[i].icon,
                                     kRaised, menu[i].caption);
        // Index 5 is the Text button, which carries the count badge. Moving that row in the table
        // without changing this index would put the badge on another button.
        if (i == 5) {
            const Id badge = ui.Panel("Badge", button, Rect::At(32, 32, 36, 36));
            ui.document().Component(badge, "Image", {{"sprite", Icon("disc")}, {"color", kAccent.ToJson()}, {"raycastTarget", false}});
            e.textCount = ui.Label("Count", badge, Rect::Stretch(), "0", 20, kText);
        }
    }
    e.themes = BuildListSheet(ui, "ThemePanel", e.panel, "Themes", controller, "HidThemePanel", &e.themeContent);
    ui.document().SetActive(e.themes, false);
    // Scale 0 in place of inactive: the sheet stays active in the scene and is not seen until its
    // scale is raised.
    e.transitions = BuildListSheet(ui, "TransactionPanel", e.panel, "Slideshow transitions", controller, "HidTransactionPanel",
                                   &e.transitionContent, 0);

    // Reused for one dialog after another: BuildDialog overwrites it with the new card's id, so a
    // dialog's buttons must be added before the next dialog is built.
    Id card = 0;
    e.noText = BuildDialog(ui, "NoTextPanel", e.panel, "No text here", "This effect has no text to edit.\nPick another effect to add words.",
                           340, &card);
    // This controller moves the child named Card and not the panel, so the dim ground stays in
    // place while the card slides in from the left.
    ui.document().Component(e.noText, "Animator", Animator("NoTextPanel"));
    PillButton(ui, "BackButton", card, {0.5f, 0, 0.5f, 0, 0.5f, 0, 0, 34, 240, 88}, controller, "OnEditableTextWarningPanelBackClick",
               "OK", kAccent);

    // Its controller starts in Shown, at the height this band already has, so the panel needs no
    // opening animation once it is active. EditTextOut takes it down to -420, 20 units more than
    // its own height.
    e.editText = ui.Panel("EditTextPanel", e.panel, Rect::Band(kBannerSpace, 400), kSurface);
    ui.document().Component(e.editText, "Animator", Animator("EditTextPanel"));
    ui.Label("Title", e.editText, {0, 1, 1, 1, 0.5f, 1, 0, -24, -60, 56}, "Your text", 30, kText);
    IconButton(ui, "Close", e.editText, {1, 1, 1, 1, 0.5f, 0.5f, -60, -52, 88, 88}, controller, "OnHideEditTextPanel", "close");
    ui.document().SetActive(e.editText, false);

    // Shared by the offers for a template, a theme and a transition, which differ in their names
    // and operations. The preview picture and the title go back through the pointers because
    // Projector and SettingController need their ids.
    const auto unlockPanel = [&](const std::string& name, const std::string& watch, const std::string& cancel, Id* raw, Id* title) {
        const Id panel = ui.Panel(name, e.panel, Rect::Stretch(), kDim);
        const Id box = ui.Panel("Card", panel, Rect::At(0, 0, 620, 1040), kSurface);
        *title = ui.Label("Title", box, {0, 1, 1, 1, 0.5f, 1, 0, -24, -60, 56}, "Unlock", 32, kText);
        *raw = ui.Panel("Preview", box, Rect::At(0, 60, 360, 640));
        ui.document().Component(*raw, "RawImage", {{"raycastTarget", false}});
        PillButton(ui, "WatchButton", box, {0.5f, 0, 0.5f, 0, 0.5f, 0, 0, 134, 420, 88}, controller, watch, "Watch a video to unlock",
                   kAccent);
        PillButton(ui, "CancelButton", box, {0.5f, 0, 0.5f, 0, 0.5f, 0, 0, 34, 420, 88}, controller, cancel, "Not now", kRaised);
        // Waits below the screen until its offer plays "IN".
        ui.document().Component(panel, "Animator", Animator("OfferPanel"));
        return panel;
    };
    e.unlockTemplate = unlockPanel("UnlockParticlePanel", "OnUnlockClicked", "OnUnlockCancelClicked", &e.unlockTemplateRaw,
                                   &e.unlockTemplateTitle);
    // The template offer alone has this line; SettingController takes it as panelDetails. It hangs
    // from the panel and not from the card, but both have the same centre.
    e.unlockDetails = ui.Label("Details", e.unlockTemplate, Rect::At(0, -330, 560, 40), "", 24, kMuted);
    e.unlockTheme = unlockPanel("UnlockThemePanel", "OnUnlockThemeClicked", "OnUnlockThemeCancelClicked", &e.unlockThemeRaw,
                                &e.unlockThemeName);
    e.unlockTransition = unlockPanel("UnlockTransitionPanel", "OnUnlockTransactionClicked", "OnUnlockTransactionCancelClicked",
                                     &e.unlockTransitionRaw, &e.unlockTransitionName);

    e.waterMark = BuildDialog(ui, "WaterMarkPanel", e.panel, "Remove the watermark",
                              "Watch a short video and your next\nvideo is saved without the logo.", 420, &card);
    ui.document().Component(e.waterMark, "Animator", Animator("WaterMarkPanel"));
    // Undoes the inactive state BuildDialog leaves behind. The Hidden state of this panel's
    // controller is what keeps it away until WatermarkpanelIn is played.
    ui.document().SetActive(e.waterMark, true);
    PillButton(ui, "WatchButton", card, {0.5f, 0, 0.5f, 0, 0.5f, 0, 0, 130, 420, 88}, controller, "OnWatchVideoClick", "Watch video",
               kAccent);
    PillButton(ui, "CancelButton", card, {0.5f, 0, 0.5f, 0, 0.5f, 0, 0, 30, 420, 88}, controller, "OnCancelWatermarkClick", "Not now",
               kRaised);

    e.adNotLoaded = BuildDialog(ui, "AdNotLoadedPanel", e.panel, "No video right now", "Please try again in a moment.", 300, &card);
    PillButton(ui, "CloseButton", card, {0.5f, 0, 0.5f, 0, 0.5f, 0, 0, 34, 240, 88}, controller, "CloseADNotLoadPopup", "OK", kAccent);
    // Has an empty body and no button here; SettingController receives the panel as _panel.
    e.enablePanel = BuildDialog(ui, "MessagePanel", e.panel, "Pulsereel", "", 300, &card);
    e.adLoading = ui.Panel("AdLoadingPanel", e.panel, Rect::Stretch(), kDim);
    ui.Picture("Spinner", e.adLoading, Rect::At(0, 0, 96, 96), Icon("spinner"), kAccent);
    ui.Label("Caption", e.adLoading, Rect::At(0, -100, 560, 44), "Loading the video...", 28, kText);
    PillButton(ui, "CancelButton", e.adLoading, Rect::At(0, -200, 300, 88), controller, "CancelAd", "Cancel", kRaised);
    // The ad's card covers 50 to 610 above the centre, so the spinner, which reaches up to 48, and
    // the caption and Cancel button below it stay clear. The call also adds two objects at the
    // scene's root.
    BuildNativeAdPanel(ui, e.adLoading);
    ui.document().SetActive(e.adLoading, false);
    // A child of the preview picture, so it dims the composition and leaves the rest of the edit
    // layer uncovered.
    e.assetLoading = ui.Panel("AssetLoading", e.raw, Rect::Stretch(), kDim);
    ui.Picture("Spinner", e.assetLoading, Rect::At(0, 0, 80, 80), Icon("spinner"), kAccent);
    ui.document().SetActive(e.assetLoading, false);
    // Downloaded templates' buttons within reach of this point load their thumbnails: the
    // middle of an open panel's visible list.
    e.pointCheck = ui.Panel("PointCheck", e.strip, Rect::At(50, -24, 1, 1));
    return e;
}

/// The prototypes the category browser copies: a category button, a category's panel
/// of template buttons, its "more" button and a template button. They wait off screen.
struct BrowserPrototypes {
    Id categoryButton, categoryPanel, moreButton, templateButton;
};

// With the height below, this fits a 142-unit template panel with 6 units to spare. The "more"
// button uses the same size so that it lines up with the templates.
constexpr float kTemplateButtonWidth = 116;
constexpr float kTemplateButtonHeight = 136;
constexpr float kPanelSlide = 1500;  // a template panel's width and then some

BrowserPrototypes BuildBrowserPrototypes(Ui& ui, Id parent) {
    BrowserPrototypes p;
    // Kept out of view by its place and not by being inactive, so the prototypes under it keep
    // their own active flags.
    const Id holder = ui.Panel("Prototypes", parent, Rect::At(5000, 0, 10, 10));

    // Target 0 matches no object, since ids start at 1, so the prototype has no action of its own
    // in this document. CategoryButtonDetail names the label and icon that differ from one
    // category to the next.
    p.categoryButton = ui.Button("CategoryButton", holder, Rect::At(0, 0, kCategoryButtonWidth, 150), 0, "", kCategoryFace[1], kUnchanged);
    const Id label = ui.Label("Label", p.categoryButton, Rect::At(0, -44, kCategoryButtonWidth, 30), "", 22, kText);
    const Id icon = ui.Picture("Icon", p.categoryButton, Rect::At(0, 14, 72, 72), "", kText);
    ui.document().Component(p.categoryButton, "CategoryButtonDetail", {{"txt", label}, {"catIcon", icon}});

    // The browser sizes a panel 1440 units wide about the strip's centre and 142 high from its
    // bottom, so its parts stand about the centre and it waits a whole panel away.
    p.categoryPanel = ui.Panel("CategoryPanel", holder, {0.5f, 0, 0.5f, 0, 0.5f, 0, 0, 0, 1440, 142});
    // The id kept here is the component's, not the panel's, because CategoryContainer's animator
    // field refers to the Animator itself.
    const Id panelAnimator = ui.document().Component(p.categoryPanel, "Animator", Animator("TemplatePanel"));
    // Starts 256 left of the centre and is 612 wide, so its middle is at 50. The panel's middle is
    // 71 above the strip's bottom, and the strip's own is 95 above it, a difference of -24.
    // PointCheck stands at (50, -24) for that reason, so move it whenever this view, the panel or
    // the strip changes size.
    const Id view = ui.Panel("Scroll", p.categoryPanel, {0.5f, 0, 0.5f, 1, 0, 0.5f, -256, 0, 612, 0});
    ui.document().Component(view, "RectMask");
    const Id content = ui.Panel("Content", view, {0, 0, 0, 1, 0, 0.5f, 0, 0, 0, 0});
    ui.document().Component(content, "HorizontalLayoutGroup", {{"spacing", 12}, {"paddingLeft", 4}, {"paddingRight", 4}, {"fitWidth", true}});
    ui.document().Component(view, "ScrollRect", {{"content", content}, {"viewport", view}, {"horizontal", true}, {"vertical", false}});
    // Covers -352 to -264, between the strip's left edge at -360 and the list that starts at -256.
    const Id back = ui.Button("Back", p.categoryPanel, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, -308, 0, 88, 88}, 0, "", Icon("disc"), kRaised);
    ui.Picture("Icon", back, Rect::At(0, 0, 48, 48), Icon("back"));
    ui.document().Component(p.categoryPanel, "CategoryContainer", {{"backButton", back}, {"content", content}, {"animator", panelAnimator}});

    p.moreButton = ui.Button("More", holder, Rect::At(0, 0, kTemplateButtonWidth, kTemplateButtonHeight), 0, "", "", kRaised);
    ui.Label("Label", p.moreButton, Rect::At(0, -44, 110, 30), "More", 22, kMuted);
    ui.Picture("Icon", p.moreButton, Rect::At(0, 12, 56, 56), Icon("templates"), kAccent);

    // A template button: its thumbnail, the tap area over it, its name, the selection
    // border and, on top, the lock of a template still to unlock.
    p.templateButton = ui.Panel("TemplateButton", holder, Rect::At(0, 0, kTemplateButtonWidth, kTemplateButtonHeight));
    // The picture takes the top 100 of the 136 units and the name the bottom 34. The border
    // further down repeats this rectangle so that it frames the picture and not the name.
    const Id thumb = ui.Panel("Thumb", p.templateButton, {0, 1, 1, 1, 0.5f, 1, 0, 0, 0, 100});
    ui.document().Component(thumb, "Image", {{"preserveAspect", true}, {"raycastTarget", false}, {"color", kText.ToJson()}});
    const Id select = ui.Button("Select", p.templateButton, Rect::Stretch(), 0, "", "", {0, 0, 0, 0});
    const Id name = ui.Label("Name", p.templateButton, {0, 0, 1, 0, 0.5f, 0, 0, 0, 0, 34}, "", 20, kText);
    const Id border = ui.Panel("Border", p.templateButton, {0, 1, 1, 1, 0.5f, 1, 0, 0, 0, 100});
    ui.document().Component(border, "Image", {{"sprite", "sprites/ui/border_unselected.png"}, {"raycastTarget", false}});
    // Covers the same area as Select and is made after it, so it lies over the whole button once
    // active. It starts inactive, as does the badge for new items.
    const Id lock = ui.Button("Lock", p.templateButton, Rect::Stretch(), 0, "", "", {0, 0, 0, 0.35f});
    ui.Picture("Icon", lock, Rect::At(0, 16, 56, 56), "sprites/ui/lock.png");
    ui.document().SetActive(lock, false);
    const Id badge = ui.Picture("New", p.templateButton, {1, 1, 1, 1, 1, 1, -2, -2, 64, 27}, "sprites/ui/new_badge.png", kUnchanged);
    ui.document().SetActive(badge, false);
    // Ties the parts to the names the component uses. A part added to the button is unknown to it
    // until it is listed here.
    ui.document().Component(p.templateButton, "ParticleDataCollector",
                               {{"SelectParticleButton", select}, {"UnlockButton", lock}, {"Border", border}, {"Thumbnail", thumb},
                                {"ParticleName", name}, {"_NewTag", badge}});
    return p;
}

/// One entry of the theme and transition lists: the item itself drawn small in a
/// clipped frame with its lock and select markers, its name, the selection border
/// and the new-item badge (the order the lists rely on).
Json ListEntryDocument() {
    // A document of its own, with ids counted from 1 again. They mean nothing in the screen's
    // document, which refers to this prefab by its path.
    PrefabWriter doc(kScreenLayer);
    Ui ui(doc);
    const Id entry = ui.Panel("Entry", 0, Rect::At(0, 0, 141, 250));
    const Id frame = ui.Panel("Frame", entry, Rect::Stretch(), kRaised);
    doc.Component(frame, "RectMask");
    Rect holder = Rect::At(0, 0, 720, 1280);
    // 720 x 1280 at 0.19 comes to 136.8 x 243.2, just inside the 141 x 250 frame. The mask on the
    // frame clips whatever an item draws beyond it.
    holder.scale = 0.19f;  // the item's own 720 x 1280 layout, shrunk into the frame
    ui.Panel("Holder", frame, holder);
    // Left active, unlike the lock on the template button prototype.
    const Id lock = ui.Button("Lock", frame, Rect::Stretch(), 0, "", "", {0, 0, 0, 0.35f});
    ui.Picture("Icon", lock, Rect::At(0, 0, 56, 56), "sprites/ui/lock.png");
    const Id select = ui.Button("Selectable", frame, Rect::Stretch(), 0, "", "", {0, 0, 0, 0});
    const Id label = ui.Panel("Label", entry, {0, 0, 1, 0, 0.5f, 0, 0, 0, 0, 40}, {0, 0, 0, 0.55f});
    const Id inner = ui.Panel("Inner", label, Rect::Stretch());
    ui.Label("Name", inner, Rect::Stretch(), "", 20, kText);
    const Id border = ui.Panel("Border", entry, Rect::Stretch());
    doc.Component(border, "Image", {{"sprite", "sprites/ui/border_unselected.png"}, {"raycastTarget", false}});
    const Id badge = ui.Picture("Badge", entry, {1, 1, 1, 1, 1, 1, -4, -4, 72, 30}, "sprites/ui/new_badge.png");
    doc.SetActive(badge, false);
    doc.Component(entry, "ThemeButtons", {{"UnLockButtonTransaction", lock}, {"TransactionButton", select}});
    return doc.Document();
}

/// The quality sheet: three options whose first child is their marker, a close and a cancel.
struct QualitySheet {
    // Ids of the sheet and its three options. SettingController takes the 480 row in a field named
    // res540, so follow the wiring there and not the field's name.
    Id sheet, res360, res480, res720;
};

QualitySheet BuildQualitySheet(Ui& ui, Id canvas, Id controller) {
    QualitySheet q;
    // Starts at the height its controller's Hidden state holds, so entering that state does not
    // move it.
    q.sheet = ui.Panel("VideoQuality", canvas, {0, 0, 1, 0, 0.5f, 0, 0, kSheetHidden, 0, 600}, kSurface);
    ui.document().Component(q.sheet, "Animator", Animator("QualityPanel"));
    ui.Label("Title", q.sheet, {0, 1, 1, 1, 0, 1, 40, -26, -140, 60}, "Export quality", 34, kText, "MiddleLeft");
    IconButton(ui, "Close", q.sheet, {1, 1, 1, 1, 0.5f, 0.5f, -60, -56, 88, 88}, controller, "OnQualityPanelOut", "close");
    // The last column points at the member of q that receives the row's id, so a new option needs
    // a member, a line here and a higher count in the loop.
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
        // Rows are centred at -150, -254 and -358 from the sheet's top. At 92 high they are 12
        // apart, and the last ends 196 above the sheet's bottom, clear of the Cancel button that
        // reaches 124.
        const float y = -150.0f - 104.0f * static_cast<float>(i);
        // The rows share one operation, and the value passed with it, such as "720", tells them
        // apart.
        const Id row = ui.Button(options[i].name, q.sheet, {0, 1, 1, 1, 0.5f, 0.5f, 0, y, -64, 92}, controller, "OnSelectQuality",
                                 "", kRaised, options[i].value);
        *options[i].id = row;
        // Must stay the first thing made in the row, since the marker is found as the first child.
        // Index 2 is the 720 row, which starts out chosen.
        ui.Picture("Marker", row, {0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 54, 0, 48, 48}, Icon(i == 2 ? "option_on" : "option_off"), kAccent);
        ui.Label("Label", row, {0, 0, 0, 1, 0, 0.5f, 100, 0, 200, 0}, options[i].label, 30, kText, "MiddleLeft");
        ui.Label("Detail", row, {1, 0, 1, 1, 1, 0.5f, -32, 0, 330, 0}, options[i].detail, 24, kMuted, "MiddleRight");
    }
    PillButton(ui, "CancelButton", q.sheet, {0.5f, 0, 0.5f, 0, 0.5f, 0, 0, 36, 300, 88}, controller, "OnCancelClick", "Cancel", kRaised);
    return q;
}

/// A full-screen loading overlay.
Id LoadingOverlay(Ui& ui, const std::string& name, Id canvas) {
    // Used twice, for PreviewLoading and PreviewLoading1, which go to two separate fields of
    // SettingController.
    const Id overlay = ui.Panel(name, canvas, Rect::Stretch(), kDim);
    ui.Picture("Spinner", overlay, Rect::At(0, 0, 96, 96), Icon("spinner"), kAccent);
    ui.document().SetActive(overlay, false);
    return overlay;
}

Json Ref(Id id) { return Json(id); }

}  // namespace

// Assembles the scene in an order set by its references: an id has to exist before a field can
// hold it. The controller object is therefore made early, for the buttons to target, and gets its
// components late, when the parts they point to have been built. The layer set on the writer holds
// until it is set again, so moving a line across a SetLayer call changes the layer of what it
// makes.
Json PreviewScreenDocument() {
    PrefabWriter doc(0);
    Ui ui(doc);

    // The composition: themes and transitions on a world-space stage (layer 0), templates
    // on their own layer with their own cameras, all drawn into the shared picture.
    const Id camera = doc.PlainObject("Main Camera", 0, {{"localPosition", content::Vec(0, 0, -10)}});
    // The size is half the height seen, so 640 shows 1280 units and one unit of the stage is one
    // pixel of the frame. Culling mask 1 is bit 0, the stage's layer.
    const Id cam = doc.Component(camera, "Camera",
                                    {{"clearFlags", "SolidColor"}, {"backgroundColor", Json::array({0, 0, 0, 1})},
                                     {"orthographicSize", 640}, {"depth", 0}, {"cullingMask", 1}});
    const Id screenCamera = doc.PlainObject("Screen Camera", 0, {{"localPosition", content::Vec(0, 0, -10)}});
    // A culling mask of 0 lets no layer through, so this camera does nothing but clear to the
    // interface's background colour.
    doc.Component(screenCamera, "Camera",
                     {{"clearFlags", "SolidColor"}, {"backgroundColor", palette::kBackground.ToJson()}, {"orthographicSize", 640},
                      {"depth", -1}, {"cullingMask", 0}});
    const Id stage = ui.Panel("Stage", 0, Rect::At(0, 0, 720, 1280));
    doc.Component(stage, "Canvas", {{"renderMode", "WorldSpace"}});
    const Id themes = ui.Panel("Themes", stage, Rect::Stretch());
    const Id transitions = ui.Panel("Transactions", stage, Rect::Stretch());
    // Where an item offered for unlocking stands in for the chosen one while its offer is up.
    Rect offered = Rect::Stretch();
    // At scale 0 the two holders show nothing even when filled. ThemeManager and
    // TransactionManager each receive theirs as previewTheme, apart from the holder of the chosen
    // item.
    offered.scale = 0;
    const Id offeredTheme = ui.Panel("OfferedTheme", stage, offered);
    const Id offeredTransition = ui.Panel("OfferedTransition", stage, offered);
    doc.SetLayer(kTemplateLayer);
    const Id particles = doc.PlainObject("ParticleSystem", 0);
    const Id previewSystem = doc.PlainObject("PreviewSystem", 0);

    // The editor's objects.
    doc.SetLayer(0);
    const Id systems = doc.PlainObject("SettingController", 0);
    const Id songObject = doc.PlainObject("AudioHelperMain", 0);
    // The id of the component, not of its object: AudioHelperMain below takes it as its
    // audioSourceAndroid.
    const Id song = doc.Component(songObject, "AudioSource",
                                     {{"clip", "audio/DefaultSong.m4a"}, {"outputAudioMixer", "audio/Music.mixer"}, {"outputGroup", "Music"}});
    doc.Component(songObject, "AudioHelperMain",
                     {{"audioClip", "audio/DefaultSong.m4a"}, {"audioClip1", "audio/DefaultSong.m4a"}, {"audioSourceAndroid", song}});
    const Id spectrum = doc.PlainObject("AudioSpectrum", 0);
    // The odd spelling of the multiplier is the field's name in the file format; the contact sheet
    // tool looks up the same key in the export scene. Correcting it here would leave the value
    // unread.
    doc.Component(spectrum, "AudioSpectrum",
                     {{"masterMixer", "audio/Music.mixer"}, {"specturmMultipler", 80.0}, {"shouldPlayAudio", true}});
    doc.Component(doc.PlainObject("PlayerPrefsHelper", 0), "PlayerPrefsHelper");
    doc.Component(doc.PlainObject("UnlockParticleManager", 0), "UnlockParticleManager");
    doc.Component(doc.PlainObject("UnlockTheme", 0), "UnlockTheme");
    doc.Component(doc.PlainObject("UnlockTransaction", 0), "UnlockTransaction");

    // The interface.
    doc.SetLayer(kScreenLayer);
    const Id canvas = ui.Panel("EditorCanvas", 0, Rect::At(0, 0, 720, 1280));
    doc.Component(canvas, "Canvas", {{"renderMode", "ScreenSpaceOverlay"}});
    // Matched to the width: the whole 720-unit layout fits any portrait phone, taller ones get room between the bars.
    doc.Component(canvas, "CanvasScaler", {{"referenceResolution", content::Vec(720, 1280)}, {"matchWidthOrHeight", 0.0f}});
    // The three layers share one canvas and one target, so operations from any of them arrive at
    // the same object.
    const PreviewLayer preview = BuildPreviewLayer(ui, canvas, systems);
    const EditLayer edit = BuildEditLayer(ui, canvas, systems);
    const QualitySheet quality = BuildQualitySheet(ui, canvas, systems);
    const BrowserPrototypes prototypes = BuildBrowserPrototypes(ui, canvas);
    // The toast shows over everything but never takes a tap.
    const Id toast = ui.Panel("Toast", canvas, {0.5f, 0, 0.5f, 0, 0.5f, 0, 0, 190, 560, 80});
    doc.Component(toast, "Image", {{"color", Json::array({0.15f, 0.17f, 0.22f, 0.0f})}, {"raycastTarget", false}});
    // The toast's animation reaches this label by the path "Text", so renaming it would leave the
    // words at the zero alpha they start with.
    const Id toastText = ui.Label("Text", toast, Rect::Stretch(), "", 26, {0.96f, 0.96f, 0.98f, 0.0f});
    const Id toastAnimator = doc.Component(toast, "Animator", Animator("Toast"));
    const Id loading = LoadingOverlay(ui, "PreviewLoading", canvas);
    const Id loading1 = LoadingOverlay(ui, "PreviewLoading1", canvas);

    // Receives both slider columns in full, slider, reset button and the button on top, because
    // their x depends on the shape of the screen.
    doc.Component(systems, "SetResolution",
                     {{"BeatsSlide", Ref(edit.beat)}, {"ParticleSimulationSlider", Ref(edit.simulation)},
                      {"RefreshBeatSlider", Ref(edit.beatReset)}, {"RefreshParticleSimulation", Ref(edit.simulationReset)},
                      {"FavParticle", Ref(edit.favouriteButton)}, {"ChangeLayer", Ref(edit.layerButton)}});
    doc.Component(doc.PlainObject("ToastTemp", 0), "ToastTemp", {{"animator", toastAnimator}, {"txt", toastText}});
    // Brings together the camera and the five RawImages that can show its picture: the two
    // previews and the three unlock offers. cam is a component's id, the others are objects' ids.
    doc.Component(systems, "Projector",
                     {{"cam", cam}, {"previewRaw", Ref(edit.raw)}, {"unlockPanelRaw", Ref(edit.unlockTemplateRaw)},
                      {"unlockTransactionRaw", Ref(edit.unlockTransitionRaw)}, {"unlockThemeRaw", Ref(edit.unlockThemeRaw)},
                      {"previewPanelRaw", Ref(preview.raw)}});
    // Marks a field as a content path, as Ref marks one as an id; in the JSON they differ just as
    // text and number.
    const auto sprite = [](const std::string& path) { return Json(path); };
    // Goes on the object the buttons were given as their target. The keys are the component's own
    // field names and have to keep their spelling, however uneven, while the members on the right
    // follow the names used here.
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
         {"previewText", Ref(preview.caption)},
         {"selectUnSelectCategory", Json::array({kCategoryFace[0], kCategoryFace[1]})}});

    // The flows that take the host's photos, texts and templates, under the names the host sends to.
    doc.SetLayer(0);
    // An inactive corner of the canvas: the two labels give ImageLoader and EditTextHelper the
    // text object they expect without putting anything on screen.
    const Id diagnostics = doc.RectObject("Diagnostics", canvas, Rect::At(0, 0, 10, 10).ToJson());
    doc.SetActive(diagnostics, false);
    const Id photoPath = ui.Label("PhotoPath", diagnostics, Rect::Stretch(), "", 12, kMuted);
    const Id lastText = ui.Label("LastText", diagnostics, Rect::Stretch(), "", 12, kMuted);
    doc.Component(doc.PlainObject("ImageLoader", 0), "ImageLoader", {{"txt", photoPath}});
    doc.Component(doc.PlainObject("EditTextHelper", 0), "EditTextHelper", {{"txt", lastText}});
    doc.Component(doc.PlainObject("LoadTemplate", 0), "LoadTemplate", {{"particleSystem", Ref(particles)}});

    // The built-in lists come from their own content files, set up for this screen.
    Json overrides = Json::array({{{"object", "CategoryManagement"},
                                   {"component", "CategoryManagement"},
                                   {"fields",
                                    {{"categoryButton", Ref(prototypes.categoryButton)},
                                     {"content", Ref(edit.categoryContent)},
                                     {"categoryContainer", Ref(prototypes.categoryPanel)},
                                     {"particleScrollerMask", Ref(edit.strip)},
                                     {"category", Ref(edit.category)},
                                     {"createMoreButton", Ref(prototypes.moreButton)},
                                     {"catIcon", "sprites/categories/birthday.png"}}}}});
    // Reaches the CategoryManagement fields by position, so that entry has to stay first in the
    // list. The call also has to come before the document is taken below, since the writer is
    // handed over to receive objects.
    AddStoreObjects(doc, prototypes.templateButton, edit.favouritesContent, overrides[0]["fields"]);
    for (const char* list : kCatalogueLists)
        overrides.push_back({{"object", list}, {"component", "ParticleList"}, {"fields", {{"_ParticleButton", Ref(prototypes.templateButton)}}}});
    // This is a copy, so an object added to the writer after this point would be missing from the
    // scene. The prefab list is added to the copy because the writer knows about objects alone.
    Json document = doc.Document();
    document["prefabs"] = Json::array(
        {{{"path", "prefabs/Catalogue.prefab"}, {"overrides", std::move(overrides)}},
         {{"path", "prefabs/BackgroundCatalogue.prefab"},
          {"overrides",
           Json::array({{{"object", "ThemeManager"},
                         {"component", "ThemeManager"},
                         {"fields",
                          {{"themeContainer", kListEntryPath},
                           {"themes", Ref(themes)},
                           {"content", Ref(edit.themeContent)},
                           {"previewTheme", Ref(offeredTheme)}}}},
                        {{"object", "TransactionManager"},
                         {"component", "TransactionManager"},
                         {"fields",
                          {{"themeContainer", kListEntryPath},
                           {"themeParent", Ref(edit.transitionContent)},
                           {"theme", Ref(transitions)},
                           {"previewTheme", Ref(offeredTransition)}}}}})}}});
    return document;
}

// Returns each controller's path with its document. The paths come from the same helper the
// Animator components use, so a panel given a new controller name needs an entry here as well.
std::vector<std::pair<std::string, Json>> PreviewScreenAnimators() {
    // No parameters and no transitions are written, so nothing in a controller moves it from one
    // state to another: the default state holds until some code plays another by name. Renaming a
    // state means changing that code too.
    const auto controller = [](const std::string& start, std::vector<Json> states) {
        return Json{{"defaultState", start}, {"parameters", Json::array()}, {"states", std::move(states)}, {"transitions", Json::array()}};
    };
    constexpr float kSheet = 0.25f;
    // The in-screen toast fades in, stays two seconds and fades out, its text with it.
    const auto fade = [](const std::string& path, std::vector<std::pair<float, float>> keys) {
        // A key's value is a list even for a single number, so alpha is wrapped in one. An empty
        // path means the animated object itself, and "Text" its child of that name.
        Json track = {{"path", path}, {"property", "alpha"}, {"keys", Json::array()}};
        for (const auto& [time, alpha] : keys) track["keys"].push_back({{"time", time}, {"value", Json::array({alpha})}});
        return track;
    };
    // Rises in 0.2 seconds, holds from 0.2 to 2.2 and is gone at 2.6. The ground stops at 0.92 and
    // stays slightly see-through, while the text on it reaches full strength.
    const std::vector<std::pair<float, float>> shown = {{0, 0}, {0.2f, 0.92f}, {2.2f, 0.92f}, {2.6f, 0}};
    const std::vector<std::pair<float, float>> text = {{0, 0}, {0.2f, 1}, {2.2f, 1}, {2.6f, 0}};
    // The length repeats the time of the last key, 2.6; a longer fade needs both changed, or the
    // clip would end before the toast has faded.
    const Json toastState = {{"name", "Toast"},
                             {"clip", {{"length", 2.6f}, {"loop", false}, {"unscaledTime", true},
                                       {"curves", Json::array({fade("", shown), fade("Text", text)})}}}};
    // A single key at time 0 holds ground and text at zero alpha, which is how the toast rests
    // before it is played.
    const Json hiddenState = {{"name", "Hidden"},
                              {"clip", {{"length", 0}, {"loop", false}, {"unscaledTime", true},
                                        {"curves", Json::array({fade("", {{0, 0}}), fade("Text", {{0, 0}})})}}}};
    // A slide state gives its start point, end point and length. Hidden and Shown begin and end at
    // the same point with no length, so they simply hold a place, and an OUT ends where the
    // matching IN began so that the pair can be repeated. The end points repeat positions used in
    // the layout above, such as kBannerSpace for the quality sheet, and have to change along with
    // them.
    return {
        {Controller("Toast"), controller("Hidden", {hiddenState, toastState})},
        {Controller("QualityPanel"),
         controller("Hidden", {SlideState("Hidden", 0, kSheetHidden, 0, kSheetHidden, 0), SlideState("IN", 0, kSheetHidden, 0, kBannerSpace, kSheet),
                               SlideState("OUT", 0, kBannerSpace, 0, kSheetHidden, kSheet)})},
        {Controller("NoTextPanel"),
         controller("Hidden", {SlideState("Hidden", -kSlide, 0, -kSlide, 0, 0, "Card"), SlideState("IN", -kSlide, 0, 0, 0, kSheet, "Card"),
                               SlideState("OUT", 0, 0, -kSlide, 0, kSheet, "Card")})},
        {Controller("EditTextPanel"),
         controller("Shown", {SlideState("Shown", 0, kBannerSpace, 0, kBannerSpace, 0),
                              SlideState("EditTextOut", 0, kBannerSpace, 0, -420, kSheet)})},
        {Controller("WaterMarkPanel"),
         controller("Hidden", {SlideState("Hidden", 0, -1300, 0, -1300, 0), SlideState("WatermarkpanelIn", 0, -1300, 0, 0, kSheet),
                               SlideState("WaterMarkPanelOut", 0, 0, 0, -1300, kSheet)})},
        {Controller("OfferPanel"),
         controller("Hidden", {SlideState("Hidden", 0, -1300, 0, -1300, 0), SlideState("IN", 0, -1300, 0, 0, kSheet),
                               SlideState("OUT", 0, 0, 0, -1300, kSheet)})},
        {Controller("CategoryPanel"),
         controller("CategoryIN", {SlideState("CategoryIN", -kSlide, 0, 0, 0, kSheet), SlideState("CategoryOUT", 0, 0, -kSlide, 0, kSheet)})},
        {Controller("TemplatePanel"),
         controller("GeneralOUT", {SlideState("GeneralIN", kPanelSlide, 0, 0, 0, kSheet), SlideState("GeneralOUT", 0, 0, kPanelSlide, 0, kSheet)})},
        {Controller("FavouritesPanel"),
         controller("Hidden", {SlideState("Hidden", kSlide, 0, kSlide, 0, 0), SlideState("GeneralIN", kSlide, 0, 0, 0, kSheet),
                               SlideState("GeneralOUT", 0, 0, kSlide, 0, kSheet)})},
    };
}

namespace {

// Gathers the scene, the list entry and the controllers, building them afresh at every call.
std::vector<content::ContentFile> PreviewScreenFiles() {
    std::vector<content::ContentFile> files{{kPreviewScreenPath, PreviewScreenDocument()}, {kListEntryPath, ListEntryDocument()}};
    for (auto& [path, document] : PreviewScreenAnimators()) files.push_back({path, std::move(document)});
    return files;
}

// Setting this constant is what makes the call, while the program starts up. The function itself
// is passed and not its result, so registering builds no documents.
const bool kPreviewScreenRegistered = content::RegisterScreen("_PreviewScreen", PreviewScreenFiles);

}  // namespace

}  // namespace pulsereel::screens
