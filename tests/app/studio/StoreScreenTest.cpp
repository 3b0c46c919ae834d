// The studio's template store as a user meets it, on an X display of the test's
// own, with a store built by the store builder and served on the loopback address:
// from the home screen to the store, one template downloaded to its installed
// mark and one that fails its signature said as such, then the editor lists the
// installed one with no download mark. A store that cannot be reached says so and
// the studio keeps running.

#include <gtest/gtest.h>

#include "app/host/store/StoreBuilder.h"
#include "app/studio/Studio.h"
#include "engine/media/FileBytes.h"
#include "module/catalogue/LoadJsonData.h"
#include "module/catalogue/ParticleDataCollector.h"
#include "tests/app/studio/StudioDriver.h"
#include "tests/support/EngineTest.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/SampleBundle.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TempDir.h"
#include "tests/support/VirtualDisplay.h"

namespace pulsereel::test {
namespace {

// The fixture builds a signed store tree, serves it, and leaves starting the studio to each test.
// Members are destroyed in reverse order of declaration, so the driver goes before the studio it
// refers to, the studio before the server and the folder it uses, and the display last. Keep that
// order when adding members.
class StoreScreenTest : public EngineTest {
protected:
    void SetUp() override {
        // The skip returns from here, so nothing below runs and the server, studio and driver stay
        // null; gtest then leaves the test body out too.
        if (!display.ready()) GTEST_SKIP() << display.error();
        options = WriteStudioMaterial(folder);
        store::StoreKeys keys;
        // An empty string means success here, so a failure prints its reason in the comparison.
        ASSERT_EQ(store::LoadOrMakeKeys(folder / "keys", keys), "");
        std::string error;
        ASSERT_TRUE(WriteSampleTemplateBundle(folder / "sparkle.bundle", error)) << error;
        const auto png = EncodePng(QuadrantPicture(96, 96, {0xE04060, 0x40A0E0, 0xF0C040, 0x60C080}));
        const auto picture = folder.Write("thumb.png", std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
        // Both templates are packed from the same bundle and the same picture. Only their ids,
        // names and paths differ, so a different outcome for 102 can only come from what a test
        // does to its sealed file afterwards.
        store::BuildStoreTree({{"Sparkle", picture,
                                {{{"101", "Stars", "Downloaded", "bundles/101.sealed", "thumbs/101.png", true}, folder / "sparkle.bundle", picture},
                                 {{"102", "Comets", "Downloaded", "bundles/102.sealed", "thumbs/102.png", true}, folder / "sparkle.bundle", picture}}}},
                              keys, folder / "tree");
        server = std::make_unique<LoopbackHttpServer>(folder / "tree");
        // The settings are created inside the options and filled through this reference, so all of
        // it has to happen before OpenStudio hands the options to the studio.
        store::StoreSettings& settings = options.store.emplace();
        settings.address = server->address();
        settings.publicKey = store::KeyToHex(keys.publicKey);
        settings.contentKeyFile = folder / "keys" / "content.key";
        // The tests look for downloaded files below this folder, under data/store.
        settings.dataFolder = folder / "data";
    }

    // Called by each test rather than by SetUp, so that a test can first damage the served tree or
    // stop the server. It ends with the store screen open, whether or not the catalogue has
    // arrived.
    void OpenStudio() {
        studio = std::make_unique<Studio>(engine, options, folder / "videos", StudioWindowSettings{360, 640, false, false});
        drive = std::make_unique<StudioDriver>(*studio);
        ASSERT_TRUE(drive->StepFor([&] { return drive->OnHostScreen("Home"); }, 30));
        drive->Shot("store_home");
        ASSERT_TRUE(drive->ClickHost("Template store"));
        ASSERT_TRUE(drive->OnHostScreen("Template store"));
    }
    bool Shows(std::string_view text) const { return studio->screens().canvas().Shows(text); }

    VirtualDisplay display;
    TempDir folder;
    StudioOptions options;
    std::unique_ptr<LoopbackHttpServer> server;
    std::unique_ptr<Studio> studio;
    std::unique_ptr<StudioDriver> drive;
};

TEST_F(StoreScreenTest, ADownloadIsMarkedInstalledAndTheEditorListsItWithoutADownloadMark) {
    // One flipped byte in the second template's bundle: its signature fails.
    const std::filesystem::path broken = folder / "tree" / "bundles" / "102.sealed";
    FileBytes sealed = ReadFileBytes(broken);
    // The exclusive or flips the lowest bit of the middle byte, so 0x40 would become 0x41. The
    // length stays the same, and in a file of 101 bytes the one changed is at index 50.
    sealed.bytes[sealed.bytes.size() / 2] ^= 0x01;
    folder.Write("tree/bundles/102.sealed", std::string_view(reinterpret_cast<const char*>(sealed.bytes.data()), sealed.bytes.size()));

    OpenStudio();
    // The catalogue comes over HTTP while the loop turns, so the text is polled for. Two templates
    // were built and none is installed yet, hence "0 of 2".
    ASSERT_TRUE(drive->StepUntil([&] { return Shows("0 of 2 installed"); }, 300)) << "the catalogue arrives";
    EXPECT_TRUE(Shows("Stars") && Shows("Comets") && Shows("Sparkle"));
    drive->Steps(20);  // the thumbnails are decoded off the window's thread
    drive->Shot("store");

    ASSERT_TRUE(drive->ClickHost("Download Stars"));
    // PixelOf finds an item of the canvas by its name, so this waits for the mark that belongs to
    // Stars and not just for some text on the screen.
    ASSERT_TRUE(drive->StepUntil([&] { return studio->screens().canvas().PixelOf("Installed Stars").has_value(); }, 300));
    EXPECT_TRUE(Shows("1 of 2 installed"));
    // The cached file is named after the template's id, not after the name the user sees.
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "data" / "store" / "cache" / "101.bundle"));
    drive->Shot("store_installed");

