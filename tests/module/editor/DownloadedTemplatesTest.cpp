// Downloaded templates in the editor: the host's catalogue message filed into
// the category strip, a tap's exchanges with the host, and favourites of both
// kinds kept in marking order.

#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "module/catalogue/LoadJsonData.h"
#include "module/catalogue/ParticleDataCollector.h"
#include "module/shell/HostProtocol.h"
#include "module/shell/PlayerPrefsHelper.h"
#include "tests/module/editor/EditorFlowsFixture.h"

namespace pulsereel::test {
namespace {

std::string Entry(const std::string& id, const std::string& extra = "") {
    return R"({"UniqueIDNo": ")" + id + R"(", "BundlePath": "http://store/)" + id + R"(.sealed", "ImgPath": "", "ThemeName": "T)" +
           id + R"(", "prefbName": "P)" + id + R"(", "NewFlag": "0")" + extra + "}";
}
std::string Category(const std::string& name, const std::string& entries) {
    return R"({"ParticleCatName": ")" + name + R"(", "ParticalCatImg": "", "ParticalInfo": [)" + entries + "]}";
}
std::string Message(const std::string& categories) { return R"({"ParticalDetails": [)" + categories + "]}"; }

class DownloadedTemplatesTest : public EditorFlowsTest {
protected:
    void SetUp() override {
        EditorFlowsTest::SetUp();
        Handle<GameObject> object = GameObject::Create("LoadJsonData");
        ingest = object->AddComponent<LoadJsonData>().Get();
        ingest->Particle1 = browser->catList[0]._myParticleList->_ParticleButton;
        browser->particle1 = ingest->Particle1;
        browser->generalContent = GameObject::Create("Favourites");
    }
    ParticleDataCollector& Button(std::size_t index) { return *ingest->listofobject.at(index)->GetComponent<ParticleDataCollector>(); }
    std::string CategoryOf(std::size_t index) {
        return ingest->listofobject.at(index)->transform().parent()->gameObject().name;
    }

    LoadJsonData* ingest = nullptr;
};

TEST_F(DownloadedTemplatesTest, TheCatalogueFilesTemplatesUnderExistingAndNewCategoriesOnce) {
    const std::string message = Message(Category("Sparkle", Entry("101") + "," + Entry("102", R"(, "NewFlag": "1")")) + "," +
                                        Category("Love", Entry("103") + "," + Entry("101")) + "," + Category("Sparkle", Entry("104")));
    Send("LoadJsonData", "LoadJson", message);
    // One new category, registered after the built-in ones, its button in the strip.
    ASSERT_EQ(browser->catRegisterd.size(), 3u);
    EXPECT_TRUE(browser->catRegisterd[2].isGeneratedFromJson);
    EXPECT_EQ(browser->catRegisterd[2].GeneratedcategoryButton->name, "Sparkle");
    EXPECT_EQ(browser->catRegisterd[2].CategoryContainer->name, "Sparkle_Container");
    EXPECT_EQ(browser->lstOfGeneratedContainer.size(), 3u);
    // 101 has one button, in the first category that listed it; the second "Sparkle" joins the first.
    EXPECT_EQ(ingest->lstOfUiD, (std::vector<std::string>{"101", "102", "103", "104"}));
    EXPECT_EQ(Button(2)._MyCategoryName, "Love");
    EXPECT_EQ(Button(3)._MyCategoryName, "Sparkle");
    EXPECT_TRUE(Button(0)._IsBundle);
    EXPECT_EQ(Button(0).ParticleName->text, "T101");

    // The same message again makes nothing; the download mark shows for a missing decrypted file.
    Send("LoadJsonData", "LoadJson", message);
    EXPECT_EQ(ingest->listofobject.size(), 4u);
    EXPECT_EQ(browser->catRegisterd.size(), 3u);
    ASSERT_TRUE(Button(0).UnlockButton);
    EXPECT_TRUE(Button(0).UnlockButton->gameObject().activeSelf());
    const Handle<Image> mark = Button(0).UnlockButton->gameObject().GetComponent<Image>();
    ASSERT_TRUE(mark && mark->sprite);
    EXPECT_EQ(mark->sprite->name, "Save_D");
    EXPECT_GT(mark->sprite->texture->width(), 0);

    // Not JSON: nothing changes.
    Send("LoadJsonData", "LoadJson", "{not json");
    EXPECT_EQ(ingest->listofobject.size(), 4u);
}

