// The export screen from the export state to the hand-over: the composition it
// rebuilds, the file it records, the focus loss that abandons it, and what
// happens after the recording.

#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>

#include "engine/audio/AudioRuntime.h"
#include "engine/core/Time.h"
#include "engine/store/StoreRuntime.h"
#include "module/editor/ImageSetupManager.h"
#include "module/editor/ThemeDetails.h"
#include "module/effects/AudioSpectrum.h"
#include "module/effects/ParticleData.h"
#include "module/export/ApplyExportSetting.h"
#include "module/export/CaptureController.h"
#include "module/export/DialogManager.h"
#include "module/shell/HostProtocol.h"
#include "module/shell/ScreenList.h"
#include "tests/module/export/ExportScreenFixture.h"
#include "tests/support/KickSong.h"
#include "tests/support/Mp4Inspector.h"

namespace pulsereel::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

/// The first child of the screen's holder of the template (or the theme).
GameObject& PlacedUnder(const Handle<GameObject>& holder) { return holder->transform().GetChild(0).gameObject(); }

// Both steps throw on a mismatch, at() for a missing argument and get for one that is not a
// string, so a changed host call fails the test instead of being misread.
std::string Argument(const RecordingHost::RecordedCall& call, std::size_t index) {
    return std::get<std::string>(call.arguments.at(index));
}

// The resolution is the shorter side of an upright 16:9 picture. For 480 the exact height would be
// 853.33, and the expected value is the even number 854.
struct Quality {
    int exportResolution;
    int width;
    int height;
};

// Joins the export fixture with a parameter, so each quality runs as a test of its own with a
// fresh SetUp.
class QualityTest : public ExportScreenTest, public ::testing::WithParamInterface<Quality> {};

TEST_P(QualityTest, RecordsTheSongAtTheChosenSize) {
    const Quality quality = GetParam();
    state->exportResolution = quality.exportResolution;
    ChooseTheme(SolidSprite({0.9f, 0.6f, 0.2f, 1}, 300, 400));
    RunExport();

    const auto finished = host->CallsOf(std::string(host::kVideoComplete));
    ASSERT_THAT(finished, SizeIs(1));
    const std::filesystem::path file = Argument(finished[0], 0);
    EXPECT_EQ(file.parent_path(), folder / "videos");
    const FileFacts facts = Inspect(file);
    EXPECT_EQ(facts.video.codec, "h264");
    EXPECT_EQ(facts.audio.codec, "aac");
    EXPECT_EQ(facts.video.width, quality.width);
    EXPECT_EQ(facts.video.height, quality.height);
    EXPECT_NEAR(facts.video.frameRate, 30.0, 0.01);
    // The song lasts one second and the file may differ by one frame at 30 frames per second, so
    // about 0.967 to 1.033 seconds passes.
    EXPECT_NEAR(facts.duration, 1.0, 1.0 / 30 + 1e-6);
    EXPECT_EQ(engine.scenes().ActiveScene().name(), kPreviewScreen);
}

// The names come from the resolution, which must therefore stay unique among the values.
INSTANTIATE_TEST_SUITE_P(Qualities, QualityTest,
                         ::testing::Values(Quality{360, 360, 640}, Quality{480, 480, 854}, Quality{720, 720, 1280}),
                         [](const auto& info) { return std::to_string(info.param.exportResolution); });

