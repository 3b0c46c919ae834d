// The category browser and the template loader, driven by the host's start
// messages and by taps: which template the preview shows, what the export
// state names, and templates loaded from bundles.

#include <set>

#include "engine/bundle/BundlePacker.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/Text.h"
#include "module/catalogue/ParticleDataCollector.h"
#include "module/editor/Projector.h"
#include "module/effects/ParticleData.h"
#include "module/effects/TransformEffects.h"
#include "module/shell/HostProtocol.h"
#include "module/shell/PlayerPrefsHelper.h"
#include "tests/module/editor/EditorFlowsFixture.h"
#include "tests/support/RawZip.h"

namespace pulsereel::test {
namespace {

using ::testing::ElementsAre;

// Builds the JSON that OnLoadUserData reads. The template id goes in as a bare number and the
// theme index as a quoted string, so UserData(11, "2") asks for Template11 with theme 2. The text
// is spliced in unescaped, so a quote or a backslash in songname would break the message.
std::string UserData(int themeid, const std::string& selectedThemeId, const std::string& songname = "My Song") {
    return R"({"themeid": )" + std::to_string(themeid) + R"(, "sound": "", "image": "", "songname": ")" + songname +
           R"(", "selectedThemeId": ")" + selectedThemeId + R"("})";
}

// Adds lookups by position to the shared fixture. Category 0 is "Love" with templates 1 and 11,
// category 1 is "Birthday" with 18 and the locked 7, in the order BuildBrowser lists them. The
// indexes are not checked, so a test has to stay within those positions.
class CatalogueFlowsTest : public EditorFlowsTest {
protected:
    // Reads the animator's state by name. The component is dereferenced unchecked, so the holder
    // must be an object that was built with an Animator.
    std::string State(const GameObject& holder) const { return holder.GetComponent<Animator>()->currentState(); }
    std::string PanelState(int category) const {
        return State(*browser->lstOfGeneratedContainer[static_cast<std::size_t>(category)]);
    }
    GameObject& CategoryButton(int category) { return *browser->catList[static_cast<std::size_t>(category)]._myParticleList->_Button; }
    // The index is the position in the category's record list and not the template id:
    // TemplateButton(1, 1) is the button of template 7.
    ParticleDataCollector& TemplateButton(int category, int index) {
        return *browser->catList[static_cast<std::size_t>(category)]
                    ._myParticleList->_ParticleButtonList[static_cast<std::size_t>(index)]
                    ->GetComponent<ParticleDataCollector>();
    }
    // Reads the first effect in the template's registry. The fixture's prefab carries a bias of 3,
    // which the editor replaces when it tunes a placed template. A template must be shown, since
    // nothing here checks for null.
    float ShownTemplateBias() const {
        return editor->selectedParticleTemplate->GetComponent<ParticleData>()->_SynchronizeScales.front()->bias;
    }
};

