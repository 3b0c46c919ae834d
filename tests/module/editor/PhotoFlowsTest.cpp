// The host's start messages and photo messages, driven as the host sends them:
// what the preview then shows and what the export state holds.

#include <set>
#include <tuple>

#include "engine/ui/Image.h"
#include "module/editor/ImageLoader.h"
#include "module/editor/Projector.h"
#include "module/editor/ThemeDetails.h"
#include "module/effects/ParticleData.h"
#include "module/editor/ImageSetupManager.h"
#include "module/shell/HostProtocol.h"
#include "tests/module/editor/EditorFlowsFixture.h"

namespace pulsereel::test {
namespace {

using ::testing::ElementsAre;

// Needs nothing beyond the shared fixture; the separate name groups these tests.
class PhotoFlowsTest : public EditorFlowsTest {};

TEST_F(PhotoFlowsTest, ADefaultStartShowsTemplate18AndTheOnePhotoInAFreeRandomTheme) {
    const std::string photo = WritePhoto("red.jpg", 0xFF0000);
    Send("CategoryManagement", "LoadDefaultData", photo);
    Settle();

    EXPECT_THAT(TemplatesShown(), ElementsAre("Template18"));
    EXPECT_EQ(state->particleToUnlock, 18);
    EXPECT_EQ(state->selectedParticle, templates[18]);
    EXPECT_THAT(state->_myTextData.data, ElementsAre("Happy 18", "Second"));
    // The theme is picked at random, so the test accepts any of the free ones; 3 is missing
    // because that theme is locked.
    EXPECT_THAT((std::set<int>{0, 1, 2, 4}), ::testing::Contains(ShownTheme()));
    ASSERT_NE(ShownThemePhoto(), nullptr);
    // JPEG is lossy, so the centre is only required to be clearly red and not exactly 255.
    EXPECT_GT(CentreRed(*ShownThemePhoto()), 200);
    // The preview and the export state must share one sprite, or the export could show another
    // photo than the preview.
    EXPECT_EQ(state->selectedImageSprite, ShownThemePhoto());
    EXPECT_FALSE(state->selectedMultipleImage);
    EXPECT_EQ(state->selectedTheme, themes[static_cast<std::size_t>(ShownTheme())]);
    // Every theme of the list shows the photo too.
    for (const Handle<ThemeDetails>& listed : themeList->prefabEffectDetails)
        EXPECT_EQ(listed->lstOfUserImage.front()._Images.front()->sprite, ShownThemePhoto());
    EXPECT_TRUE(editor->themes->activeSelf());
    EXPECT_FALSE(editor->transactions->activeSelf());
    EXPECT_FALSE(editor->_PreviewLoadingPanel->activeSelf());
    // The template draws into the shared preview picture.
    const Handle<ParticleData> registry = editor->selectedParticleTemplate->GetComponent<ParticleData>();
    EXPECT_EQ(registry->_Camera.front()->targetTexture, Projector::instance->rednTexture);
}

TEST_F(PhotoFlowsTest, ARandomThemeIsNeverTheFourth) {
    std::set<int> picked;
    // Many rounds are needed to see every free theme. If four themes are equally likely, a given
    // one stays unseen with a chance of (3/4)^24, about 0.1 percent.
    for (int round = 0; round < 24; ++round) {
        Send("CategoryManagement", "LoadDefaultData", WritePhoto("p.jpg", 0x00FF00));
        Settle();
        picked.insert(ShownTheme());
    }
    EXPECT_EQ(picked, (std::set<int>{0, 1, 2, 4}));
}

TEST_F(PhotoFlowsTest, SeveralPhotosFillSixSlotsInOrderRepeatingFromTheFirst) {
    // The red values 0xFF and 0x20 lie far on either side of the 128 used below, so JPEG loss
    // cannot confuse the two photos.
    const std::string red = WritePhoto("red.jpg", 0xFF0000), dark = WritePhoto("dark.jpg", 0x200000);
    Send("CategoryManagement", "LoadDefaultMultipleImageData", red + "?" + dark);
    Settle();

    // -1 stands for no theme on show, as several photos go to a transition instead.
    EXPECT_EQ(ShownTheme(), -1);
    EXPECT_TRUE(state->selectedMultipleImage);
    EXPECT_EQ(state->transactionData, transitions[0]);
    EXPECT_FALSE(editor->themes->activeSelf());
    EXPECT_TRUE(editor->transactions->activeSelf());
    const auto shown = ShownTransitionPictures();
    ASSERT_EQ(shown.size(), 6u);
    for (std::size_t slot = 0; slot < shown.size(); ++slot) {
        ASSERT_NE(shown[slot], nullptr) << slot;
        // Two photos over six slots alternate: slots 0, 2 and 4 are red, slots 1, 3 and 5 dark.
        EXPECT_EQ(CentreRed(*shown[slot]) > 128, slot % 2 == 0) << slot;
    }
    EXPECT_EQ(state->id, photos->pathSprites);
    EXPECT_EQ(photos->pathSprites.size(), 6u);
    // The slideshow of the shown transition and of every listed one runs over the song.
    const ImageSetupManager& clock = *editor->selectedTranscation->GetComponent<ImageSetupManager>();
    EXPECT_EQ(clock.imgManager._TotalImages, 6);
    // The song is divided evenly among the six slots, so repeated photos count like different
    // ones.
    EXPECT_FLOAT_EQ(clock.imgManager.distance, kSongSeconds / 6);
    for (const Handle<GameObject>& listed : transitionList->prefabEffectDetails)
        EXPECT_EQ(listed->GetComponent<ImageSetupManager>()->lstOFImage[4]._Image.front()->sprite, shown[4]);
}

TEST_F(PhotoFlowsTest, SlideshowPathsRepeatOrCutToSix) {
    EXPECT_THAT(ImageLoader::SlideshowPaths("a"), ElementsAre("a", "a", "a", "a", "a", "a"));
    EXPECT_THAT(ImageLoader::SlideshowPaths("a?b"), ElementsAre("a", "b", "a", "b", "a", "b"));
    // The seventh path is dropped, so a long selection keeps its first six photos.
    EXPECT_THAT(ImageLoader::SlideshowPaths("1?2?3?4?5?6?7"), ElementsAre("1", "2", "3", "4", "5", "6"));
}

TEST_F(PhotoFlowsTest, AnUnreadablePhotoAmongSixMovesTheLaterOnesUpAndKeepsTheLastSlot) {
    std::string paths;
    for (int photo = 0; photo < 6; ++photo) {
        // Photo 2 is a path that was never written. The others get rising reds, 0x10 for photo 0
        // up to 0x60 for photo 5, so a slot's colour tells which photo it holds.
        const std::string path = photo == 2 ? (folder / "missing.jpg").string()
                                            : WritePhoto("p" + std::to_string(photo) + ".jpg", 0x100000u * (photo + 1));
        paths += (photo > 0 ? "?" : "") + path;
    }
    Send("CategoryManagement", "LoadDefaultMultipleImageData", paths);
    Settle();
    EXPECT_TRUE(log.Contains("Err 1 : "));
    // Six paths were sent, so nothing is repeated to fill the gap, and the list ends up one short:
    // photos 0, 1, 3, 4 and 5.
    ASSERT_EQ(photos->pathSprites.size(), 5u);
    const auto shown = ShownTransitionPictures();
    EXPECT_EQ(CentreRed(*shown[2]), CentreRed(*photos->pathSprites[2]));
    // Neighbouring photos differ by 0x10, which is 16, so a tolerance of 8 still tells photo 3
    // from photos 2 and 4.
    EXPECT_NEAR(CentreRed(*shown[2]), 0x40, 8);  // photo 3 moved up into slot 2
    EXPECT_EQ(shown[5], nullptr);                // nothing for the last slot: it keeps what it had
}

TEST_F(PhotoFlowsTest, APhotoThatCannotBeReadOrDecodedLeavesTheThemeAsItWas) {
    Send("CategoryManagement", "LoadDefaultData", WritePhoto("red.jpg", 0xFF0000));
    Settle();
    // The starting theme is random, so it is remembered here instead of being compared with a
    // fixed number.
    const int theme = ShownTheme();
    const std::shared_ptr<Sprite> before = ShownThemePhoto();

    // The two failures happen at different steps and log different messages: this path does not
    // exist, while the next file can be read but not decoded.
    Send("CategoryManagement", "LoadPhoto", (folder / "nothing.jpg").string());
    Settle();
    EXPECT_TRUE(log.Contains("Err 1 : "));
    const std::filesystem::path garbage = folder.Write("garbage.jpg", "not a picture at all");
    Send("CategoryManagement", "LoadPhoto", garbage.string());
    Settle();
    EXPECT_TRUE(log.Contains("Err 2 : "));

    EXPECT_EQ(ShownTheme(), theme);
    EXPECT_EQ(ShownThemePhoto(), before);
    EXPECT_EQ(state->selectedImageSprite, before);
}

TEST_F(PhotoFlowsTest, ALargePhotoIsReducedToWhatThePreviewAndTheExportDraw) {
    Send("CategoryManagement", "LoadDefaultData", WritePhoto("big.jpg", 0xFF0000, 4000, 3000));
    Settle();
    const Texture& texture = *ShownThemePhoto()->texture;
    EXPECT_LT(texture.pixels().width, 4000);
    // As large as it is ever drawn in the 720 x 1280 export (fitted, then enlarged by
    // framing and zoom), short of covering the whole tall picture.
    EXPECT_GE(texture.pixels().width, 720 * ImageLoader::kLargestEnlargement);
    // The photo is 4:3, so a height below 1280 means a width below about 1707; together with the
    // check above this bounds the reduced size from both sides.
    EXPECT_LT(texture.pixels().height, 1280);
}

// Back from the gallery without a new pick: the one-photo composition and what the
// export state holds of it stay exactly as they were.
TEST_F(PhotoFlowsTest, NothingChangedKeepsTheThemeThePhotoTheTemplateAndTheExportState) {
    Send("CategoryManagement", "LoadDefaultData", WritePhoto("red.jpg", 0xFF0000));
    Settle();
    const int theme = ShownTheme();
    const std::shared_ptr<Sprite> photo = ShownThemePhoto();
    // The tuple copies the values, so it still holds the old state after the message. Sprites and
    // clips held by pointer compare by identity, so an equal-looking replacement would fail.
    const auto kept = std::tuple{state->selectedTheme, state->selectedImageSprite, state->selectedMultipleImage,
                                 state->selectedParticle, state->selectionAudioClip, state->_myTextData.data};

    Send("ImageLoader", std::string(host::editor::kNothingIsChanged), "");
    Settle();
    EXPECT_EQ(ShownTheme(), theme);
    EXPECT_EQ(ShownThemePhoto(), photo);
    // The song starts over, and the preview with it: a fresh copy of the same template.
    EXPECT_THAT(TemplatesShown(), ElementsAre("Template18"));
    EXPECT_TRUE(kept == std::tuple(state->selectedTheme, state->selectedImageSprite, state->selectedMultipleImage,
                                   state->selectedParticle, state->selectionAudioClip, state->_myTextData.data))
        << "the export state is as it was";
    EXPECT_TRUE(songs->audioSourceAndroid->isPlaying());
}

TEST_F(PhotoFlowsTest, NothingChangedRestartsTheSlideshowAndPlaysTheSong) {
    Send("CategoryManagement", "LoadDefaultMultipleImageData", WritePhoto("red.jpg", 0xFF0000));
    Settle();
    // The slideshow must have left photo 0 first, otherwise finding it at 0 after the message
    // would prove nothing.
    RunUntil([this] { return editor->selectedTranscation->GetComponent<ImageSetupManager>()->imgManager.CurrentImage >= 1; });
    // The mute and the loading panel are set by hand so that the message has something to undo;
    // both checks below would otherwise pass without it.
    songs->audioSourceAndroid->mute = true;
    editor->_PreviewLoadingPanel->SetActive(true);

    Send("ImageLoader", std::string(host::editor::kNothingIsChanged), "");
    // Looked up after the message, and with no Settle in between: the restart must already be
    // visible when Send returns.
    const ImageSetupManager& clock = *editor->selectedTranscation->GetComponent<ImageSetupManager>();
    EXPECT_EQ(clock.imgManager.CurrentImage, 0);
    EXPECT_FALSE(songs->audioSourceAndroid->mute);
    EXPECT_TRUE(songs->audioSourceAndroid->isPlaying());
    EXPECT_FALSE(editor->_PreviewLoadingPanel->activeSelf());
    EXPECT_EQ(ShownTransitionPictures().front(), photos->pathSprites.front());

    // Replay starts the slideshow over as well (on a fresh copy of the transition).
    RunUntil([this] { return editor->selectedTranscation->GetComponent<ImageSetupManager>()->imgManager.CurrentImage >= 1; });
    Send("Editor", "OnReplayClick", "");
    // Fetched again instead of using clock, which refers to the transition shown before the replay
    // put a fresh copy in its place.
    EXPECT_EQ(editor->selectedTranscation->GetComponent<ImageSetupManager>()->imgManager.CurrentImage, 0);
}

}  // namespace
}  // namespace pulsereel::test