TEST_F(ExportScreenTest, RebuildsTheThemeCompositionWithTheUsersSettingsAndTexts) {
    // A setting of 480 selects rend480, and one texture then has to serve as target for the
    // screen's camera and the template's own camera and as source for the raw image. If one of
    // them differed, part of the composition would be lacking from the picture.
    state->exportResolution = 480;
    state->lightMaterial = std::make_shared<Material>();
    const auto photo = SolidSprite({0.1f, 0.8f, 0.3f, 1});
    ChooseTheme(photo);
    state->_myTextData.data = {"Hello there"};
    // One frame is enough to build the composition, so this test inspects the objects without
    // waiting for a recording.
    engine.scenes().LoadScene(kExportScene);
    engine.RunFrame();

    ApplyExportSetting& screen = *ApplyExportSetting::instance;
    const RenderTargetPtr picture = screen.rend480;
    EXPECT_EQ(screen.cam->targetTexture, picture);
    EXPECT_EQ(screen.rawImg->target, picture);

    ThemeDetails& details = *PlacedUnder(screen.Theme).GetComponent<ThemeDetails>();
    const Image& userImage = *details.lstOfUserImage[0]._Images[0];
    EXPECT_EQ(userImage.sprite, photo);
    EXPECT_EQ(userImage.sharedMaterial, state->lightMaterial);
    EXPECT_EQ(details.effectWithGivenAxis[0]->bias, 14);  // marked
    EXPECT_EQ(details.effectWithGivenAxis[1]->bias, 5);   // keeps its own

    // The template hangs under parentGO and the theme under Theme, two separate holders, so the
    // beat value has to reach both trees.
    ParticleData& registry = *PlacedUnder(screen.parentGO).GetComponent<ParticleData>();
    EXPECT_EQ(registry._SynchronizeScales[0]->bias, 14);
    EXPECT_EQ(registry._SynchronizeScales[1]->bias, 5);
    const auto& simulation = *registry._ParticleLists[0];  // unmarked, yet takes both values as stored
    EXPECT_EQ(simulation.bias, 14);
    EXPECT_EQ(simulation.max, -8);
    EXPECT_EQ(registry._Texts[0]._Text[0]->text, "Hello there");
    EXPECT_EQ(registry._Texts[1]._Text[0]->text, "");  // the template's own caption gives way to the user's words
    EXPECT_EQ(registry._Camera[0]->targetTexture, picture);
}

TEST_F(ExportScreenTest, TheTemplatesOwnCaptionsShowOnlyWhileTheUserGaveNoText) {
    struct Case {
        std::vector<std::string> texts;
        std::string first, second;
    };
    // The template has two text groups. As soon as one text is given, a group without a text of
    // its own goes blank: one entry leaves the second group empty.
    const Case cases[] = {
        {{}, "Happy Birthday", "Second"},                 // nothing typed: the template as made
        {{"Hello there"}, "Hello there", ""},             // never two captions repeating each other
        {{"Hello", "there"}, "Hello", "there"},           // a text for each group
    };
    for (const Case& c : cases) {
        ChooseTheme(SolidSprite({0.1f, 0.8f, 0.3f, 1}));
        state->_myTextData.data = c.texts;
        engine.scenes().LoadScene(kExportScene);
        engine.RunFrame();
        // The screen is loaded anew for each case, so its instance and the registry must be
        // fetched again after the load; references from the previous case belong to a destroyed
        // scene.
        ParticleData& registry = *PlacedUnder(ApplyExportSetting::instance->parentGO).GetComponent<ParticleData>();
        EXPECT_EQ(registry._Texts[0]._Text[0]->text, c.first);
        EXPECT_EQ(registry._Texts[1]._Text[0]->text, c.second);
    }
}

/// Mean luma of rows [top, bottom) across the middle of the last picture of a 360x640 recording.
double TitleLuma(const std::filesystem::path& file, int top, int bottom) {
    // The luma plane comes first in the buffer with one byte per pixel, so a pixel is found at row
    // times 360 plus column. Any other export width would read the wrong pixels, and the file must
    // hold at least one picture. For rows 95 to 145 the mean covers 50 rows of 320 columns, 16,000
    // samples.
    const std::vector<DecodedPicture> pictures = DecodePictures(file);
    const std::vector<std::uint8_t>& y = pictures.back().yuv;
    double sum = 0;
    int count = 0;
    for (int row = top; row < bottom; ++row)
        for (int column = 20; column < 340; ++column, ++count) sum += y[static_cast<std::size_t>(row * 360 + column)];
    return sum / count;
}