// No message is sent here: what is checked comes from the awake batch in SetUp and the one frame
// that follows it.
TEST_F(CatalogueFlowsTest, WakingBuildsTheStripAndClosedPanelsWithHiddenMoreButtons) {
    // Fatal, because the lines below index into both categories.
    ASSERT_EQ(browser->catRegisterd.size(), 2u);
    EXPECT_EQ(browser->catRegisterd[0].catName, "Love");
    EXPECT_EQ(CategoryButton(1).name, "Birthday");
    EXPECT_EQ(CategoryButton(1).transform().GetChild(0).gameObject().GetComponent<Text>()->text, "Birthday");
    EXPECT_EQ(browser->lstOfGeneratedContainer[1]->name, "Birthday_Container");
    EXPECT_EQ(PanelState(0), "GeneralOUT");
    EXPECT_EQ(PanelState(1), "GeneralOUT");
    EXPECT_EQ(State(*browser->category), "CategoryIN");
    EXPECT_TRUE(browser->isCategoryGenerated);
    // Each panel holds its template buttons and one hidden "more" button.
    const Transform& birthday = *browser->catList[1]._myParticleList->ParticleButtonParent;
    // Two template buttons plus the "more" button make three. The check is fatal so that
    // GetChild(2) below has something to return.
    ASSERT_EQ(birthday.childCount(), 3);
    EXPECT_FALSE(birthday.GetChild(2).gameObject().activeSelf());
    // Free templates can be selected; the locked one shows its lock.
    EXPECT_TRUE(TemplateButton(1, 0).SelectParticleButton->gameObject().activeSelf());
    // Template 7 is the one record the fixture builds as not free, so its select button must give
    // way to the lock.
    EXPECT_FALSE(TemplateButton(1, 1).SelectParticleButton->gameObject().activeSelf());
    EXPECT_TRUE(TemplateButton(1, 1).UnlockButton->gameObject().activeSelf());
    EXPECT_EQ(TemplateButton(1, 1).ParticleName->text, "Template 7");
    // The fixture fills in _UnlockDefault and leaves _IsUnlocked alone, so this pair checks that
    // the second flag agrees with the first for a free and for a locked record.
    EXPECT_TRUE(browser->catList[1]._myParticleList->_particlePrefab[0]._IsUnlocked);
    EXPECT_FALSE(browser->catList[1]._myParticleList->_particlePrefab[1]._IsUnlocked);
}

// Template 11 is the second record of "Love", so finding it must also turn category 0 into the
// selected one.
TEST_F(CatalogueFlowsTest, UserDataForAFreeTemplateLoadsItSelectsItsCategoryAndAppliesTheTheme) {
    Send("CategoryManagement", "OnLoadUserData", UserData(11, "2"));
    Settle();
    EXPECT_THAT(TemplatesShown(), ElementsAre("Template11"));
    EXPECT_EQ(ShownTheme(), 2);
    EXPECT_EQ(browser->selectedCategoryBtn, browser->catList[0]._myParticleList->_Button);
    // Entry 0 of selectUnSelectCategory is the sprite of a selected category, entry 1 that of the
    // others.
    EXPECT_EQ(CategoryButton(0).GetComponent<Image>()->sprite, editor->selectUnSelectCategory[0]);
    // The preview puts two spaces before the title, while the export state keeps the name as it
    // was sent.
    EXPECT_EQ(editor->previewText->text, "  My Song");
    EXPECT_EQ(state->songName, "My Song");
    EXPECT_EQ(state->particleToUnlock, 11);
    // The flag is true after waking and a search that matches clears it. The unknown template test
    // below depends on this to tell a first start from a later message.
    EXPECT_FALSE(browser->isCategoryGenerated);
    // The template is tuned with the slider's value as soon as it is placed.
    EXPECT_FLOAT_EQ(ShownTemplateBias(), SettingController::kBeatStart);
}

// Preview and export state part ways here: the preview falls back to the first record of the first
// category, while the state keeps the id and the record of template 7, which was asked for.
TEST_F(CatalogueFlowsTest, UserDataForALockedTemplateShowsTheFirstButNamesTheLockedOne) {
    Send("CategoryManagement", "OnLoadUserData", UserData(7, "0"));
    Settle();
    EXPECT_THAT(TemplatesShown(), ElementsAre("Template1"));
    EXPECT_EQ(state->particleToUnlock, 7);
    EXPECT_EQ(state->particlePrefab.UniqueID, 7);
    EXPECT_EQ(ShownTheme(), 0);
}

TEST_F(CatalogueFlowsTest, AnUnlockedTemplateLoadsWhateverItsFreeMark) {
    // The unlock has to be stored before the message arrives. The record itself still says not
    // free, so the stored unlock alone makes the difference from the test above.
    PlayerPrefsHelper::instance->UnlockParticle(7);
    Send("CategoryManagement", "OnLoadUserData", UserData(7, "1"));
    Settle();
    EXPECT_THAT(TemplatesShown(), ElementsAre("Template7"));
}