TEST_F(DownloadedTemplatesTest, ATapAsksTheHostToDownloadThenForTheDecryptedBundle) {
    Send("LoadJsonData", "LoadJson", Message(Category("Sparkle", Entry("101"))));
    // Listed again: the download mark shows over the button and takes the tap the same way.
    Send("LoadJsonData", "LoadJson", Message(Category("Sparkle", Entry("101"))));
    Button(0).transform().localPosition = Vector3{-200, -250, 0};
    ASSERT_TRUE(Button(0).UnlockButton->gameObject().activeSelf());
    ASSERT_TRUE(Tap(Button(0).SelectParticleButton->gameObject()));
    const auto downloads = host->CallsOf(host::kDownloadTheme);
    ASSERT_EQ(downloads.size(), 1u);
    EXPECT_EQ(std::get<std::string>(downloads[0].arguments.at(1)), "101");
    EXPECT_EQ(std::get<int>(downloads[0].arguments.at(2)), 4);
    EXPECT_EQ(std::get<int>(downloads[0].arguments.at(3)), 1);
    EXPECT_EQ(std::get<std::string>(downloads[0].arguments.at(7)), "http://store/101.sealed");

    // The reply names no decrypted file: the host is asked for it with the catalogue tag.
    Send("LoadJsonData", "Loadndata_fromdownload", Message(Category("Sparkle", Entry("101"))));
    const auto asked = host->CallsOf(host::kGetParticlePath);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(std::get<std::string>(asked[0].arguments.at(1)), "http://store/101.sealed?0");
    EXPECT_EQ(state->particleToUnlock, 101);
    EXPECT_TRUE(state->shouldLoadPartileFromBundle);
    EXPECT_EQ(state->prefabName, "P101");
    EXPECT_EQ(ingest->decryptHelper.UniqueNo, "101");
    EXPECT_EQ(editor->selectedParticle, ingest->listofobject[0]);

    // The answer loads the waiting template (no such file here: the loader logs and ends) and forgets it.
    Send("LoadJsonData", "LoadAssetBundle", (folder / "missing.bundle").string());
    EXPECT_EQ(ingest->decryptHelper.UniqueNo, "");
    EXPECT_EQ(ingest->decryptHelper.NewFlag, "0");
}

TEST_F(DownloadedTemplatesTest, TheToggleMarksInOrderAndUnmarksEveryRecordOfTheId) {
    PlayerPrefsHelper& prefs = *PlayerPrefsHelper::instance;
    const Transform& panel = browser->generalContent->transform();
    state->shouldLoadPartileFromBundle = true;
    state->particlePath = "http://store/5.sealed";
    state->themeName = "Downloaded five";
    editor->favouriteTemplateManagement(5);
    state->shouldLoadPartileFromBundle = false;
    state->particlePrefab = browser->catList[1]._myParticleList->_particlePrefab[0];
    editor->favouriteTemplateManagement(5);
    // Two independent favourites, numbered in marking order, their buttons in that order.
    EXPECT_EQ(prefs.ShortingNo(5, true), 1);
    EXPECT_EQ(prefs.ShortingNo(5, false), 2);
    ASSERT_EQ(browser->favoriteTemplates.size(), 2u);
    EXPECT_TRUE(browser->favoriteTemplates[0].IsBundle);
    EXPECT_EQ(*browser->favoriteTemplates[0]._bundlePath, "http://store/5.sealed");
    EXPECT_EQ(panel.childCount(), 2);

    // Unmarking the built-in one removes both buttons; the downloaded key stays.
    editor->favouriteTemplateManagement(5);
    engine.RunFrame();
    EXPECT_EQ(prefs.ShortingNo(5, false), -1);
    EXPECT_TRUE(prefs.IsFav(5, true));
    EXPECT_TRUE(browser->favoriteTemplates.empty());
    EXPECT_EQ(panel.childCount(), 0);
}

}  // namespace
}  // namespace pulsereel::test