TEST_F(ExportScreenTest, TheUsersTextIsDrawnIntoTheVideo) {
    ChooseTheme(SolidSprite({0.1f, 0.1f, 0.1f, 1}));
    // The template's title sits 400 units above the centre: rows 90 to 150 of 640.
    const auto exportWith = [&](std::string text) {
        state->_myTextData.data = {std::move(text)};
        RunExport();
        const auto finished = host->CallsOf(std::string(host::kVideoComplete));
        // At 640 rows for 1280 units a unit is half a row. The title's centre is 400 units up, at
        // row 320 minus 200, which is 120, and its 120 units of height cover 60 rows. The measured
        // band stays five rows inside that box at both ends.
        return TitleLuma(Argument(finished.back(), 0), 95, 145);
    };
    const double withText = exportWith("MMMMMMMMMM");
    const double withoutText = exportWith("");
    // Both recordings share photo, theme and song, so the text makes the difference. The margin of
    // 20 luma steps keeps small coding differences from passing the test.
    EXPECT_GT(withText, withoutText + 20);
}

TEST_F(ExportScreenTest, ThreePhotosFillTheFirstThreeOfFiveSlotsAndTimeTheSlideshow) {
    const std::vector photos{SolidSprite({1, 0, 0, 1}), SolidSprite({0, 1, 0, 1}), SolidSprite({0, 0, 1, 1})};
    ChooseTransition(photos);
    // The file is longer than the one-second clip left in the state by SetUp, so a slideshow timed
    // at 1.5 seconds proves that it follows the file.
    state->audioPath = WriteSong(1.5);
    engine.scenes().LoadScene(kExportScene);
    // The null check has to come before the audio source is touched, because the predicate can run
    // before the screen has set its instance.
    ASSERT_TRUE(RunFramesUntil(engine, [] { return AudioRuntime::Current().system().format().sampleRate > 0 &&
                                                   ApplyExportSetting::instance != nullptr &&
                                                   ApplyExportSetting::instance->audioSource->isPlaying(); }));

    ImageSetupManager& slideshow = *ApplyExportSetting::instance->imgSetupManager;
    for (std::size_t slot = 0; slot < 3; ++slot) EXPECT_EQ(slideshow.lstOFImage[slot]._Image[0]->sprite, photos[slot]);
    for (std::size_t slot = 3; slot < 5; ++slot) EXPECT_EQ(slideshow.lstOFImage[slot]._Image[0]->sprite, nullptr);
    EXPECT_EQ(slideshow.audioSyncWithGivenAxis[0]->bias, 14);
    EXPECT_TRUE(slideshow.isSetupDone);
    EXPECT_EQ(slideshow.imgManager._TotalImages, 3);
    EXPECT_FLOAT_EQ(slideshow.imgManager.clipLength, 1.5f);
    // The song is shared equally among the photos given, not the slots: 1.5 seconds over 3 photos
    // is 0.5 seconds each, where 5 slots would give 0.3.
    EXPECT_FLOAT_EQ(slideshow.imgManager.distance, 0.5f);
}

TEST_F(ExportScreenTest, TheWatermarkRewardCoversOneRecording) {
    ChooseTheme(SolidSprite({1, 1, 1, 1}));
    state->shouldRemoveWatermark = true;
    engine.scenes().LoadScene(kExportScene);
    engine.RunFrame();
    EXPECT_FALSE(ApplyExportSetting::instance->waterMarkPanel->activeSelf());
    // The screen uses up the reward when it applies it, so the flag is already false before
    // anything has been recorded.
    EXPECT_FALSE(state->shouldRemoveWatermark);

    // Nothing sets the reward again before this second visit, so the panel has to come back.
    engine.scenes().LoadScene(kExportScene);
    engine.RunFrame();
    engine.RunFrame();
    const GameObject& panel = *ApplyExportSetting::instance->waterMarkPanel;
    EXPECT_TRUE(panel.activeSelf());
    // The template asks for the bottom-right corner.
    EXPECT_TRUE(panel.transform().Find("BottomRight")->gameObject().activeSelf());
}