// Covers both sides of isCategoryGenerated: while it is true an unknown id falls back to the first
// template, and once a search has matched an unknown id leaves the shown template in place.
TEST_F(CatalogueFlowsTest, AnUnknownTemplateLoadsTheFirstOnlyBeforeAnySearchMatched) {
    Send("CategoryManagement", "OnLoadUserData", UserData(999, "1"));
    Settle();
    EXPECT_TRUE(log.Contains("isCategoryGenerated::::::True"));
    EXPECT_THAT(TemplatesShown(), ElementsAre("Template1"));

    // Template 18 exists, so this message clears the flag before the unknown id is sent again.
    Send("CategoryManagement", "OnLoadUserData", UserData(18, "1"));
    Send("CategoryManagement", "OnLoadUserData", UserData(999, "4"));
    Settle();
    EXPECT_THAT(TemplatesShown(), ElementsAre("Template18"));
    // The theme follows the second message even though its template was not found, so the two
    // parts of a message take effect separately.
    EXPECT_EQ(ShownTheme(), 4);
}

// A start message that names no template at all reads as template 0, which no
// category holds: the first template shows and the export state names it.
TEST_F(CatalogueFlowsTest, UserDataNamingNoTemplateShowsTheFirst) {
    Send("CategoryManagement", "OnLoadUserData", R"({"sound": "", "image": "", "songname": "None", "selectedThemeId": "2"})");
    Settle();
    EXPECT_THAT(TemplatesShown(), ElementsAre("Template1"));
    EXPECT_EQ(state->particleToUnlock, 1);
    // templates is keyed by template id, so this is the prefab of Template1 and not the second one
    // built. The comparison is by pointer.
    EXPECT_EQ(state->selectedParticle, templates[1]);
    EXPECT_EQ(ShownTheme(), 2);
}

TEST_F(CatalogueFlowsTest, ThemeIndexMinusOnePicksAFreeThemeAndABadIndexIsLogged) {
    std::set<int> picked;
    // One round shows a single pick. Sixteen rounds gather several, which gives a wrong pick more
    // chances to turn up in the set.
    for (int round = 0; round < 16; ++round) {
        Send("CategoryManagement", "OnLoadUserData", UserData(18, "-1"));
        Settle();
        picked.insert(ShownTheme());
    }
    // Theme 3 is the one entry BuildLists marks differently in its last field, the locked one, so
    // it must stay out of the set.
    EXPECT_FALSE(picked.contains(3));
    // ShownTheme returns -1 when no theme is placed, so this checks that a theme was shown after
    // all sixteen messages.
    EXPECT_FALSE(picked.contains(-1));

    // The two bad indexes are reported in different places: 40000 by OnLoadUserData and 9 by
    // FindAndLoadTemplate. Each has its own log text, so the first cannot satisfy the check for
    // the second.
    Send("CategoryManagement", "OnLoadUserData", UserData(18, "40000"));
    EXPECT_TRUE(log.Contains("Found an error on  OnLoadUserData() "));
    Send("CategoryManagement", "OnLoadUserData", UserData(18, "9"));
    EXPECT_TRUE(log.Contains("Found an error on FindAndLoadTemplate:- "));
    // Text that does not parse must leave the template from the earlier messages on screen.
    Send("CategoryManagement", "OnLoadUserData", "{not json");
    Settle();
    EXPECT_THAT(TemplatesShown(), ElementsAre("Template18"));
}

// This entry point gets a photo path and no user data, so template, transition and song all have
// to come from defaults.
TEST_F(CatalogueFlowsTest, APhotoFromTheEditorEntryGetsTemplate11AndTheFirstTransition) {
    Send("CategoryManagement", "LoadPhotoInEditor", WritePhoto("red.jpg", 0xFF0000));
    Settle();
    EXPECT_THAT(TemplatesShown(), ElementsAre("Template11"));
    EXPECT_EQ(state->transactionData, transitions[0]);
    EXPECT_EQ(songs->audioSourceAndroid->clip, songs->audioClip1);
    EXPECT_EQ(state->audioPath, "");
}

