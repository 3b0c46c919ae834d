// The theme and transition lists tapped as the user does, the song picked in
// the host's song picker, and the text typed in the host's text input.

#include "engine/store/StoreRuntime.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "module/editor/ImageSetupManager.h"
#include "module/editor/ListEntryLayout.h"
#include "module/editor/ThemeDetails.h"
#include "module/effects/ParticleData.h"
#include "module/shell/HostProtocol.h"
#include "module/shell/PlayerPrefsHelper.h"
#include "tests/module/editor/EditorFlowsFixture.h"

namespace pulsereel::test {
namespace {

using ::testing::ElementsAre;

// Adds taps on list entries to the shared editor fixture. An entry shows either its selectable
// marker or its lock marker, so a test picks TapSelect or TapLock to suit the entry's state.
class ListsMusicTextTest : public EditorFlowsTest {
protected:
    void SetUp() override {
        // The base SetUp has to come first, because both lists used below belong to it.
        EditorFlowsTest::SetUp();
        Spread(*themeList->content, -400);
        Spread(*transitionList->themeParent, -550);
    }
    GameObject& ThemeEntry(int index) { return *themeList->totalTheme[static_cast<std::size_t>(index)]; }
    GameObject& TransitionEntry(int index) { return *transitionList->themeContainers[static_cast<std::size_t>(index)]; }
    // The result tells whether the tap went through, so the tests assert it before they look at
    // what the tap changed.
    bool TapSelect(GameObject& entry) { return Tap(list_entry::SelectableMarker(entry)); }
    bool TapLock(GameObject& entry) { return Tap(list_entry::LockMarker(entry)); }
};

TEST_F(ListsMusicTextTest, TheThemeListShowsNamesLockMarksAndBadges) {
    ASSERT_EQ(themeList->globalCounter, kThemeCount);
    for (int index = 0; index < kThemeCount; ++index) {
        EXPECT_EQ(list_entry::NameText(ThemeEntry(index)).text, "Theme " + std::to_string(index));
        // In the fixture's data theme 3 is the locked one and theme 1 carries the new badge; the
        // lock marker and the selectable marker are exact opposites.
        EXPECT_EQ(list_entry::LockMarker(ThemeEntry(index)).activeSelf(), index == 3) << index;
        EXPECT_EQ(list_entry::SelectableMarker(ThemeEntry(index)).activeSelf(), index != 3) << index;
        EXPECT_EQ(list_entry::NewBadge(ThemeEntry(index)).activeSelf(), index == 1) << index;
    }
    EXPECT_EQ(list_entry::LockMarker(TransitionEntry(1)).activeSelf(), true);
    EXPECT_EQ(list_entry::LockMarker(TransitionEntry(0)).activeSelf(), false);
}

TEST_F(ListsMusicTextTest, TappingThemesShowsThemWithThePhotoAndMovesTheBorder) {
    Send("CategoryManagement", "LoadDefaultData", WritePhoto("red.jpg", 0xFF0000));
    Settle();
    // Kept as a pointer, so the later comparison proves that switching themes hands on the very
    // same sprite and not a second copy of the picture.
    const std::shared_ptr<Sprite> photo = ShownThemePhoto();

    ASSERT_TRUE(TapSelect(ThemeEntry(0)));
    engine.RunFrame();
    EXPECT_EQ(ShownTheme(), 0);
    // A second tap is needed to see the change-over: theme 0 must leave the container, which holds
    // one child afterwards, and its border must go back to the unselected sprite.
    ASSERT_TRUE(TapSelect(ThemeEntry(2)));
    engine.RunFrame();
    EXPECT_EQ(ShownTheme(), 2);
    EXPECT_EQ(editor->themes->transform().childCount(), 1);
    EXPECT_EQ(ShownThemePhoto(), photo);
    EXPECT_EQ(state->selectedTheme, themes[2]);
    EXPECT_EQ(list_entry::Border(ThemeEntry(0)).sprite, editor->themeUnSelected);
    EXPECT_EQ(list_entry::Border(ThemeEntry(2)).sprite, editor->themeSelected);
    // The user's beat setting reaches the marked effect of the shown theme.
    const ThemeDetails& shown = *editor->selectedPrefabTheme->GetComponent<ThemeDetails>();
    EXPECT_FLOAT_EQ(shown.effectWithGivenAxis.front()->bias, SettingController::kBeatStart);
}

TEST_F(ListsMusicTextTest, ALockedThemeOpensItsOfferWithThePhoto) {
    Send("CategoryManagement", "LoadDefaultData", WritePhoto("red.jpg", 0xFF0000));
    Settle();
    ASSERT_TRUE(TapLock(ThemeEntry(3)));
    EXPECT_TRUE(log.Contains("Locked theme is clicked.! Theme 3"));
    EXPECT_EQ(editor->unlockThemePanel->GetComponent<Animator>()->currentState(), "IN");
    EXPECT_EQ(editor->themeName->text, "Theme 3");
    EXPECT_EQ(state->themeToUnlock, 54);
    // The shown theme is hidden by scaling it to zero, not by deactivating it, while the offered
    // theme appears under previewTheme.
    EXPECT_EQ(editor->themes->transform().localScale.x, 0);
    EXPECT_EQ(themeList->previewTheme->transform().childCount(), 1);
    // The offer is a separate theme object, yet it has to show the user's photo, the same sprite
    // the export state holds.
    const ThemeDetails& offered = *editor->transcationInProcessPrefab->GetComponent<ThemeDetails>();
    EXPECT_EQ(offered.lstOfUserImage.front()._Images.front()->sprite, state->selectedImageSprite);
}

TEST_F(ListsMusicTextTest, TappingATransitionShowsItWithTheSelectedPhotos) {
    // Paths travel in one string, joined by "?".
    Send("CategoryManagement", "LoadDefaultMultipleImageData",
         WritePhoto("a.jpg", 0xFF0000) + "?" + WritePhoto("b.jpg", 0x400000));
    Settle();
    ASSERT_TRUE(TapSelect(TransitionEntry(0)));
    engine.RunFrame();
    EXPECT_EQ(editor->transactions->transform().childCount(), 1);
    EXPECT_EQ(state->transactionData, transitions[0]);
    // Compares the whole list in order, so a photo in the wrong slot fails as well as a missing
    // one.
    EXPECT_EQ(ShownTransitionPictures(), photos->pathSprites);
    EXPECT_EQ(list_entry::Border(TransitionEntry(0)).sprite, editor->themeSelected);
    // With a transition on show there is no selected theme, so code that runs in slideshow mode
    // must expect null here.
    EXPECT_EQ(editor->selectedPrefabTheme, nullptr);
}

TEST_F(ListsMusicTextTest, ALockedTransitionOpensItsOffer) {
    Send("CategoryManagement", "LoadDefaultMultipleImageData", WritePhoto("a.jpg", 0xFF0000));
    Settle();
    ASSERT_TRUE(TapLock(TransitionEntry(1)));
    EXPECT_TRUE(log.Contains("Found On Unlock Tranction Click event.!"));
    EXPECT_EQ(editor->unlockTranscationPanel->GetComponent<Animator>()->currentState(), "IN");
    EXPECT_EQ(editor->transcationName->text, "Transition 1");
    // The same field serves both kinds of offer: a locked theme and a locked transition each write
    // their own number into themeToUnlock.
    EXPECT_EQ(state->themeToUnlock, 2);
    // The list and the offer swap by scale: the normal view goes to 0 and the preview to 1.
    EXPECT_EQ(transitionList->theme->transform().localScale.x, 0);
    EXPECT_EQ(transitionList->previewTheme->transform().localScale.x, 1);
}

TEST(ManageTransaction, GivesCountLengthAndSecondsPerPhoto) {
    // 3000 samples in one channel at 100 per second make 30 seconds, so six photos get 30 / 6 = 5
    // seconds each.
    const AudioClip song("song", std::vector<float>(30 * 100, 0.0f), 1, 100);
    EXPECT_THAT(TransactionManager::ManageTransaction(6, &song), ElementsAre(6.0f, 30.0f, 5.0f));
    // Without photos the division is by a floating-point zero and gives infinity instead of
    // failing, so a caller must not take the third value as finite.
    EXPECT_TRUE(std::isinf(TransactionManager::ManageTransaction(0, &song)[2]));
}

// Runs the same song test once per audio format listed in the instantiation below.
class SongFormats : public ListsMusicTextTest, public ::testing::WithParamInterface<ToneFileKind> {};

TEST_P(SongFormats, APickedSongReplacesThePlayingOneAndRetimesTheSlideshow) {
    Send("CategoryManagement", "LoadDefaultMultipleImageData", WritePhoto("a.jpg", 0xFF0000));
    Settle();
    const std::string path = WriteSong("my song", 2.0, GetParam());
    Send("CategoryManagement", "LoadSound", path);
    Settle();
    ASSERT_NE(songs->audioClip, defaultSong);
    // The tolerance leaves room for the padding that compressed formats can add to the ends of a
    // song.
    EXPECT_NEAR(songs->audioClip->length(), 2.0, 0.1);
    EXPECT_EQ(songs->audioSourceAndroid->clip, songs->audioClip);
    EXPECT_TRUE(songs->audioSourceAndroid->isPlaying());
    EXPECT_EQ(state->selectionAudioClip, songs->audioClip);
    EXPECT_EQ(state->audioPath, path);
    // The slideshow is timed by the length of the decoded clip, not by the nominal 2 seconds,
    // hence the much tighter tolerance here.
    const ImageSetupManager& clock = *editor->selectedTranscation->GetComponent<ImageSetupManager>();
    EXPECT_NEAR(clock.imgManager.clipLength, songs->audioClip->length(), 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Formats, SongFormats, ::testing::Values(kMp3, kM4a, kOggVorbis),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListsMusicTextTest, ASongThatCannotBeReadKeepsTheOldOnePlaying) {
    Send("CategoryManagement", "LoadDefaultData", WritePhoto("red.jpg", 0xFF0000));
    Settle();
    // The file exists and can be opened, so the failure comes from its content and not from a
    // missing path.
    const std::filesystem::path bad = folder.Write("bad.mp3", "this is no song");
    Send("CategoryManagement", "LoadSound", bad.string());
    Settle();
    EXPECT_TRUE(log.Contains("LoadMusic EX"));
    // The old clip must stay in all three places: the song list, the audio source and the export
    // state. Changing one alone would make the preview and the export play different songs.
    EXPECT_EQ(songs->audioClip, defaultSong);
    EXPECT_EQ(songs->audioSourceAndroid->clip, defaultSong);
    EXPECT_TRUE(songs->audioSourceAndroid->isPlaying());
    EXPECT_EQ(state->selectionAudioClip, defaultSong);
    EXPECT_EQ(state->audioPath, "");  // the export plays what the preview plays
}

TEST_F(ListsMusicTextTest, TypedTextGoesIntoTheFirstGroupAndTheStore) {
    Send("CategoryManagement", "LoadDefaultData", WritePhoto("red.jpg", 0xFF0000));
    Settle();
    Send("EditTextHelper", std::string(host::editor::kEditText), "Happy day, Ann");
    const ParticleData& registry = *editor->selectedParticleTemplate->GetComponent<ParticleData>();
    // Only group 0 takes the typed text; group 1 keeps the text the template came with.
    EXPECT_EQ(registry._Texts[0]._Text.front()->text, "Happy day, Ann");
    EXPECT_EQ(registry._Texts[1]._Text.front()->text, "Second");
    // The export state holds just the typed line afterwards, not one entry per text group.
    EXPECT_THAT(state->_myTextData.data, ElementsAre("Happy day, Ann"));
    EXPECT_EQ(StoreRuntime::Current().GetString(kLastEditedTextKey), "Happy day, Ann");

    // Empty input is treated differently in the two places: the export state takes it as one empty
    // string, while the store keeps the last text that was not empty.
    Send("EditTextHelper", std::string(host::editor::kEditText), "");
    EXPECT_THAT(state->_myTextData.data, ElementsAre(""));
    EXPECT_EQ(StoreRuntime::Current().GetString(kLastEditedTextKey), "Happy day, Ann");
}

}  // namespace
}  // namespace pulsereel::test