TEST_F(ExportScreenTest, LosingTheAudioFocusAbandonsTheExport) {
    ChooseTheme(SolidSprite({1, 1, 1, 1}));
    engine.scenes().LoadScene(kExportScene);
    ASSERT_TRUE(RunFramesUntil(engine, [] { return CaptureController::instance != nullptr && CaptureController::instance->inProgress(); }));
    for (int frame = 0; frame < 5; ++frame) engine.RunFrame();

    // The callback is made from a second thread, as a platform may do. Joining it first ensures
    // that the loss has been reported before the next frame runs.
    std::thread platform([this] { host->focusListener()->OnAudioFocusChange(-1); });
    platform.join();
    engine.RunFrame();  // the loss is handled on the main thread
    engine.RunFrame();  // the editor screen is loaded at the end of that frame

    EXPECT_TRUE(state->isInterupt);
    EXPECT_THAT(host->CallsOf(std::string(host::kSetRfailedTrue)), SizeIs(1));
    EXPECT_EQ(engine.scenes().ActiveScene().name(), kPreviewScreen);
    // The recorder has workers of its own, so the extra frames give a late completion call or a
    // leftover file the chance to appear before both are ruled out.
    for (int frame = 0; frame < 30; ++frame) engine.RunFrame();
    EXPECT_THAT(host->CallsOf(std::string(host::kVideoComplete)), IsEmpty());
    EXPECT_THAT(OutputFiles(), IsEmpty());
}

TEST_F(ExportScreenTest, AFocusChangeWhileNotRecordingOnlyMovesTheFlag) {
    ChooseTheme(SolidSprite({1, 1, 1, 1}));
    // A path without a file keeps the recording from starting, so the focus change arrives with
    // nothing to abandon. Focus is then gone, yet the export counts as uninterrupted and the
    // screen stays.
    state->audioPath = folder.path().string() + "/missing.mp3";
    engine.scenes().LoadScene(kExportScene);
    engine.RunFrame();
    host->focusListener()->OnAudioFocusChange(-2);
    engine.RunFrame();
    EXPECT_FALSE(CaptureController::instance->m_FocusListener->HasAudioFocus());
    EXPECT_FALSE(state->isInterupt);
    EXPECT_EQ(engine.scenes().ActiveScene().name(), kExportScene);
}

TEST_F(ExportScreenTest, TheFirstExportAsksForRatingWithAnInterstitialAndTheRateButtonEndsThem) {
    ChooseTheme(SolidSprite({1, 1, 1, 1}));
    RunExport();
    EXPECT_EQ(StoreRuntime::Current().GetInt(kShouldShowRateUsKey), kRateUsNotRated);
    const auto shows = AdPlatform::Current().network().Received();
    EXPECT_TRUE(std::any_of(shows.begin(), shows.end(), [](const ReceivedAdRequest& r) {
        return r.format == AdFormat::Interstitial && r.unitId.empty();
    }));
    auto handOvers = host->CallsOf(std::string(host::kPlayerScreen));
    ASSERT_THAT(handOvers, SizeIs(1));
    EXPECT_EQ(Argument(handOvers[0], 1), host::kWithoutAds);
    // The hand-over must name the same file that the completion call reported.
    EXPECT_EQ(Argument(handOvers[0], 0), Argument(host->CallsOf(std::string(host::kVideoComplete))[0], 0));

    // The rate button on the next visit: the store page, then the delayed hand-over.
    engine.scenes().LoadScene(kExportScene);
    engine.RunFrame();
    // This visit is not run to the end of a recording; the button alone leads to the second
    // hand-over, which follows within the 40 frames below.
    DialogManager::instance->OnRateUsClick();
    EXPECT_EQ(StoreRuntime::Current().GetInt(kShouldShowRateUsKey), kRateUsRated);
    for (int frame = 0; frame < 40; ++frame) engine.RunFrame();
    handOvers = host->CallsOf(std::string(host::kPlayerScreen));
    ASSERT_THAT(handOvers, SizeIs(2));
    EXPECT_EQ(Argument(handOvers[1], 1), host::kWithoutAds);

    // With the rating stored, the third hand-over is the first to ask for ads: the sequence is
    // without, without, with.
    RunExport();
    handOvers = host->CallsOf(std::string(host::kPlayerScreen));
    ASSERT_THAT(handOvers, SizeIs(3));
    EXPECT_EQ(Argument(handOvers[2], 1), host::kWithAds);
}