TEST_F(CatalogueFlowsTest, TappingACategoryOpensItsPanelAndBackClosesIt) {
    // Puts the strip's buttons 150 apart. They are 100 wide, so a tap in the centre of one cannot
    // land on its neighbour.
    Spread(*browser->content, 450);
    ASSERT_TRUE(Tap(CategoryButton(1)));
    EXPECT_EQ(editor->catName, "Birthday");
    EXPECT_EQ(PanelState(1), "GeneralIN");
    EXPECT_EQ(State(*browser->category), "CategoryOUT");
    EXPECT_EQ(editor->currentlySelectedCategory, browser->catList[1]._myParticleList->_Button);

    ASSERT_TRUE(Tap(CategoryButton(0)));
    // Selecting "Love" must also give the button tapped before its unselected sprite back, or two
    // categories would look chosen.
    EXPECT_EQ(CategoryButton(1).GetComponent<Image>()->sprite, editor->selectUnSelectCategory[1]);
    EXPECT_EQ(CategoryButton(0).GetComponent<Image>()->sprite, editor->selectUnSelectCategory[0]);

    browser->ResetEverything();
    EXPECT_EQ(PanelState(0), "GeneralOUT");
    EXPECT_EQ(PanelState(1), "GeneralOUT");
    EXPECT_EQ(State(*browser->category), "CategoryIN");

    // A name that no category has opens the first one, "Love", instead of failing.
    Send("CategoryManagement", "OpenCategory", "Nothing like it");
    EXPECT_EQ(editor->catName, "Love");
    EXPECT_EQ(PanelState(0), "GeneralIN");

    // The back key closes every panel.
    PointerInput::Current().PressBack();
    // The key press is picked up when a frame runs, so the panel states are read after one.
    engine.RunFrame();
    EXPECT_EQ(PanelState(0), "GeneralOUT");
    EXPECT_EQ(State(*browser->category), "CategoryIN");
}

// A downloaded template's button decodes its thumbnail only while its panel is open
// and lets it go when the panel closes; a button of a closed panel loads nothing.
TEST_F(CatalogueFlowsTest, DownloadedThumbnailsLoadWhileTheirPanelIsOpenAndGoWhenItCloses) {
    Send("CategoryManagement", "OnLoadUserData", UserData(11, "1"));
    Settle();
    // Both buttons get the same flag and the same picture, so the open panel is what sets them
    // apart.
    ParticleDataCollector& shown = TemplateButton(1, 0);
    ParticleDataCollector& hidden = TemplateButton(0, 0);
    for (ParticleDataCollector* button : {&shown, &hidden}) {
        button->_IsBundle = true;
        button->_ThumbnailPath = WritePhoto("thumb.jpg", 0xFF0000);
    }
    editor->pointCheck = Handle<GameObject>(&shown.gameObject());
    // Taken before the panel opens, so that both the change and the later return can be checked by
    // pointer.
    const std::shared_ptr<Sprite> placeholder = shown.Thumbnail->sprite;

    browser->OpenCategory("Birthday");
    // Decoding takes an unknown number of frames, so the test polls instead of counting them.
    ASSERT_TRUE(RunUntil([&] { return shown.IsThumbnailLoaded(); }));
    EXPECT_NE(shown.Thumbnail->sprite, placeholder);
    // JPEG is lossy, so the red of 255 is checked with some room below it.
    EXPECT_GT(CentreRed(*shown.Thumbnail->sprite), 200);
    EXPECT_FALSE(hidden.IsThumbnailLoaded()) << "its panel is closed";

    browser->ClickOnBackFromItemList(browser->lstOfGeneratedContainer[1]);
    ASSERT_TRUE(RunUntil([&] { return !shown.IsThumbnailLoaded(); }));
    EXPECT_EQ(shown.Thumbnail->sprite, placeholder);

    browser->OpenCategory("Birthday");  // opened again: decoded again
    EXPECT_TRUE(RunUntil([&] { return shown.IsThumbnailLoaded(); }));
}

