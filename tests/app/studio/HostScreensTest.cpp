// The host's own screens without a window: what each one answers the module,
// found and clicked where its picture shows the button, and what it tells the
// user when the input is bad (a folder without photos, an unreadable photo or
// song, an empty text).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL.h>

#include <thread>

#include "app/studio/HostScreens.h"
#include "app/studio/TextInputScreen.h"
#include "engine/render/RenderRuntime.h"
#include "module/shell/HostProtocol.h"
#include "tests/support/EngineTest.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/TempDir.h"
#include "tests/support/ToneFile.h"

namespace pulsereel::test {
namespace {

using ::testing::ElementsAre;

// Flattens a message to "object.operation=argument", so a whole sequence can be compared as a list
// of strings.
std::string Said(const HostMessage& m) { return m.objectName + "." + m.operation + "=" + m.argument; }

// The tests act as a user would: Open shows a screen, Click finds a button by name on the drawn
// canvas, and Sent runs frames to collect what the module would receive. Drawing matters to the
// order, because clicks are matched against the last drawn picture.
class HostScreensTest : public EngineTest {
protected:
    void SetUp() override {
        // One picture is written under three names, so only the file names tell the photos apart
        // in the messages. The broken files have the right extensions but contents that cannot be
        // decoded, so they are listed and then refused.
        const auto photo = EncodeJpeg(QuadrantPicture(120, 160, {0xE04060, 0x40A0E0, 0xF0C040, 0x60C080}));
        const std::string_view jpeg(reinterpret_cast<const char*>(photo.data()), photo.size());
        for (const char* name : {"pictures/a.jpg", "pictures/b.jpg", "pictures/c.jpg"}) folder.Write(name, jpeg);
        folder.Write("pictures/broken.jpg", "not a photo");
        folder.Write("pictures/notes.txt", "not listed");
        folder.Write("pictures/empty/readme.txt", "no photos here");
        folder.Write("music/broken.mp3", "not a song");
        WriteToneFile(folder / "music" / "tone.wav", kWav, 0.5);
        HostScreenSettings settings;
        settings.picturesFolder = folder / "pictures";
        settings.musicFolder = folder / "music";
        settings.builtInSong = folder / "builtin.m4a";
        screens = std::make_unique<HostScreens>(settings);
    }
    void Draw() { screens->Draw(RenderRuntime::Current().device(), 360, 640); }
    /// Draws until the screen shows `name` (thumbnails and tags arrive from worker threads).
    bool DrawUntilShown(std::string_view name) {
        // The sleeps alone allow about one second (500 times 2 ms) before the wait gives up and
        // returns false.
        for (int i = 0; i < 500; ++i) {
            Draw();
            if (screens->canvas().Shows(name)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    // Draws first so the button's position belongs to the current screen, and again afterwards so
    // that Shows sees the result. The fatal check leaves only this helper, not the test that
    // called it.
    void Click(const std::string& name) {
        Draw();
        const auto point = screens->canvas().PixelOf(name);
        ASSERT_TRUE(point) << name << " is not on the screen";
        screens->Click(*point);
        Draw();
    }
    // One frame is not enough, because Deliver can hold later messages back for some frames;
    // thirty covers the longest wait tested here. Delivered messages are gone, so a second call
    // returns only what came since.
    std::vector<std::string> Sent() {
        std::vector<std::string> sent;
        for (int frame = 0; frame < 30; ++frame) screens->Deliver([&](HostMessage m) { sent.push_back(Said(m)); }, true);
        return sent;
    }
    std::string Photo(const char* name) const { return (folder / "pictures" / name).string(); }

    TempDir folder;
    std::unique_ptr<HostScreens> screens;
};

TEST_F(HostScreensTest, TheGalleryAnswersOnePhotoOrNothingChanged) {
    screens->Open(host::kCallGallery, "");
    // Waits for the worker's verdict, so the click below meets a tile already known to be
    // unreadable.
    ASSERT_TRUE(DrawUntilShown("Cannot be read")) << "the broken file's tile says so once its decode fails";
    EXPECT_TRUE(screens->canvas().PixelOf("empty")) << "folders are shown to browse into";
    EXPECT_FALSE(screens->canvas().PixelOf("notes.txt"));
    // A refused photo keeps the gallery open with the reason shown, and the next click can still
    // choose a good one.
    Click("broken.jpg");
    EXPECT_TRUE(screens->canvas().Shows("This photo cannot be read"));
    EXPECT_TRUE(screens->covering());
    Click("b.jpg");
    EXPECT_FALSE(screens->covering());
    EXPECT_THAT(Sent(), ElementsAre("CategoryManagement.LoadPhoto=" + Photo("b.jpg")));

    screens->Open(host::kCallGallery, "");
    screens->Back();
    EXPECT_FALSE(screens->covering());
    // Cancelling is answered too, but to another object and with an empty argument.
    EXPECT_THAT(Sent(), ElementsAre("ImageLoader.NothingIsChanged="));
}

TEST_F(HostScreensTest, SeveralPhotosAreSentInTheOrderPickedAndAFolderWithoutPhotosSaysSo) {
    screens->Open(host::kCallHome, "");
    Click("Several photos");
    Click("empty");
    EXPECT_TRUE(screens->canvas().Shows("No photos in this folder"));
    Click("Up");
    Click("Use these photos");
    EXPECT_TRUE(screens->canvas().Shows("Choose at least one photo"));
    // The fourth click removes a.jpg, leaving c.jpg and then b.jpg. The order is that of the
    // clicks, not of the names.
    for (const char* photo : {"c.jpg", "a.jpg", "b.jpg", "a.jpg"}) Click(photo);  // a second click takes a photo back
    Click("Use these photos");
    ASSERT_TRUE(screens->canvas().Shows("2 photos for a slideshow")) << "back on the home screen";
    EXPECT_TRUE(Sent().empty()) << "nothing goes to the module before the video is made";
    Click("Make the video");
    EXPECT_FALSE(screens->covering());
    // The paths travel in one argument, separated by "?".
    EXPECT_THAT(Sent(), ElementsAre("CategoryManagement.LoadDefaultMultipleImageData=" + Photo("c.jpg") + "?" + Photo("b.jpg")));
}

TEST_F(HostScreensTest, ANewSlideshowFromTheEditorKeepsTheUsersText) {
    // Stands for a slideshow with a text made earlier. With this set, the gallery opened from the
    // editor collects several photos instead of answering on the first click.
    screens->choices().severalPhotos = true;
    screens->choices().text = "Hi";
    screens->Open(host::kCallGallery, "");
    for (const char* photo : {"b.jpg", "a.jpg"}) Click(photo);
    Click("Use these photos");
    // Here the button closes the screen and sends at once, whereas from the home screen the same
    // button only goes back there.
    EXPECT_FALSE(screens->covering());
    EXPECT_THAT(Sent(), ElementsAre("CategoryManagement.LoadDefaultMultipleImageData=" + Photo("b.jpg") + "?" + Photo("a.jpg"),
                                    "EditTextHelper.EditText=Hi"))
        << "the slideshow starts on the default template, which the text then fills";
}

TEST_F(HostScreensTest, TheHomeStartSendsTheSongAndTextOnceTheTemplateIsInPlace) {
    screens->Open(host::kCallHome, "");
    Click("Make the video");
    EXPECT_TRUE(screens->canvas().Shows("Choose a photo first"));
    Click("One photo");
    Click("a.jpg");
    Click("Choose a song");
    // The tone lasts half a second and is shown as "0:01", not as "0:00".
    ASSERT_TRUE(DrawUntilShown("0:01")) << "the song's length from the file";
    Click("tone.wav");
    Click("Type a text");
    screens->Text("Hi");
    Click("Done");
    Click("Make the video");
    // Runs parallel to `sent` and keeps the frame in which each message came. The flag passed to
    // Deliver turns true at frame 5, standing for the editor starting to run.
    std::vector<int> frames;
    std::vector<std::string> sent;
    for (int frame = 0; frame < 30; ++frame)
        screens->Deliver([&](HostMessage m) { sent.push_back(Said(m)), frames.push_back(frame); }, frame >= 5);
    EXPECT_THAT(sent, ElementsAre("CategoryManagement.LoadDefaultData=" + Photo("a.jpg"),
                                  "CategoryManagement.LoadSound=" + (folder / "music" / "tone.wav").string(), "EditTextHelper.EditText=Hi"));
    // The photo goes out at frame 5, the first with the editor running. The song follows ten
    // frames later at 15 and the text at 16, so neither reaches a template that is not yet in
    // place.
    EXPECT_THAT(frames, ElementsAre(5, 15, 16)) << "nothing before the editor runs; the template's frames first";
}

TEST_F(HostScreensTest, TheSongPickerRefusesASongItCannotReadAndAnswersLoadSound) {
    screens->Open(host::kCallSongs, "");
    // The tag comes from a worker thread, so the test waits until the song is known to be bad
    // before clicking it.
    ASSERT_TRUE(DrawUntilShown("cannot be read"));
    Click("broken.mp3");
    EXPECT_TRUE(screens->canvas().Shows("This song cannot be played"));
    EXPECT_TRUE(Sent().empty());
    Click("tone.wav");
    EXPECT_FALSE(screens->covering());
    EXPECT_THAT(Sent(), ElementsAre("CategoryManagement.LoadSound=" + (folder / "music" / "tone.wav").string()));
    // Unlike the gallery, which answers NothingIsChanged, the song picker closes without a word.
    screens->Open(host::kCallSongs, "");
    screens->Back();
    EXPECT_TRUE(Sent().empty()) << "leaving the picker sends nothing";
}

TEST_F(HostScreensTest, TheTextInputTakesTypedTextInAnyScriptAndRefusesAnEmptyOne) {
    screens->Open(host::kEditInput, "");
    Draw();
    Click("Done");
    EXPECT_TRUE(screens->canvas().Shows("Type a text first"));
    screens->Text("Grüße ");
    screens->Text("世界");
    // Backspace takes away 界 whole, all three of its bytes, and leaves 世. Return then adds a line
    // break instead of finishing the input, so the next text starts a second line.
    screens->Key(SDLK_BACKSPACE);
    screens->Key(SDLK_RETURN);
    screens->Text("مرحبا");
    Click("Done");
    EXPECT_THAT(Sent(), ElementsAre("EditTextHelper.EditText=Grüße 世\nمرحبا"));
    // The text outlives its screen, so a new input starts from it.
    screens->Open(host::kEditInput, "");
    Draw();
    EXPECT_TRUE(screens->canvas().Shows("Grüße 世")) << "the last text is offered again";
}

TEST_F(HostScreensTest, ThePlayerSaysWhenTheVideoCannotBePlayedAndBackClosesIt) {
    // The second argument is the file to play; a text file stands in for a video that cannot be
    // opened.
    screens->Open(host::kPlayerScreen, (folder / "pictures" / "notes.txt").string());
    Draw();
    EXPECT_TRUE(screens->canvas().Shows("This video cannot be played"));
    EXPECT_FALSE(screens->canvas().PixelOf("Play")) << "nothing to play";
    EXPECT_TRUE(screens->canvas().PixelOf("Show file"));
    Click("Back");
    EXPECT_FALSE(screens->covering());
    // Leaving the player must not produce an answer as leaving the gallery does.
    EXPECT_TRUE(Sent().empty()) << "the module went back to its editor by itself";
}

TEST_F(HostScreensTest, AClickAfterTheScreenChangedHitsNothingUntilItIsDrawnAgain) {
    screens->choices().photos = {Photo("a.jpg")};
    screens->Open(host::kCallHome, "");
    Draw();
    // Both points are taken from the same drawn home screen, so the second is out of date as soon
    // as the first click opens the gallery.
    const auto gallery = screens->canvas().PixelOf("One photo");
    const auto make = screens->canvas().PixelOf("Make the video");
    ASSERT_TRUE(gallery && make);
    screens->Click(*gallery);
    screens->Click(*make);  // queued in the same turn: the home's button is gone from the screen
    Draw();
    // Fatal because the next line reads the top screen, and there would be none if the second
    // click had started the video.
    ASSERT_TRUE(screens->covering()) << "the video was not started from a screen no longer shown";
    EXPECT_EQ(screens->top()->title(), "Choose a photo");
    screens->Back();
    // The same rule the other way round: Back uncovers the home screen, but the last picture drawn
    // was the gallery, so the click must hit neither of them.
    screens->Click(*gallery);  // what the closed gallery showed there is not hit either
    Draw();
    EXPECT_EQ(screens->top()->title(), "Home");
}

TEST_F(HostScreensTest, DroppedFilesGoWhereTheScreenOnTopTakesThem) {
    const std::filesystem::path tone = folder / "music" / "tone.wav";
    // The flag says whether the module's editor is showing; it decides the outcome only when no
    // host screen is open. The draw lets the checks see any message the drop produced.
    const auto drop = [&](std::initializer_list<std::filesystem::path> files) {
        screens->Drop(std::vector<std::filesystem::path>(files), true);
        Draw();
    };
    screens->Open(host::kCallHome, "");
    drop({folder / "pictures" / "notes.txt", folder / "pictures" / "broken.jpg"});
    EXPECT_TRUE(screens->canvas().Shows("notes.txt is neither a photo nor a song"));
    EXPECT_TRUE(screens->choices().photos.empty()) << "nothing usable: nothing chosen";
    // A mixed drop is sorted by kind: two photos, a song and one unreadable file. The bad file is
    // reported without holding up the others.
    drop({Photo("a.jpg"), Photo("b.jpg"), tone, folder / "pictures" / "broken.jpg"});
    EXPECT_THAT(screens->choices().photos, ElementsAre(Photo("a.jpg"), Photo("b.jpg")));
    EXPECT_TRUE(screens->choices().severalPhotos) << "two photos make a slideshow";
    EXPECT_EQ(screens->choices().song, tone);
    EXPECT_TRUE(screens->canvas().Shows("2 photos for a slideshow"));
    EXPECT_TRUE(screens->canvas().Shows("broken.jpg cannot be read as a photo")) << "the file left out is named";
    EXPECT_TRUE(Sent().empty()) << "the home screen only chooses";

    screens->CloseAll();
    // Closing the screens does not clear the choices. Left at true by the two photos above, this
    // would make the gallery collect a slideshow instead of answering one photo.
    screens->choices().severalPhotos = false;
    screens->Open(host::kCallGallery, "");
    drop({tone});
    EXPECT_TRUE(screens->canvas().Shows("Only photos can be dropped here"));
    drop({Photo("c.jpg")});
    EXPECT_FALSE(screens->covering()) << "the editor's gallery picks the dropped photo";
    EXPECT_THAT(Sent(), ElementsAre("CategoryManagement.LoadPhoto=" + Photo("c.jpg")));

    screens->Open(host::kCallSongs, "");
    // An unreadable song leaves the picker open, so the good one dropped next can still be taken.
    drop({folder / "music" / "broken.mp3"});
    EXPECT_TRUE(screens->canvas().Shows("broken.mp3 cannot be played"));
    EXPECT_TRUE(screens->covering());
    drop({tone});
    EXPECT_THAT(Sent(), ElementsAre("CategoryManagement.LoadSound=" + tone.string()));

    // On the editor itself, with no screen of the host's over it.
    screens->Drop(std::vector<std::filesystem::path>{tone, Photo("a.jpg")}, true);
    // The song was dropped first but the photo is sent first, so the sending order does not follow
    // the order of the files.
    EXPECT_THAT(Sent(), ElementsAre("CategoryManagement.LoadPhoto=" + Photo("a.jpg"), "CategoryManagement.LoadSound=" + tone.string()));
    screens->Drop(std::vector<std::filesystem::path>{tone}, false);
    EXPECT_TRUE(Sent().empty()) << "nothing while another module screen (the export) shows";
}

TEST_F(HostScreensTest, ThePickersOpenWhereTheyWereLastBrowsed) {
    screens->Open(host::kCallGallery, "");
    Click("empty");
    // The folder is remembered as soon as it is entered, so leaving with Back, without choosing
    // anything, still keeps it.
    EXPECT_EQ(screens->choices().picturesFolder, folder / "pictures" / "empty");
    screens->Back();
    screens->Open(host::kCallGallery, "");
    Draw();
    EXPECT_TRUE(screens->canvas().Shows("No photos in this folder")) << "opened in the folder left";
    screens->CloseAll();
    screens->Open(host::kCallSongs, "");
    // The song picker has its own folder, which browsing for pictures does not move.
    EXPECT_EQ(screens->choices().musicFolder, folder / "music");
}

// The last character may take one to four bytes in UTF-8: é has two, 世 three and 😀 four, and each
// must go whole. An empty text stays empty, and "\x80\x80", continuation bytes with no lead byte,
// is used up entirely without stepping back past the start.
TEST(WithoutLastCharacter, TakesAWholeCodePoint) {
    const struct {
        const char* text;
        const char* left;
    } cases[] = {{"", ""}, {"a", ""}, {"ab", "a"}, {"aé", "a"}, {"a世", "a"}, {"a😀", "a"}, {"\x80\x80", ""}};
    for (const auto& c : cases) EXPECT_EQ(WithoutLastCharacter(c.text), c.left) << c.text;
}

}  // namespace
}  // namespace pulsereel::test
