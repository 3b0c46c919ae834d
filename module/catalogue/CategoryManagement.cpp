/*
 * Builds the category strip and its panels, then answers the host's start messages by putting a
 * song, a photo, a template and a theme in place. Awake must run first: it creates the buttons and
 * template lists that FindAndLoadTemplate later searches, and fills the registry that OpenCategory
 * and the catalogue loader read. Start then connects to the host, or feeds in a sample message
 * when there is none. Opening and closing a panel comes down to animator states plus the category
 * name and highlighted button kept in SettingController. Template choices are also written to
 * ExportController, so preview and export state are updated together.
 */
#include "module/catalogue/CategoryManagement.h"

#include <charconv>
#include <exception>
#include <stdexcept>

#include "engine/data/Assets.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/JsonMapper.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "module/catalogue/LoadTemplate.h"
#include "module/editor/AudioHelperMain.h"
#include "module/editor/DefaultUnlocks.h"
#include "module/editor/ImageLoader.h"
#include "module/editor/SettingController.h"
#include "module/editor/ThemeManager.h"
#include "module/editor/TransactionManager.h"
#include "module/export/ExportController.h"
#include "module/shell/HostProtocol.h"
#include "module/shell/PlayerPrefsHelper.h"

namespace pulsereel {

namespace {

/// A theme index as the host writes it: decimal, in the 16-bit signed range.
int ParseThemeIndex(const std::string& text) {
    // The 16-bit type makes from_chars enforce the range: "-1" gives -1, while "40000" is reported
    // as out of range.
    std::int16_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check rejects trailing text: "12a" parses 12 but stops before the "a", so it throws.
    // Empty text, a leading space and a leading "+" fail as well, since from_chars accepts none of
    // them.
    if (error != std::errc() || end != text.data() + text.size())
        throw std::invalid_argument("not a theme index: \"" + text + "\"");
    return value;
}

// A player without a clip gives an empty name, so the log lines can be written at any time.
std::string ClipName(const AudioSource& player) { return player.clip ? player.clip->name() : std::string(); }

AudioSource& SongPlayer() { return Required(Required(AudioHelperMain::instance).audioSourceAndroid); }

// Switches the editor from its preview object to the particle object. FindAndLoadTemplate calls it
// for a template that is open only by default, and before falling back to the first template.
void ShowTemplateLayer() {
    SettingController& editor = Required(SettingController::instance);
    Required(editor.previewSystem).SetActive(false);
    Required(editor.particleSystem).SetActive(true);
}

}  // namespace

// A holder without an Animator is skipped silently, so the animation is optional but the holder is
// not.
void CategoryManagement::PlayState(const Handle<GameObject>& holder, std::string_view state) {
    if (Handle<Animator> animator = Required(holder).GetComponent<Animator>()) animator->Play(state);
}

// Unlike PlayState, this takes the animator from the panel's CategoryContainer field, so the
// Animator need not sit on the panel object itself.
void CategoryManagement::PlayPanel(const Handle<GameObject>& panel, std::string_view state) {
    Handle<CategoryContainer> container = Required(panel).GetComponent<CategoryContainer>();
    if (container && container->animator) container->animator->Play(state);
}

// ---- the strip ----------------------------------------------------------------

void CategoryManagement::Awake() {
    instance = this;
    // The song player may not exist yet when the browser wakes, so both steps are tested instead
    // of going through SongPlayer.
    if (AudioHelperMain::instance != nullptr && AudioHelperMain::instance->audioSourceAndroid)
        AudioHelperMain::instance->audioSourceAndroid->clip = nullptr;
    for (CategoryList& list : catList) BuildCategory(list);
    PlayState(category, "CategoryIN");
    // Arms the fallback in FindAndLoadTemplate: while this is true, a search without a match loads
    // the first template. The first match clears it.
    isCategoryGenerated = true;
}

// Makes one strip button and one closed panel, fills the panel, registers the category and wires
// the taps. SettingController must already be awake, because the button's face comes from it.
void CategoryManagement::BuildCategory(CategoryList& list) {
    Handle<GameObject> button = Instantiate(Required(categoryButton), Vector3{}, Quaternion::Identity());
    Handle<GameObject> panel = Instantiate(Required(categoryContainer), Vector3{}, Quaternion::Identity());
    button->transform().SetParent(&Required(content).transform());
    panel->transform().SetParent(&Required(particleScrollerMask).transform());
    // Local scale is relative to the parent, so it is set only once both objects hang under their
    // new parents.
    button->transform().localScale = Vector3::One();
    panel->transform().localScale = Vector3::One();

    panel->name = list.CategoryName + "_Container";
    if (Handle<RectTransform> rect = panel->GetComponent<RectTransform>()) {
        // The two offsets lie 720 - (-720) = 1440 units apart across and 142 units apart upwards.
        rect->SetOffsetMin({-720, 0});
        rect->SetOffsetMax({720, 142});
    }
    panel->transform().localPosition = Vector3{};

    CategoryContainer& container = Required(panel->GetComponent<CategoryContainer>());
    ParticleList& templates = Required(list._myParticleList);
    // The parent goes in before the list is generated, because GenerateParticleList is handed only
    // the category name. The catalogue loader later reads the same field to add downloaded
    // templates to this panel.
    templates.ParticleButtonParent = Required(container.content).transform();
    templates.GenerateParticleList(list.CategoryName);

    CategoryButtonDetail& detail = Required(button->GetComponent<CategoryButtonDetail>());
    button->name = list.CategoryName;
    detail.catName = list.CategoryName;
    if (detail.catIcon) detail.catIcon->sprite = list.CatIcon;
    // The label is found by position, not through detail.txt, so the button prototype must keep
    // its text object as the first child.
    if (Handle<Text> label = button->transform().GetChild(0).gameObject().GetComponent<Text>()) label->text = list.CategoryName;
    const SettingController& editor = Required(SettingController::instance);
    // Entry 1 is the unselected look and entry 0 the selected one, as
    // SynchronizeLastCategorySelection uses them. With fewer than two entries the prototype's own
    // sprite stays.
    if (Handle<Image> face = button->GetComponent<Image>(); face && editor.selectUnSelectCategory.size() > 1)
        face->sprite = editor.selectUnSelectCategory[1];
    // Lets FindAndLoadTemplate highlight the category button that belongs to a template it has
    // found.
    templates._Button = button;

    // The registry record receives a copy of the list entry, but its _myParticleList handle still
    // refers to the same template list.
    CreateMoreButton(*templates.ParticleButtonParent, list.CategoryName, false, panel, button, &list);
    Log::Info("lstOfGeneratedContainer::::::000::::" + panel->name);
    lstOfGeneratedContainer.push_back(panel);

    // The tap handlers hold a handle and test it, since a button can outlive the browser. They
    // copy the name because the list reference is valid only during this call.
    const Handle<CategoryManagement> self(this);
    if (Handle<Button> tap = button->GetComponent<Button>())
        tap->onClick.Add([self, name = list.CategoryName, panel, button] {
            if (self) self->ClickOnCategory(name, panel, button);
        });
    if (container.backButton)
        container.backButton->onClick.Add([self, panel] {
            if (self) self->ClickOnBackFromItemList(panel);
        });
    // Every panel starts closed, leaving only the strip in view.
    PlayPanel(panel, "GeneralOUT");
}

// Despite its name this is also the one place here that adds to catRegisterd, for built-in and
// catalogue categories alike. Each call adds one record without looking for an equal name, so
// callers must check for an existing category first.
void CategoryManagement::CreateMoreButton(Transform& instantiateParent, const std::string& catName, bool isGeneratedJson,
                                          Handle<GameObject> catContainer, Handle<GameObject> generatedCatButton,
                                          const CategoryList* categoryList,
                                          const JSonCategoryInformation* jsonInformation) {
    Log::Info("gameObject:::: : " + instantiateParent.gameObject().name);
    Handle<GameObject> more = Instantiate(Required(createMoreButton), Vector3{}, Quaternion::Identity());
    more->transform().SetParent(&instantiateParent);
    more->transform().localScale = Vector3::One();
    more->transform().localPosition = Vector3{};

    CategoryRegister record;
    record.isGeneratedFromJson = isGeneratedJson;
    // The panel and button handles are moved into the record because nothing below needs them;
    // catName is copied, since the tap handler still uses it.
    record.CategoryContainer = std::move(catContainer);
    record.catName = catName;
    record.GeneratedcategoryButton = std::move(generatedCatButton);
    // isGeneratedJson decides which payload is stored. A pointer of the other kind is ignored, so
    // a record never carries both.
    if (categoryList != nullptr && !isGeneratedJson) record._CatList = *categoryList;
    if (jsonInformation != nullptr && isGeneratedJson) record._JsonCategoryInformation = *jsonInformation;
    catRegisterd.push_back(std::move(record));

    const Handle<CategoryManagement> self(this);
    if (Handle<Button> tap = more->GetComponent<Button>())
        tap->onClick.Add([self, catName] {
            if (self) self->OnClickToMoreButton(catName);
        });
    // Hidden for good: the store is reached from the host's own screens.
    more->SetActive(false);
}

// Asks the host to open its store for this category. Without a host the request is only logged,
// and a failed call is logged instead of reaching the button's tap handler.
void CategoryManagement::OnClickToMoreButton(const std::string& catName) {
    try {
        if (Application::IsHostAttached())
            host_.CallOnUiThread(host::kCallParticleStore, {HostCalls::Activity(), catName});
        else
            Log::Info("Opening particle store in android :- " + catName);
    } catch (const std::exception& error) {
        Log::Info(std::string("Error Launch in OnClickToMoreButton ") + error.what());
    }
}

void CategoryManagement::ClickOnCategory(const std::string& catName, Handle<GameObject> catContainer,
                                         Handle<GameObject> generatedButton) {
    // SettingController holds the name of the open category from here until
    // ClickOnBackFromItemList clears it.
    Required(SettingController::instance).catName = catName;
    PlayPanel(catContainer, "GeneralIN");
    PlayState(category, "CategoryOUT");
    // The handle is moved in the last step, as no later line needs it.
    SynchronizeLastCategorySelection(std::move(generatedButton));
}

// Reverses the animations of ClickOnCategory and forgets the open name. The highlight is left
// alone, so the strip still shows which category was opened last.
void CategoryManagement::ClickOnBackFromItemList(Handle<GameObject> panel) {
    Required(SettingController::instance).catName.clear();
    PlayPanel(panel, "GeneralOUT");
    PlayState(category, "CategoryIN");
}

// Opens every registered category with exactly this name. An unknown name opens the first
// registered one, so the host gets a panel either way.
void CategoryManagement::OpenCategory(const std::string& CategoryName) {
    bool matched = false;
    // Copies: opening a panel may not change the registry, but the records are cheap.
    for (const CategoryRegister& record : std::vector<CategoryRegister>(catRegisterd)) {
        if (record.catName != CategoryName) continue;
        matched = true;
        ClickOnCategory(record.catName, record.CategoryContainer, record.GeneratedcategoryButton);
    }
    if (matched) return;
    // at(0) needs at least one registered category; with an empty registry it throws
    // std::out_of_range to the caller.
    const CategoryRegister& first = catRegisterd.at(0);
    ClickOnCategory(first.catName, first.CategoryContainer, first.GeneratedcategoryButton);
}

// Covers catalogue-made panels too, because the catalogue loader adds them to the same list.
// Panels that no longer exist are skipped.
void CategoryManagement::ResetEverything() {
    for (const Handle<GameObject>& panel : lstOfGeneratedContainer)
        if (panel) PlayPanel(panel, "GeneralOUT");
    PlayState(category, "CategoryIN");
}

void CategoryManagement::FirstTimeCategoryIn() { PlayState(category, "CategoryIN"); }

// Moves the highlight from the remembered button to the new one. An empty handle just removes it.
void CategoryManagement::SynchronizeLastCategorySelection(Handle<GameObject> go) {
    SettingController& editor = Required(SettingController::instance);
    const auto face = [&](const Handle<GameObject>& button, std::size_t look) {
        // A missing button, look or Image leaves that face as it is, so a short sprite list costs
        // only the visual effect.
        if (!button || editor.selectUnSelectCategory.size() <= look) return;
        if (Handle<Image> image = button->GetComponent<Image>()) image->sprite = editor.selectUnSelectCategory[look];
    };
    // The old button is reset before the new one is marked. When both are the same button it gets
    // look 1 and then look 0, and ends up selected; the reverse order would leave it unselected.
    face(editor.currentlySelectedCategory, 1);
    editor.currentlySelectedCategory = go;
    face(go, 0);
}

// ---- start-up -----------------------------------------------------------------

void CategoryManagement::Start() {
    if (Application::IsHostAttached()) {
        // The host connection comes first, then the context is handed over, all before the
        // favourites routine and any sample start.
        activityContext = HostCalls::Activity();
        host_.Connect();
        host_.Call(host::kSetContext, {activityContext});
    }
    StartCoroutine("FavoriteManager", FavoriteManager());
    // The sample goes through the same handler as a real host message, so the editor can run
    // without a host.
    if (!Application::IsHostAttached()) FakeJsonCall();
}

// Traced through OnLoadUserData, the sample searches for template 1 and parses theme index 1, so
// LoadThemeAt(1) runs and no random theme is drawn.
void CategoryManagement::FakeJsonCall() {
    // Without a host there are no files to name: the sample names no song (the built-in
    // one plays) and no photo.
    OnLoadUserData(R"({"themeid": 1, "sound": "", "image": "", "songname": "Test", "selectedThemeId": "1"})");
}

void CategoryManagement::OnDestroy() {
    // A newer browser may already have put itself in instance; clearing it without this test would
    // cut that one off.
    if (instance == this) instance = nullptr;
}

// ---- start messages -----------------------------------------------------------

void CategoryManagement::ResetToDefaultSong() {
    // The default song has to be set in the export state, the audio helper and the player
    // together, or preview and export would name different songs. Playback is not started here;
    // the callers do that.
    AudioHelperMain& songs = Required(AudioHelperMain::instance);
    ExportController& state = Required(ExportController::instance);
    state.audioPath.clear();
    state.selectionAudioClip = songs.audioClip1;
    songs.audioClip = songs.audioClip1;
    SongPlayer().clip = songs.audioClip1;
}

// Starts with one photo, the default song and template 18. The arguments false and -1 make the
// theme a random one.
void CategoryManagement::LoadDefaultData(const std::string& _imgPath) {
    ResetToDefaultSong();
    AudioSource& player = SongPlayer();
    Log::Info("path::::::55555:" + ClipName(player));
    player.Play();
    // Only this start lifts a mute on the player explicitly.
    player.mute = false;
    FindAndLoadTemplate(kDefaultTemplateId, false, -1);
    LoadPhoto(_imgPath);
}

// Same song and template as LoadDefaultData, but true with -1 selects transition 0 instead of a
// random theme. The paths travel to the image loader as the one string the host sent.
void CategoryManagement::LoadDefaultMultipleImageData(const std::string& imagesPath) {
    ResetToDefaultSong();
    AudioSource& player = SongPlayer();
    player.Play();
    Log::Info("path::::::66666666:" + ClipName(player));
    FindAndLoadTemplate(kDefaultTemplateId, true, -1);
    Required(ImageLoader::instance).GetSelectedMultipleImagePath(imagesPath);
}

// Uses template 11 and transition 0, then loads the single photo.
void CategoryManagement::LoadPhotoInEditor(const std::string& path) {
    ResetToDefaultSong();
    AudioSource& player = SongPlayer();
    player.Play();
    Log::Info("path::::::87777777:" + ClipName(player));
    FindAndLoadTemplate(kPhotoEditorTemplateId, true, -1);
    LoadPhoto(path);
}

void CategoryManagement::LoadPhoto(const std::string& path) { Required(ImageLoader::instance).GetSelectedImgPath(path); }

void CategoryManagement::LoadSound(const std::string& musicPath) {
    Required(AudioHelperMain::instance).GetSelectedMusicPath(musicPath);
}

// Applies the message step by step: title, song, photo, then template and theme. A failure is
// logged and ends the sequence, but the steps already done stay in effect.
void CategoryManagement::OnLoadUserData(const std::string& json) {
    Log::Info("path::::::OnLoadUserData:" + json);
    try {
        Theme userData;
        // FromJson reports a problem as text and success as an empty string. Throwing sends a bad
        // message to the same handler as later failures, before any editor state has changed.
        if (std::string error = FromJson(json, userData); !error.empty()) throw std::invalid_argument(error);
        SettingController& editor = Required(SettingController::instance);
        if (editor.previewText) editor.previewText->text = "  " + userData.songname;
        Required(ExportController::instance).songName = userData.songname;
        Log::Info("path::::::userapp.sound:" + userData.sound);
        // No path names no file: the built-in song plays (the sample start has none).
        if (userData.sound.empty()) {
            ResetToDefaultSong();
            SongPlayer().Play();
        } else {
            LoadSound(userData.sound);
        }
        Log::Info("Found an error on  _userData() " + json);
        LoadPhoto(userData.image);
        // The theme text is parsed only here, so a malformed index leaves title, song and photo
        // set but loads no template. "-1" leads to a random theme, "3" to theme 3.
        FindAndLoadTemplate(userData.themeid, false, ParseThemeIndex(userData.selectedThemeId));
    } catch (const std::exception& error) {
        Log::Info(std::string("Found an error on  OnLoadUserData() ") + error.what());
    }
}

// ---- finding a template -------------------------------------------------------

void CategoryManagement::LoadFirstTemplate(const char* logText, int idForExport, const ParticlePrefab* recordForExport) {
    // Previews the first template of the first category, while the caller decides what the export
    // state names. For a locked template 18 the preview shows the first template, but
    // particleToUnlock is 18 and particlePrefab is the locked record. Both at(0) calls throw when
    // a list is empty, which FindAndLoadTemplate catches and logs.
    ParticleList& first = Required(catList.at(0)._myParticleList);
    const ParticlePrefab& record = first._particlePrefab.at(0);
    particle = record.Prefab;
    Log::Info(logText + (particle ? particle->name() : std::string()));
    particleButton = first._ParticleButtonList.at(0);
    Required(LoadTemplate::instance).LoadParticleTemplate(particle, particleButton, record.UniqueID, record);
    ExportController& state = Required(ExportController::instance);
    state.particleToUnlock = idForExport;
    // Without a separate record the export state names the same template as the preview.
    state.particlePrefab = recordForExport != nullptr ? *recordForExport : record;
    RefreshFavouriteToggle(idForExport);
}

// Runs in two stages: find and load the template, then replace the transition or theme. Both share
// one try block, so an exception in the first stage also skips the second.
void CategoryManagement::FindAndLoadTemplate(int id, bool shouldNotLoadRandomTranscation, int themeIdNumber) {
    try {
        PlayerPrefsHelper& prefs = Required(PlayerPrefsHelper::instance);
        ExportController& state = Required(ExportController::instance);
        for (CategoryList& list : catList) {
            ParticleList& templates = Required(list._myParticleList);
            for (std::size_t j = 0; j < templates._particlePrefab.size(); ++j) {
                const ParticlePrefab record = templates._particlePrefab[j];
                // The search does not stop at a match. If an id occurs twice, both records are
                // handled and the later one decides the final state.
                if (record.UniqueID != id) continue;
                const bool unlocked = prefs.CheckParticleIsUnlock(record.UniqueID);
                // A template counts as open through the stored unlock, the global default or its
                // own flag; any one is enough.
                if (unlocked || AllTemplatesUnlockedByDefault() || record._UnlockDefault) {
                    particle = record.Prefab;
                    Log::Info((unlocked ? "isCategoryGenerated:::particle::22222:" : "isCategoryGenerated:::particle::1111111:") +
                              (particle ? particle->name() : std::string()));
                    // Prefabs and buttons are matched by index, so _ParticleButtonList must keep
                    // the order of _particlePrefab. A missing button makes at(j) throw.
                    particleButton = templates._ParticleButtonList.at(j);
                    if (!unlocked) ShowTemplateLayer();
                    state.particleToUnlock = id;
                    state.particlePrefab = record;
                    RefreshFavouriteToggle(id);
                    Required(LoadTemplate::instance).LoadParticleTemplate(particle, particleButton, id, record);
                } else {
                    // The preview shows the first template; the export state names the locked one.
                    LoadFirstTemplate("isCategoryGenerated:::particle:::", id, &record);
                }
                // A locked match clears the flag as well, because its branch has already loaded
                // the first template.
                isCategoryGenerated = false;
                selectedCategoryBtn = templates._Button;
                // Highlights the category of the requested template, even when that template is
                // locked and the preview shows the first one.
                SynchronizeLastCategorySelection(selectedCategoryBtn);
            }
        }
        // Reached with the flag still set only if no search has matched since Awake. After an
        // earlier match, an unknown id loads no template and goes straight on to the theme.
        if (isCategoryGenerated) {
            Log::Info("isCategoryGenerated::::::True");
            ShowTemplateLayer();
            const ParticlePrefab& first = Required(catList.at(0)._myParticleList)._particlePrefab.at(0);
            LoadFirstTemplate("isCategoryGenerated:::particle:::", first.UniqueID, nullptr);
        }

        SettingController& editor = Required(SettingController::instance);
        // The previous transition object is removed before any of the three choices below puts a
        // new look in place.
        if (editor.selectedTranscation) Destroy(editor.selectedTranscation);
        // -1 means that no theme was named. An index of 5 loads theme 5 whatever the flag says;
        // with -1, true picks transition 0 and false a random theme.
        if (themeIdNumber != -1) {
            Required(ThemeManager::instance).LoadThemeAt(themeIdNumber);
        } else if (shouldNotLoadRandomTranscation) {
            TransactionManager& transitions = Required(TransactionManager::instance);
            transitions.OnClickToTransaction(transitions.lstOfTranscation.at(0).Prefab, transitions.themeContainers.at(0));
        } else {
            Required(ThemeManager::instance).LoadThemeAt(ThemeManager::RandomThemeIndex());
        }
    } catch (const std::exception& error) {
        Log::Info(std::string("Found an error on FindAndLoadTemplate:- ") + error.what());
    }
}

// ---- fields and messages ------------------------------------------------------

void CategoryList::Describe(FieldList<CategoryList>& f) {
    // Covers the three members that describe a built-in category; BuildCategory works from these.
    f.Field("CategoryName", &CategoryList::CategoryName);
    f.Field("CatIcon", &CategoryList::CatIcon);
    f.Field("_myParticleList", &CategoryList::_myParticleList);
}

// CategoryIcon in the catalogue loader looks these pairs up by exact name.
void NewCategorySpriteRegister::Describe(FieldList<NewCategorySpriteRegister>& f) {
    f.Field("CategoryName", &NewCategorySpriteRegister::CategoryName);
    f.Field("CategorySprite", &NewCategorySpriteRegister::CategorySprite);
}

void CategoryButtonDetail::Describe(FieldList<CategoryButtonDetail>& f) {
    f.Field("catName", &CategoryButtonDetail::catName);
    f.Field("txt", &CategoryButtonDetail::txt);
    f.Field("catIcon", &CategoryButtonDetail::catIcon);
}

// Both category builders need content, while a panel without a back button or animator still
// works.
void CategoryContainer::Describe(FieldList<CategoryContainer>& f) {
    f.Field("backButton", &CategoryContainer::backButton);
    f.Field("content", &CategoryContainer::content);
    f.Field("animator", &CategoryContainer::animator);
}

// These names are the JSON keys of the user-data message, as the sample in FakeJsonCall shows, so
// renaming one breaks the match with what the host sends.
void Theme::Describe(FieldList<Theme>& f) {
    f.Field("themeid", &Theme::themeid);
    f.Field("sound", &Theme::sound);
    f.Field("image", &Theme::image);
    f.Field("songname", &Theme::songname);
    f.Field("selectedThemeId", &Theme::selectedThemeId);
}

// Lists only what is configured from outside. Members filled while running, such as catRegisterd
// and lstOfGeneratedContainer, are left out because Awake and later calls build them.
void CategoryManagement::Describe(FieldList<CategoryManagement>& f) {
    f.Field("catList", &CategoryManagement::catList);
    f.Field("categoryButton", &CategoryManagement::categoryButton);
    f.Field("content", &CategoryManagement::content);
    f.Field("categoryContainer", &CategoryManagement::categoryContainer);
    f.Field("particleScrollerMask", &CategoryManagement::particleScrollerMask);
    f.Field("category", &CategoryManagement::category);
    f.Field("createMoreButton", &CategoryManagement::createMoreButton);
    f.Field("catIcon", &CategoryManagement::catIcon);
    f.Field("newCategorySpriteRegister", &CategoryManagement::newCategorySpriteRegister);
    f.Field("particle1", &CategoryManagement::particle1);
    f.Field("generalContent", &CategoryManagement::generalContent);
}

void CategoryManagement::DescribeMessages(MessageList<CategoryManagement>& m) {
    // Each handler takes the message's single string, be it JSON, a path or a category name.
    m.Receive(std::string(host::catalogue::kOnLoadUserData), &CategoryManagement::OnLoadUserData);
    m.Receive(std::string(host::catalogue::kLoadDefaultData), &CategoryManagement::LoadDefaultData);
    m.Receive(std::string(host::catalogue::kLoadDefaultMultipleImageData), &CategoryManagement::LoadDefaultMultipleImageData);
    m.Receive(std::string(host::catalogue::kLoadPhotoInEditor), &CategoryManagement::LoadPhotoInEditor);
    m.Receive(std::string(host::catalogue::kLoadPhoto), &CategoryManagement::LoadPhoto);
    m.Receive(std::string(host::catalogue::kLoadSound), &CategoryManagement::LoadSound);
    m.Receive(std::string(host::catalogue::kOpenCategory), &CategoryManagement::OpenCategory);
    // The catalogue loader registers a handler under this same message name. This one serves the
    // favourite waiting in dataDecrypter, the other the template waiting in decryptHelper.
    m.Receive(std::string(host::catalogue::kLoadAssetBundle), &CategoryManagement::LoadAssetBundle);
}

}  // namespace pulsereel