TEST_F(CatalogueFlowsTest, TappingTemplateButtonsLoadsAFreeOneAndOffersALockedOne) {
    Send("CategoryManagement", "OnLoadUserData", UserData(11, "1"));
    Settle();
    ParticleDataCollector& free = TemplateButton(1, 0);
    ParticleDataCollector& locked = TemplateButton(1, 1);
    // Moves the two buttons 400 apart. With a width of 100 they cannot overlap, and each tap
    // reaches the one it is meant for.
    free.transform().localPosition = Vector3{-200, -250, 0};
    locked.transform().localPosition = Vector3{200, -250, 0};

    ASSERT_TRUE(Tap(free.SelectParticleButton->gameObject()));
    // The replaced template is destroyed with a delay, and would still be listed next to
    // Template18 without this frame.
    engine.RunFrame();
    EXPECT_THAT(TemplatesShown(), ElementsAre("Template18"));
    EXPECT_EQ(state->particleToUnlock, 18);
    EXPECT_EQ(free.Border->sprite, editor->particleSelectedBorder);
    // Entry 1 is the "not favourite" sprite, as template 18 has not been marked.
    EXPECT_EQ(editor->favParticle->sprite, editor->isFavorite[1]);

    ASSERT_TRUE(Tap(locked.UnlockButton->gameObject()));
    EXPECT_EQ(editor->UnlockParticlePanel->GetComponent<Animator>()->currentState(), "IN");
    EXPECT_EQ(editor->txtTitlePnlUnlock->text, "Template 7");
    EXPECT_EQ(state->particleToUnlock, 7);
    EXPECT_TRUE(editor->previewSystem->activeSelf());
    // A locked template is tried out in previewSystem while the layer with the chosen template is
    // hidden. The last check finds the trial copy under the preview layer.
    EXPECT_FALSE(editor->particleSystem->activeSelf());
    EXPECT_EQ(editor->selectedParticleData->transform().parent(), &editor->previewSystem->transform());
}


// A downloaded template: the fixture's template 1 packed with two materials, one
// whose shader the renderer knows under its stand-in name and one it does not know.
class BundleTemplateTest : public CatalogueFlowsTest {
protected:
    // Packs templatesJson under prefabName, which sets the entry's name and path; the root object
    // keeps the name inside the JSON. SetUp must have filled templatesJson. A failed write is
    // reported, but the path is still returned, so the load that follows fails as well.
    std::string WriteBundle(const std::string& prefabName) {
        BundleSource source;
        source.name = "Downloaded";
        source.prefabs = {{prefabName, "prefabs/" + prefabName + ".json", templatesJson}};
        source.materials = {{"Soft", "materials/Soft.mat", R"({"shader": "Particles/Alpha Blended"})"},
                            {"Odd", "materials/Odd.mat", R"({"shader": "Legacy Shaders/Odd"})"}};
        const auto path = folder / (prefabName + ".bundle");
        std::string error;
        EXPECT_TRUE(WriteBundleFile(source, path, error)) << error;
        return path.string();
    }
    void LoadBundle(const std::string& path, const std::string& prefabName) {
        // The id "99" belongs to no built-in template. It comes back as the second argument of the
        // call that tells the host about the load.
        loader->LoadParticleAssetBundle("99", path, prefabName);
        // A bundle refused at once (a tiny file) may end the load within the call.
        if (loader->IsCoroutineRunning("MakeAssetBundleCreateRequestAndLoad")) {
            EXPECT_TRUE(editor->_PreviewLoadingPanel->activeSelf()) << "shown while the bundle loads";
        }
        // Waits for the routine by name, so the text must match the name the loader runs it under.
        // The extra frame afterwards lets the delayed destroy of the replaced template take place.
        ASSERT_TRUE(RunUntil([this] { return !loader->IsCoroutineRunning("MakeAssetBundleCreateRequestAndLoad"); }));
        engine.RunFrame();
    }
    // The base set-up comes first because the message needs a running editor. Template11 is then
    // shown, so each test can tell a replaced template from one left alone. The path given as
    // sharedMaterial has to equal the path of "Soft" in WriteBundle, or Spark would have no
    // material to rebind.
    void SetUp() override {
        CatalogueFlowsTest::SetUp();
        templatesJson = R"({"objects": [
  {"id": 1, "name": "Downloaded", "components": [
     {"type": "ParticleData", "id": 11, "fields": {"_Texts": [{"_PlaceHolder": "From the store"}], "_Camera": [21]}}]},
  {"id": 2, "name": "_Camera", "parent": 1, "components": [{"type": "Camera", "id": 21}]},
  {"id": 3, "name": "Spark", "parent": 1, "components": [{"type": "SpriteRenderer", "id": 31, "fields": {"sharedMaterial": "materials/Soft.mat"}}]}]})";
        Send("CategoryManagement", "OnLoadUserData", UserData(11, "1"));
        Settle();
    }
    std::string templatesJson;
};