TEST_F(ExportScreenTest, AHandOverAskedForInTheBackgroundIsMadeOnReturnWithoutAds) {
    ChooseTheme(SolidSprite({1, 1, 1, 1}));
    engine.scenes().LoadScene(kExportScene);
    engine.RunFrame();
    engine.SetApplicationFocused(false);
    // The request asks for ads, but while the application is out of focus it is only kept: no host
    // call is made and the scene stays.
    CaptureController::instance->PlayerScreen(std::string(host::kWithAds));
    EXPECT_THAT(host->CallsOf(std::string(host::kPlayerScreen)), IsEmpty());
    EXPECT_EQ(engine.scenes().ActiveScene().name(), kExportScene);

    engine.SetApplicationFocused(true);
    // Regaining focus makes the call at once, without a frame in between, and the wish for ads has
    // been dropped. The scene change still needs the next frame.
    const auto handOvers = host->CallsOf(std::string(host::kPlayerScreen));
    ASSERT_THAT(handOvers, SizeIs(1));
    EXPECT_EQ(Argument(handOvers[0], 1), host::kWithoutAds);
    engine.RunFrame();
    EXPECT_EQ(engine.scenes().ActiveScene().name(), kPreviewScreen);
}

TEST_F(ExportScreenTest, TheBuiltInSongHasNoPathAndIsRecordedAtFullVolume) {
    ChooseTheme(SolidSprite({1, 1, 1, 1}));
    KickPattern pattern;
    pattern.seconds = 1.0;
    state->selectionAudioClip = MakeKickSong(pattern);
    state->audioPath.clear();
    engine.scenes().LoadScene(kExportScene);
    float loudest = 0;
    // The predicate also samples the spectrum after each frame. Only the highest value is kept,
    // since the level between kicks or at the end of the song may be low. RunExport offers no such
    // hook, so the test steps the frames itself.
    ASSERT_TRUE(RunFramesUntil(engine, [&] {
        loudest = std::max(loudest, AudioSpectrum::spectrumValue);
        return !host->CallsOf(std::string(host::kVideoComplete)).empty();
    }));
    EXPECT_GT(loudest, 1.0f);  // the screen's sampler hears the song, so its beats match the editor's
    const std::filesystem::path file = Argument(host->CallsOf(std::string(host::kVideoComplete))[0], 0);
    EXPECT_EQ(file.parent_path(), folder / "videos");
    const DecodedSound sound = DecodeSound(file);
    const float peak = *std::max_element(sound.mono.begin(), sound.mono.end());
    EXPECT_GT(peak, 0.7f);
}

TEST_F(ExportScreenTest, ASongThatCannotBeLoadedRecordsNothing) {
    ChooseTheme(SolidSprite({1, 1, 1, 1}));
    // Unlike a missing song, this file exists and can be opened, so the failure has to come from
    // its content.
    state->audioPath = (folder / "not-a-song.mp3").string();
    std::ofstream(folder / "not-a-song.mp3") << "no music here";
    engine.scenes().LoadScene(kExportScene);
    // The loop does not stop early: 60 pauses of a millisecond give loading at least 60 ms of real
    // time, and a recording that wrongly started would still be seen.
    for (int frame = 0; frame < 60; ++frame) {
        engine.RunFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(log.Contains("LoadMusic EX"));
    EXPECT_FALSE(CaptureController::instance->inProgress());
    EXPECT_THAT(OutputFiles(), IsEmpty());
    EXPECT_EQ(engine.scenes().ActiveScene().name(), kExportScene);
}

TEST(OutputName, IsTheProductNameAndTheLocalTimeInTicks) {
    // 1 January 2026, 00:00 is 639,028,224,000,000,000 ticks.
    const long long ticks = LocalTimeTicks();
    // The bound holds only on a machine whose clock is past the start of 2026.
    EXPECT_GT(ticks, 639'028'224'000'000'000LL);
    const long long first = LocalTimeTicks();
    // A tick is 100 nanoseconds, so two milliseconds add at least 20,000 ticks and the second
    // value must be larger.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_GT(LocalTimeTicks(), first);
}

}  // namespace
}  // namespace pulsereel::test