    ASSERT_TRUE(drive->ClickHost("Download Comets"));
    ASSERT_TRUE(drive->StepUntil([&] { return Shows("Download of Comets failed"); }, 300));
    EXPECT_TRUE(studio->screens().canvas().PixelOf("Download Comets")) << "it can be tried again";
    EXPECT_FALSE(std::filesystem::exists(folder / "data" / "store" / "bundles" / "102.sealed")) << "nothing under a final name";
    drive->Shot("store_failed");

    ASSERT_TRUE(drive->ClickHost("Back"));
    ASSERT_TRUE(drive->OnHostScreen("Home"));
    ASSERT_TRUE(drive->ToEditorWithPhotoAndSong(folder));
    // Gives the position of id 101 in the editor's list, or -1 while there is no ingest or the id
    // is not listed. With ids 7 and 101 it would give 1. The instance is read again on each call,
    // because the wait below begins before the list is known to be filled.
    const auto listed = [] {
        const LoadJsonData* ingest = LoadJsonData::instance;
        if (ingest == nullptr) return -1;
        const auto at = std::find(ingest->lstOfUiD.begin(), ingest->lstOfUiD.end(), "101");
        return at == ingest->lstOfUiD.end() ? -1 : static_cast<int>(at - ingest->lstOfUiD.begin());
    };
    ASSERT_TRUE(drive->StepFor([&] { return listed() >= 0; }, 10)) << "the editor's catalogue lists the template";
    // The ids and the objects are parallel lists, so the position found in one picks the
    // template's button in the other.
    const Handle<GameObject> button = LoadJsonData::instance->listofobject.at(static_cast<std::size_t>(listed()));
    const Handle<Button>& mark = button->GetComponent<ParticleDataCollector>()->UnlockButton;
    ASSERT_TRUE(mark);
    EXPECT_FALSE(mark->gameObject().activeSelf()) << "installed: no download mark";
}

TEST_F(StoreScreenTest, AStoreThatCannotBeReachedSaysSoAndTheStudioKeepsRunning) {
    // The options still hold the address taken in SetUp, so the studio starts with a store
    // configured.
    server.reset();  // nothing listens at the store's address any more
    OpenStudio();
    ASSERT_TRUE(drive->StepUntil([&] { return Shows("The template store cannot be reached"); }, 300));
    EXPECT_TRUE(Shows("Cannot reach the template store")) << "with the reason";
    drive->Shot("store_unreachable");
    ASSERT_TRUE(drive->ClickHost("Try again"));
    ASSERT_TRUE(drive->StepUntil([&] { return Shows("The template store cannot be reached"); }, 300));
    ASSERT_TRUE(drive->ClickHost("Back"));
    ASSERT_TRUE(drive->OnHostScreen("Home"));
    // A few more turns show that the loop goes on after both failed attempts and the way back.
    drive->Steps(10);
    EXPECT_TRUE(drive->OnHostScreen("Home"));
}

}  // namespace
}  // namespace pulsereel::test