TEST_F(BundleTemplateTest, ABundleTemplateReplacesTheShownOneWithItsShadersRebound) {
    LoadBundle(WriteBundle("Downloaded"), "Downloaded");
    EXPECT_THAT(TemplatesShown(), ElementsAre("Downloaded"));
    EXPECT_FALSE(editor->_PreviewLoadingPanel->activeSelf());
    EXPECT_FALSE(editor->_PreviewLoadingPanel1->activeSelf());
    EXPECT_EQ(state->particleBundle, editor->inProcessAssetBundle);
    // Fatal, because equality alone would also hold if both bundles were null.
    ASSERT_NE(state->particleBundle, nullptr);
    EXPECT_THAT(state->_myTextData.data, ElementsAre("From the store"));
    const ParticleData& registry = *editor->selectedParticleTemplate->GetComponent<ParticleData>();
    // The camera in the JSON names no target, so the texture found here was attached during the
    // load.
    EXPECT_EQ(registry._Camera.front()->targetTexture, Projector::instance->rednTexture);
    EXPECT_TRUE(log.Contains("Texture Attached to lline renderer"));
    // The stand-in shader for the soft particles; the unknown one is reported and kept.
    const auto& material = editor->selectedParticleTemplate->transform().GetChild(1).gameObject().GetComponent<SpriteRenderer>()->sharedMaterial;
    // Child 1 is Spark, which comes after _Camera in the JSON. Both pointers are checked before
    // the shader's name is read.
    ASSERT_NE(material, nullptr);
    ASSERT_NE(material->shader(), nullptr);
    EXPECT_EQ(material->shader()->name, "Mobile/Particles/Alpha Blended");
    // No object in the template uses "Odd", so this line shows that rebinding goes over the
    // materials of the bundle and not just those in use.
    EXPECT_TRUE(log.Contains("unable to refresh shader: Legacy Shaders/Odd in material Odd"));
    // The host hears that the template was opened.
    ASSERT_EQ(host->CallsOf(std::string(host::kRemoveParticleTag)).size(), 1u);
    EXPECT_EQ(std::get<std::string>(host->CallsOf(std::string(host::kRemoveParticleTag))[0].arguments[1]), "99");
}

TEST_F(BundleTemplateTest, AnUnreadableBundleOrAMissingPrefabLeavesTheShownTemplate) {
    const std::filesystem::path hostile = folder.Write("hostile.bundle", std::string(4096, 'P'));
    LoadBundle(hostile.string(), "Downloaded");
    EXPECT_TRUE(log.Contains("Bundle file loaded from storage but cannot generate."));
    EXPECT_THAT(TemplatesShown(), ElementsAre("Template11"));

    // The file itself is good here; the prefab name asked for is what the bundle does not hold.
    LoadBundle(WriteBundle("Downloaded"), "NotInTheBundle");
    EXPECT_THAT(TemplatesShown(), ElementsAre("Template11"));
    EXPECT_FALSE(editor->_PreviewLoadingPanel->activeSelf());
    // One call for each of the two loads: the host is told about a load that failed too.
    EXPECT_EQ(host->CallsOf(std::string(host::kRemoveParticleTag)).size(), 2u);
}

// Bundles as an attacker or a broken download makes them: each is refused with the
// loader's line and the engine's reason, and the editor goes on showing and playing
// the template it showed, with nothing of the bundle kept for the export.
TEST_F(BundleTemplateTest, HostileBundlesAreRefusedAndTheEditorKeepsWhatItShowed) {
    // A valid manifest that the cases share, so that each case differs from a good bundle in one
    // respect.
    const std::string manifest =
        R"({"format": 1, "name": "Downloaded", "prefabs": [{"name": "Downloaded", "path": "prefabs/Downloaded.json"}]})";
    const RawEntry prefab{"prefabs/Downloaded.json", templatesJson};
    std::vector<RawEntry> crowded{{"manifest.json", manifest}, prefab};
    // Makes 1102 entries with the manifest and the prefab, so the limit on entries has to lie
    // below that for this case to be refused.
    for (int extra = 0; extra < 1100; ++extra) crowded.push_back({"extra/" + std::to_string(extra) + ".json", "{}"});
    // The reason is a fragment of the log text and has to fit its own case, which shows that the
    // bundle was refused for the expected cause and not for some other one.
    const struct {
        const char* label;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"bad manifest", WriteZip({{"manifest.json", R"({"format": 1, "name": )"}, prefab}), "not a JSON object"},
        {"no manifest", WriteZip({prefab}), "no manifest.json"},
        {"manifest naming a missing prefab", WriteZip({{"manifest.json", manifest}}), "missing entry"},
        {"huge entry count", WriteZip(crowded), "more than"},
        {"zip bomb", WriteZip({{"manifest.json", manifest}, {"prefabs/Downloaded.json", std::string(std::size_t{16} << 20, ' ')}}),
         "expand more than"},
        {"path out of the bundle", WriteZip({{"manifest.json", manifest}, prefab, {"../evil.json", "{}"}}), "relative path segment"},
        {"not an archive", "PK but nothing else", "not a bundle archive"},
    };
    // Counted before the loop, so the check inside does not depend on calls made during set-up.
    const std::size_t calls = host->CallsOf(std::string(host::kRemoveParticleTag)).size();
    int loaded = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Cleared for each case, or the lines logged for the one before would satisfy the checks.
        log.Clear();
        const std::filesystem::path path = folder.Write(std::string("hostile_") + std::to_string(loaded) + ".bundle", c.bytes);
        LoadBundle(path.string(), "Downloaded");
        // Raised before the checks, so that the host is expected to have one more call after the
        // first case. The old value has already given the file its own name.
        ++loaded;
        EXPECT_TRUE(log.Contains("Bundle file loaded from storage but cannot generate."));
        EXPECT_TRUE(log.Contains(std::string("rejected: ")) && log.Contains(c.reason));
        EXPECT_THAT(TemplatesShown(), ElementsAre("Template11"));
        EXPECT_EQ(state->particleBundle, nullptr);
        EXPECT_FALSE(editor->_PreviewLoadingPanel->activeSelf());
        EXPECT_EQ(host->CallsOf(std::string(host::kRemoveParticleTag)).size(), calls + loaded) << "the host still hears of it";
    }
    // Still running: the song plays and a good bundle loads after all of them.
    EXPECT_TRUE(songs->audioSourceAndroid->isPlaying());
    LoadBundle(WriteBundle("Downloaded"), "Downloaded");
    EXPECT_THAT(TemplatesShown(), ElementsAre("Downloaded"));
}

}  // namespace
}  // namespace pulsereel::test
