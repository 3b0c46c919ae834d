// The editor screen driven as a person does: taps on controls where the layout
// puts them, the back key, focus changes and host messages, then what the
// screen shows and what the module did.

#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/data/ObjectFile.h"
#include "engine/data/ObjectTemplate.h"
#include "engine/store/StoreRuntime.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/PointerInput.h"
#include "module/editor/AudioHelperMain.h"
#include "module/editor/ImageSetupManager.h"
#include "module/editor/LayerManagement.h"
#include "module/editor/Projector.h"
#include "module/editor/SettingController.h"
#include "module/editor/ThemeDetails.h"
#include "module/effects/AudioSpectrum.h"
#include "module/effects/ParticleData.h"
#include "module/effects/ParticleEffects.h"
#include "module/effects/TransformEffects.h"
#include "module/shell/HostProtocol.h"
#include "module/shell/PlayerPrefsHelper.h"
#include "module/shell/ScreenList.h"
#include "tests/module/editor/EditorScreenFixture.h"
#include "tests/support/KickSong.h"
#include "tests/support/ScreenProbe.h"

namespace pulsereel::test {
namespace {

constexpr const char* kEdit = "EditorCanvas/EditPanel";
constexpr const char* kPreview = "EditorCanvas/PreviewPanel";

// A template with a marked and an unmarked scale effect, a marked simulation and a marked noise effect.
constexpr const char* kTemplate = R"({"objects": [
  {"id": 1, "name": "Template", "layer": 8, "components": [
     {"type": "ParticleData", "id": 11, "fields": {"_SynchronizeScales": [12, 13], "_ParticleLists": [22],
      "_ParticleNoiseList": [23]}},
     {"type": "AudioSyncWithGivenAxis", "id": 12, "fields": {"bias": 3, "_IsAffectedToUserSetting": true}},
     {"type": "AudioSyncWithGivenAxis", "id": 13, "fields": {"bias": 5}}]},
  {"id": 2, "name": "Sparks", "parent": 1, "layer": 8, "components": [
     {"type": "ParticleSystem", "id": 21},
     {"type": "AudioSyncWithParticleSimulation", "id": 22, "fields": {"bias": 2, "max": 3, "_IsAffectedToUserSetting": true}},
     {"type": "AudioSyncWithParticleNoice", "id": 23, "fields": {"bias": 2, "max": 0.5, "_IsAffectedToUserSetting": true}}]}]})";
// The numbers in a prefab's fields are component ids: effectWithGivenAxis [12] refers to the
// component with id 12 below it. Its start bias of 3 differs from the values the tests set, so a
// slider that fails to reach the theme shows up.
constexpr const char* kTheme = R"({"objects": [{"id": 1, "name": "Theme", "components": [
     {"type": "ThemeDetails", "id": 11, "fields": {"effectWithGivenAxis": [12]}},
     {"type": "AudioSyncWithGivenAxis", "id": 12, "fields": {"bias": 3, "_IsAffectedToUserSetting": true}}]}]})";
// Starts at bias 4, unlike the theme's 3, so the two can be told apart before a slider has moved
// them.
constexpr const char* kTransition = R"({"objects": [{"id": 1, "name": "Transition", "components": [
     {"type": "ImageSetupManager", "id": 11, "fields": {"audioSyncWithGivenAxis": [12]}},
     {"type": "AudioSyncWithGivenAxis", "id": 12, "fields": {"bias": 4, "_IsAffectedToUserSetting": true}}]}]})";

// Parses the prefab text anew for each call and instantiates it under the parent's transform, with
// a default position and no rotation. The returned handle is what the editor's selected fields
// take.
Handle<GameObject> Place(const char* prefab, const Handle<GameObject>& parent) {
    ObjectTemplate original(nlohmann::json::parse(prefab), "test");
    return Instantiate(original, {}, Quaternion::Identity(), &parent->transform());
}

// Short cuts into the running editor. They dereference the controller and song player instances,
// so a test has to call OpenEditor before it uses them.
class EditorFlowTest : public EditorScreenTest {
protected:
    SettingController& editor() { return *SettingController::instance; }
    AudioSource& song() { return *AudioHelperMain::instance->audioSourceAndroid; }

    /// The composition the sliders act on: the test template, theme and transition shown.
    void ShowComposition() {
        // Sets the three selected handles directly instead of tapping through the lists. Whatever
        // the editor showed before is no longer what its sliders look up, so the biases read back
        // come from these small prefabs alone.
        SettingController& c = editor();
        c.selectedParticleTemplate = Place(kTemplate, c.particleSystem);
        c.selectedPrefabTheme = Place(kTheme, c.themes);
        c.selectedTranscation = Place(kTransition, c.transactions);
    }
    // Reads through the selected handle at the time of the call, so it follows whichever template
    // is selected then and needs one to be shown.
    ParticleData& registry() { return *editor().selectedParticleTemplate->GetComponent<ParticleData>(); }
    // Needs a shown theme: after a test has destroyed the theme this must not be called again.
    float ThemeBias() { return editor().selectedPrefabTheme->GetComponent<ThemeDetails>()->effectWithGivenAxis[0]->bias; }
    float TransitionBias() {
        return editor().selectedTranscation->GetComponent<ImageSetupManager>()->audioSyncWithGivenAxis[0]->bias;
    }
    // Runs one frame after queueing the message, so the module has handled it when the call
    // returns.
    void Message(const std::string& operation, const std::string& argument = "") {
        engine.hostMessages().Send("SettingController", operation, argument);
        engine.RunFrame();
    }
    std::string Path(const std::string& below) { return std::string(kEdit) + "/" + below; }
};

// Without a host the editor moves to the edit layer by itself. The checks right after opening
// catch the slide under way; those after 0.6 s see its end, with the preview layer switched off.
TEST_F(EditorFlowTest, OffTheHostTheEditLayerSlidesInAndTheSongPlays) {
    OpenEditor(false);
    EXPECT_TRUE(editor().previewPanel->activeSelf()) << "both layers are up while sliding";
    Run(0.6);
    Keep("edit_layer_720");
    EXPECT_TRUE(ScreenProbe::OnScreen(kEdit));
    EXPECT_FALSE(editor().previewPanel->activeSelf());
    EXPECT_TRUE(song().isPlaying());
    // The 720 here and in the stored width below is the default test screen's width, as no size
    // was stored before this launch.
    EXPECT_EQ(state->exportResolution, 720);
    EXPECT_FLOAT_EQ(state->beatValue, SettingController::kBeatStart);
    EXPECT_FLOAT_EQ(state->simulationValue, SettingController::kSimulationStart);
    EXPECT_EQ(PlayerPrefsHelper::instance->GetWidth(), 720) << "the first launch's size is kept";
    EXPECT_EQ(StoreRuntime::Current().GetString("IsLibLoaded"), "1");
}

// Checks the columns on a tall screen. Their distance from the middle is fixed in canvas units, so
// it is multiplied by the canvas scale to get pixels: at a scale of 1.5, 277.35 units would be 416
// pixels, which puts the left column at 124 and the right one at 956.
TEST_F(EditorFlowTest, TheSliderColumnsStandWhereTheScreensShapePutsThem) {
    // The size is set before the screen opens, so that the layout is worked out for it from the
    // first frame.
    engine.screen().width = 1080;
    engine.screen().height = 2340;
    OpenEditor(false);
    Run(0.6);
    // Middle of the control's left and right edge, in screen pixels.
    const auto centreX = [](const char* path) {
        const PixelRect r = ScreenProbe::ScreenRectOf(path);
        return 0.5f * static_cast<float>(r.x0 + r.x1);
    };
    const float scale = Handle<GameObject>(editor().EditPanel)->GetComponentInParent<Canvas>()->transform().localScale.x;
    // 540 is half the screen width of 1080. The tolerance of 2 pixels leaves room for edges that
    // fall on whole pixels.
    EXPECT_NEAR(centreX("EditorCanvas/EditPanel/BeatSlider"), 540 - 277.35f * scale, 2.0f);
    EXPECT_NEAR(centreX("EditorCanvas/EditPanel/SpeedReset"), 540 + 277.35f * scale, 2.0f);
    EXPECT_NEAR(centreX("EditorCanvas/EditPanel/FavouriteButton"), 540 - 277.35f * scale, 2.0f);
    const PixelRect favourite = ScreenProbe::ScreenRectOf("EditorCanvas/EditPanel/FavouriteButton");
    const PixelRect layer = ScreenProbe::ScreenRectOf("EditorCanvas/EditPanel/LayerButton");
    EXPECT_EQ(layer.y0, favourite.y0) << "the layer button stands level with the favourite button";
    Keep("edit_layer_1080x2340");
}

// Opens the editor three times, once per answer of the host. The lower-case "true" alone leads to
// a reset call; "True" and "false" lead to none, so the comparison is exact and case matters.
TEST_F(EditorFlowTest, WithAHostTheEditorConnectsAndResetsOnlyAnExactTrueFailureFlag) {
    for (const char* flag : {"true", "True", "false"}) {
        // The answer has to be in place before the editor opens, because the flag is asked for
        // during the start.
        host->Answer(std::string(host::kGetRfailed), std::string(flag));
        OpenEditor(true);
        EXPECT_EQ(host->CallsOf(host::kSetRfailedFalse).size(), std::string(flag) == "true" ? 1u : 0u) << flag;
        EXPECT_EQ(host->CallsOf(host::kSetContext).size(), 2u) << flag << ": the controller's and the category browser's";
        EXPECT_TRUE(log.Contains("Transition : ")) << flag;
        EXPECT_TRUE(ScreenProbe::OnScreen(kPreview)) << "a host slides to the edit layer itself";
        HostBridge::Detach();
        hostAttached = false;
        // A fresh recorder starts its call lists empty, so the counts above hold for one round
        // instead of adding up. It knows nothing of the answers given in SetUp, so the instance
        // answer is given again here; the flag's answer follows at the top of the next round.
        host = std::make_shared<RecordingHost>();
        host->Answer(std::string(host::kInstance), HostObject{std::string(host::kPluginClass), 7});
    }
}

// Moves the beat slider once to a negative and once to a positive value and reads the thresholds
// back. For -12 the export state, the marked template effect, the theme and the transition end at
// 12, while the unmarked effect stays at its configured 5.
TEST_F(EditorFlowTest, TheBeatSliderRetunesMarkedEffectsEverywhereWithItsAbsoluteValue) {
    OpenEditor(false);
    ShowComposition();
    Slider& beat = *editor().sliderBeat;
    // Widens the range downwards first, so that -12 lies within the slider's limits.
    beat.minValue = -40;
    beat.SetValue(-12);
    EXPECT_FLOAT_EQ(state->beatValue, 12);
    EXPECT_FLOAT_EQ(registry()._SynchronizeScales[0]->bias, 12);
    EXPECT_FLOAT_EQ(registry()._SynchronizeScales[1]->bias, 5) << "unmarked effects keep their threshold";
    EXPECT_FLOAT_EQ(ThemeBias(), 12);
    EXPECT_FLOAT_EQ(TransitionBias(), 12);

    // Removes the theme at once, with no frame in between, so the next slider move meets a
    // composition that lacks it. ThemeBias is not read from here on.
    DestroyImmediate(editor().selectedPrefabTheme);
    beat.SetValue(20);
    EXPECT_FLOAT_EQ(registry()._SynchronizeScales[0]->bias, 20) << "no theme shown: the template still follows";
    EXPECT_FLOAT_EQ(TransitionBias(), 20) << "and so does the transition";
}

// Both sliders write the noise effect's bias, and the later move wins: beat 20 gives 20,
// simulation -3 gives 3, beat 21 gives 21. The last step shows that the simulation slider has not
// taken the effect over for good.
TEST_F(EditorFlowTest, NoiseEffectsFollowWhicheverSliderMovedLast) {
    OpenEditor(false);
    ShowComposition();
    Slider& simulation = *editor().sliderSimulation;
    // Makes room for the negative value below; the slider would otherwise have to accept -3
    // outside its range.
    simulation.minValue = -20;
    editor().sliderBeat->SetValue(20);
    EXPECT_FLOAT_EQ(registry()._ParticleNoiseList[0]->bias, 20);
    simulation.SetValue(-3);
    EXPECT_FLOAT_EQ(state->simulationValue, -3) << "the sign is kept in the export state";
    // The effects get the size of the value without its sign: -3 in the export state becomes 3
    // here, in the noise bias and in the three parts of the noise strength.
    EXPECT_FLOAT_EQ(registry()._ParticleLists[0]->max, 3);
    EXPECT_FLOAT_EQ(registry()._ParticleNoiseList[0]->bias, 3);
    EXPECT_EQ(registry()._ParticleNoiseList[0]->_beatNoice, (Vector3{3, 3, 3}));
    EXPECT_FLOAT_EQ(registry()._ParticleNoiseList[0]->max, 0.5f) << "the single strength stays as configured";
    editor().sliderBeat->SetValue(21);
    EXPECT_FLOAT_EQ(registry()._ParticleNoiseList[0]->bias, 21);
}

// Moves both sliders away from their start, to 30 and 2, so the return to 14 and 8 can only come
// from the buttons. The effects are read as well as the sliders, since a reset that moved just the
// handles would leave the picture out of step.
TEST_F(EditorFlowTest, ResetButtonsBringTheSlidersAndTheEffectsBackToTheirStart) {
    OpenEditor(false);
    // Lets the edit layer finish its slide, so that the taps below find the buttons at their
    // resting place.
    Run(0.6);
    ShowComposition();
    editor().sliderBeat->SetValue(30);
    editor().sliderSimulation->SetValue(2);
    ASSERT_TRUE(ScreenProbe::Tap(Path("BeatReset")));
    ASSERT_TRUE(ScreenProbe::Tap(Path("SpeedReset")));
    EXPECT_FLOAT_EQ(editor().sliderBeat->value(), 14);
    EXPECT_FLOAT_EQ(registry()._SynchronizeScales[0]->bias, 14);
    EXPECT_FLOAT_EQ(state->beatValue, 14);
    EXPECT_FLOAT_EQ(editor().sliderSimulation->value(), 8);
    EXPECT_FLOAT_EQ(registry()._ParticleLists[0]->max, 8);
}

// Follows one automatic setting from tap to result and back. The song is exchanged before the tap,
// so the analysis has the kicks to work on; afterwards the reading is shared state in
// AudioSpectrum, which the reset has to clear together with the slider.
TEST_F(EditorFlowTest, AutoWorksOutTheSongsSettingAndResetGoesBackToThePlainReading) {
    KickPattern kicks;
    kicks.seconds = 6.0;
    OpenEditor(false);
    Run(0.6);
    song().clip = MakeKickSong(kicks);
    // The source is started again after the clip is exchanged, so the new song is the one playing
    // when Auto is tapped.
    song().Play();
    ShowComposition();
    ASSERT_TRUE(ScreenProbe::Tap(Path("BeatSlider/Auto")));
    // The analysis runs on a worker below the frames' priority: however long it takes.
    ASSERT_TRUE(RunFramesUntil(engine, [&] { return editor().sliderBeat->value() != SettingController::kBeatStart; }, 60));
    EXPECT_TRUE(AudioSpectrum::reading.onset) << "a kick song is read by its onsets";
    EXPECT_FLOAT_EQ(registry()._SynchronizeScales[0]->bias, editor().sliderBeat->value()) << "the effects follow the slider";
    // The reset does two things that the checks separate: it turns the onset reading off and
    // returns the slider to its start.
    ASSERT_TRUE(ScreenProbe::Tap(Path("BeatReset")));
    EXPECT_FALSE(AudioSpectrum::reading.onset);
    EXPECT_FLOAT_EQ(editor().sliderBeat->value(), SettingController::kBeatStart);
}

// Uses a song of one second: after 0.6 s it still plays, and after another 1.0 s, at 1.6 s in all,
// it is over. The preview then stands still through a time scale of 0 until the replay control
// brings it back to 1.
TEST_F(EditorFlowTest, WhenTheSongEndsThePreviewFreezesAndReplayRestartsIt) {
    KickPattern shortSong;
    shortSong.seconds = 1.0;
    OpenEditor(false);
    song().clip = MakeKickSong(shortSong);
    song().Play();
    Run(0.6);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
    EXPECT_FALSE(ScreenProbe::OnScreen(Path("Preview/Replay")));
    // Kept from before the end, while the replay control is still hidden, as the picture to
    // compare with later.
    const PixelBuffer playing = ScreenProbe::Screen();
    const double before = Time::GameTime();
    Run(1.0);
    EXPECT_FALSE(song().isPlaying());
    // The editor's own flag stays true although the source has stopped. That is how the end of a
    // song differs from a pause.
    EXPECT_TRUE(editor().isPlaying);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0);
    const double frozen = Time::GameTime();
    // These frames still run, but with a time scale of 0 they add nothing to the game time.
    Run(0.5);
    EXPECT_DOUBLE_EQ(Time::GameTime(), frozen) << "nothing moves while the song is stopped";
    EXPECT_GT(frozen, before);
    Keep("edit_layer_song_ended");
    const PixelRect replay = ScreenProbe::ScreenRectOf(Path("Preview/Replay"));
    ASSERT_FALSE(replay.empty());
    // Compares the replay control's rectangle alone, so the rest of the screen has no part in the
    // result.
    EXPECT_GT(ScreenProbe::Difference(playing, replay), 0.02f) << "the replay control is drawn over the preview";

    ASSERT_TRUE(ScreenProbe::Tap(Path("Preview/Replay")));
    // One frame passes before the checks, so the editor can react to the restarted song.
    engine.RunFrame();
    EXPECT_TRUE(song().isPlaying());
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
    EXPECT_FALSE(ScreenProbe::OnScreen(Path("Preview/Replay")));
}

// Walks through the panel twice: once cancelled, once with a choice. In between, the back key has
// to end the interruption, because cancelling closes the panel but leaves the song stopped and
// isInteruppt set.
TEST_F(EditorFlowTest, TheQualityPanelChoosesAQualityAndLeavesForTheExportScreen) {
    OpenEditor(false);
    Run(0.6);
    ASSERT_TRUE(ScreenProbe::Tap(Path("TopBar/ExportButton")));
    Run(0.4);
    Keep("quality_panel_720");
    EXPECT_TRUE(editor().isInteruppt);
    EXPECT_FALSE(song().isPlaying());
    ASSERT_TRUE(ScreenProbe::OnScreen("EditorCanvas/VideoQuality/Res720"));

    // Sent as a host message, since the panel has no such button to tap. A value that is no option
    // changes neither the resolution nor the scene.
    Message("OnSelectQuality", "540");
    EXPECT_EQ(state->exportResolution, 720) << "540 is no option";
    EXPECT_EQ(engine.scenes().ActiveScene().name(), kPreviewScreen);

    ASSERT_TRUE(ScreenProbe::Tap("EditorCanvas/VideoQuality/CancelButton"));
    Run(0.4);
    EXPECT_FALSE(ScreenProbe::OnScreen("EditorCanvas/VideoQuality/Res720"));
    EXPECT_TRUE(editor().isInteruppt) << "cancel leaves the monitor suspended";
    EXPECT_FALSE(song().isPlaying());

    // With the panel already closed, the key resumes the song instead of leaving the edit layer,
    // so the export button can be tapped again below.
    PointerInput::Current().PressBack();
    engine.RunFrame();
    EXPECT_FALSE(editor().isInteruppt) << "the back key ends the interruption";
    EXPECT_TRUE(song().isPlaying());

    ASSERT_TRUE(ScreenProbe::Tap(Path("TopBar/ExportButton")));
    Run(0.4);
    ASSERT_TRUE(ScreenProbe::Tap("EditorCanvas/VideoQuality/Res360"));
    // The resolution is stored by the tap itself, while the scene change shows after one more
    // frame.
    EXPECT_EQ(state->exportResolution, 360);
    engine.RunFrame();
    EXPECT_EQ(engine.scenes().ActiveScene().name(), kExportScene);
}

// With a host the editor opens on the preview layer, so the edit layer is entered by a tap first.
// The first back key then returns to the preview, and the second one calls the host's home and
// puts up both loading panels.
TEST_F(EditorFlowTest, BackKeySlidesToThePreviewThenHandsOverToTheHostsHome) {
    OpenEditor(true);
    ASSERT_TRUE(ScreenProbe::Tap("EditorCanvas/PreviewPanel/BottomBar/EditButton"));
    Run(0.6);
    ASSERT_TRUE(ScreenProbe::OnScreen(kEdit));
    PointerInput::Current().PressBack();
    Run(0.6);
    EXPECT_TRUE(ScreenProbe::OnScreen(kPreview));
    EXPECT_TRUE(host->CallsOf(host::kCallHome).empty());
    PointerInput::Current().PressBack();
    engine.RunFrame();
    // Runs the work waiting for the host's UI thread, so the home call is recorded before it is
    // counted.
    host->RunUiThread();
    EXPECT_EQ(host->CallsOf(host::kCallHome).size(), 1u);
    EXPECT_TRUE(editor()._PreviewLoadingPanel->activeSelf());
    EXPECT_TRUE(editor()._PreviewLoadingPanel1->activeSelf());
    // Leaving also puts audioClip1 back into the player, whatever was playing before.
    EXPECT_EQ(song().clip, AudioHelperMain::instance->audioClip1);
    engine.SetApplicationFocused(false);  // the host's home screen comes to the front
    engine.RunFrame();
    EXPECT_TRUE(song().mute);
}

// Tries the text button with an empty list and then with one entry. The empty list brings up the
// warning and no host call; "Anna" sends one call for text input, and the label then reads 1.
TEST_F(EditorFlowTest, TextButtonWithNoTextsWarnsAndCallsNoHost) {
    OpenEditor(true);
    editor().GoToEditScreen();
    Run(0.6);
    state->_myTextData.data.clear();  // a template without texts
    ASSERT_TRUE(ScreenProbe::Tap(Path("BottomPanel/TextButton")));
    Run(0.4);
    // Without this step a wrongly queued call would stay unseen, and the check for no calls would
    // prove nothing.
    host->RunUiThread();
    EXPECT_TRUE(host->CallsOf(host::kEditInput).empty());
    EXPECT_TRUE(ScreenProbe::OnScreen(Path("NoTextPanel/Card")));
    ASSERT_TRUE(ScreenProbe::Tap(Path("NoTextPanel/Card/BackButton")));
    EXPECT_FALSE(ScreenProbe::OnScreen(Path("NoTextPanel/Card")));

    state->_myTextData.data = {"Anna"};
    ASSERT_TRUE(ScreenProbe::Tap(Path("BottomPanel/TextButton")));
    host->RunUiThread();
    EXPECT_EQ(host->CallsOf(host::kEditInput).size(), 1u);
    EXPECT_EQ(editor().px112Text->text, "1");
}

// Goes through the gallery and back. Opening it mutes the song but does not stop it, so regaining
// the focus has to bring back the sound with the playback still running.
TEST_F(EditorFlowTest, TheSongIsSilentExactlyWhileTheAppIsInTheBackground) {
    OpenEditor(true);
    editor().GoToEditScreen();
    Run(0.6);
    ASSERT_TRUE(ScreenProbe::Tap(Path("BottomPanel/PhotosButton")));
    // The gallery call is queued for the host's UI thread and has to run before it can be counted.
    host->RunUiThread();
    EXPECT_EQ(host->CallsOf(host::kCallGallery).size(), 1u);
    engine.SetApplicationFocused(false);
    engine.RunFrame();
    EXPECT_TRUE(song().mute);
    engine.SetApplicationFocused(true);
    engine.RunFrame();
    EXPECT_FALSE(song().mute) << "regaining focus unmutes even after the gallery muted it";
    EXPECT_TRUE(song().isPlaying()) << "the gallery keeps the preview running";
}

// Opens the theme sheet and closes it by its button, then opens the transition sheet and closes it
// by the back key. Both ways have to bring the bottom menu back, or the next sheet could not be
// reached.
TEST_F(EditorFlowTest, TheListSheetsTakeThePlaceOfTheMenuAndGiveItBack) {
    OpenEditor(false);
    Run(0.6);
    ASSERT_TRUE(ScreenProbe::Tap(Path("BottomPanel/ThemesButton")));
    EXPECT_TRUE(ScreenProbe::OnScreen(Path("ThemePanel")));
    EXPECT_FALSE(ScreenProbe::OnScreen(Path("BottomPanel")));
    engine.RunFrame();
    Keep("theme_panel_720");
    ASSERT_TRUE(ScreenProbe::Tap(Path("ThemePanel/Close")));
    ASSERT_TRUE(ScreenProbe::Tap(Path("BottomPanel/TransitionsButton")));
    // This sheet is shown and hidden by its scale, 1 for open and 0 for closed, so the scale is
    // what is read here instead of its active state.
    EXPECT_FLOAT_EQ(editor().transactionPanel->transform().localScale.x, 1);
    Run(0.1);
    Keep("transition_panel_720");
    PointerInput::Current().PressBack();
    engine.RunFrame();
    EXPECT_FLOAT_EQ(editor().transactionPanel->transform().localScale.x, 0) << "the back key closes the sheets first";
    EXPECT_TRUE(ScreenProbe::OnScreen(Path("BottomPanel")));
}

// One tap goes from the overlay at index 0 to the one at index 1. The button's picture and the
// export state must both change, so that the export uses the overlay the user sees.
TEST_F(EditorFlowTest, LayerButtonCyclesTheOverlayShownOverThePreview) {
    OpenEditor(false);
    Run(0.6);
    const auto overlays = LayerManagement::instance->sprites;
    // Index 1 is read below, so the list needs at least two entries; the assertion stops the test
    // before a read past the end.
    ASSERT_GE(overlays.size(), 2u);
    ASSERT_TRUE(ScreenProbe::Tap(Path("LayerButton")));
    EXPECT_EQ(editor().layerIndex->sprite, overlays[1]);
    EXPECT_EQ(state->selectedLayer, overlays[1]);
}

// Saves the live scene to JSON and looks for fields that are null, which is how a missing
// reference appears there. New fields of the checked components are covered without a change here;
// one that is filled while running has to be added to the exceptions.
TEST_F(EditorFlowTest, EveryReferenceOfTheEditorsObjectsIsSetInTheScene) {
    OpenEditor(false);
    // Fields the editor fills while it runs, not the scene.
    const std::set<std::string> runTime = {"selectedPrefabTheme", "selectedParticleTemplate", "selectedParticleData",
                                           "selectedTranscation", "selectedParticle", "selectedTheme", "selectedThemeContainer",
                                           "currentlySelectedCategory", "transcationContent", "transcationInProcessPrefab", "targetTexture",
                                           "target"};
    // SaveObjects takes plain pointers, which stay usable here because no frame runs and no scene
    // changes before the save.
    std::vector<GameObject*> roots;
    for (const Handle<GameObject>& root : engine.scenes().ActiveScene().GetRootGameObjects()) roots.push_back(root.Get());
    const nlohmann::json saved = SaveObjects(roots);
    // The component types whose fields are examined; others in the scene are passed over.
    const std::set<std::string> checked = {"SettingController", "Projector", "SetResolution", "ToastTemp", "AudioHelperMain"};
    std::set<std::string> seen;
    for (const nlohmann::json& object : saved["objects"])
        for (const nlohmann::json& component : object["components"]) {
            const std::string type = component["type"];
            if (!checked.contains(type)) continue;
            seen.insert(type);
            for (const auto& [field, value] : component["fields"].items())
                if (!runTime.contains(field)) {
                    EXPECT_FALSE(value.is_null()) << type << "." << field << " is not set in the scene";
                }
        }
    // A type that is missing from the scene would have no fields to fail on, so the test also
    // demands that each listed type was met.
    EXPECT_EQ(seen, checked);
}

// Tests the last width of a range against the first of the next: 400 still gives 320 by 570, and
// 401 gives 480 by 854. At the two ends, 240 and 1621, the screen's own size comes back. SizeFor
// needs no running engine, so this is a plain test.
TEST(ProjectorSize, BoundaryWidthsBelongToTheRangeThatEndsWithThem) {
    // A size that appears nowhere in the table below, so a result equal to it can only be the
    // screen's own.
    const PictureSize screen{1700, 3000};
    const struct {
        int width;
        PictureSize size;
    } cases[] = {{240, screen},        {241, {320, 570}},   {400, {320, 570}},    {401, {480, 854}},
                 {600, {480, 854}},    {601, {720, 1280}},  {960, {720, 1280}},   {961, {1080, 1920}},
                 {1080, {1080, 1920}}, {1260, {1080, 1920}}, {1261, {1440, 2560}}, {1620, {1440, 2560}},
                 {1621, screen},       {1700, screen}};
    for (const auto& c : cases) EXPECT_EQ(Projector::SizeFor(c.width, screen), c.size) << "width " << c.width;
}

// Stores a first-launch width of 1080 on a screen 720 wide. 1080 lies in the range from 961 to
// 1260, which gives 1080 by 1920; had the screen decided, the result would be 720 by 1280.
TEST_F(EditorFlowTest, TheStoredFirstLaunchWidthAloneDecidesThePreviewPicture) {
    // Both entries are written before the editor opens, since the picture is made during its
    // start. The first marks the width as already stored, so the launch keeps it.
    StoreRuntime::Current().SetInt("ResolutionStored", 1);
    StoreRuntime::Current().SetInt("Width", 1080);
    OpenEditor(false);
    const RenderTargetPtr picture = Projector::instance->rednTexture;
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width(), 1080) << "the screen is 720 wide, the stored width decides";
    EXPECT_EQ(picture->height(), 1920);
    for (const Handle<RawImage>& raw : {Projector::instance->previewRaw, Projector::instance->previewPanelRaw,
                                        Projector::instance->unlockPanelRaw, Projector::instance->unlockThemeRaw,
                                        Projector::instance->unlockTransactionRaw})
        EXPECT_EQ(raw->target, picture);
    // The camera draws into the same target that the five raw images show, so they cannot display
    // an outdated picture.
    EXPECT_EQ(Projector::instance->cam->targetTexture, picture);
}

}  // namespace
}  // namespace pulsereel::test

namespace pulsereel::test {
namespace {

/// The screens at a phone size: every control a finger can hit, and a picture of each state.
class EditorLayoutTest : public EditorScreenTest, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    static constexpr float kFingerDp = 44;  // the smallest comfortable tap target, at 360 px wide

    /// Every tappable control now on screen is big enough for a finger.
    void ExpectControlsTappable(const std::string& state) {
        // 44 units at 360 wide become 88 pixels at 720, and one pixel is taken off for rounding,
        // so 87 is the limit there and 43 at 360.
        const float minimum = kFingerDp * static_cast<float>(GetParam().first) / 360.0f - 1.0f;
        int checked = 0;
        for (const Handle<Button>& button : FindObjectsOfType<Button>()) {
            const PixelRect rect = ScreenProbe::ScreenRectOf(button->gameObject());
            // Controls that are inactive, outside the screen or shrunk to under 2 pixels in width
            // cannot be tapped now, so their size does not count.
            if (rect.empty() || rect.x1 - rect.x0 < 2) continue;  // off screen
            ++checked;
            // The shorter side is compared, so a wide but flat button fails too.
            EXPECT_GE(std::min(rect.x1 - rect.x0, rect.y1 - rect.y0), minimum)
                << state << ": " << button->gameObject().name << " under " << button->transform().parent()->gameObject().name;
        }
        // At least three controls must have been measured; otherwise a state that failed to appear
        // would pass with nothing to check.
        EXPECT_GT(checked, 2) << state;
    }
    // Adds the screen size, as in edit_layer_720x1280, so the pictures of one size do not
    // overwrite those of the other.
    std::string Name(const std::string& state) {
        return state + "_" + std::to_string(GetParam().first) + "x" + std::to_string(GetParam().second);
    }
};

TEST_P(EditorLayoutTest, EveryStateFitsTheScreenWithControlsAFingerCanHit) {
    // Set before the editor opens, so the whole layout is made for this size.
    engine.screen().width = GetParam().first;
    engine.screen().height = GetParam().second;
    OpenEditor(true);
    Run(0.6);
    engine.RunFrame();
    Keep(Name("preview_layer"));
    ExpectControlsTappable("preview layer");
    ASSERT_TRUE(ScreenProbe::Tap("EditorCanvas/PreviewPanel/BottomBar/EditButton"));
    Run(0.6);
    Keep(Name("edit_layer"));
    ExpectControlsTappable("edit layer");
    ASSERT_TRUE(ScreenProbe::Tap("EditorCanvas/EditPanel/TemplateStrip/Categories/Scroll/Content/Love"));
    Run(0.4);
    Keep(Name("category_open"));
    ExpectControlsTappable("a category's templates");
    EXPECT_TRUE(ScreenProbe::OnScreen("EditorCanvas/EditPanel/TemplateStrip/Love_Container"));
    // Going back brings the category row into view again, which the check below confirms before
    // the test moves on to the themes.
    ASSERT_TRUE(ScreenProbe::Tap("EditorCanvas/EditPanel/TemplateStrip/Love_Container/Back"));
    Run(0.4);
    EXPECT_TRUE(ScreenProbe::OnScreen("EditorCanvas/EditPanel/TemplateStrip/Categories/Scroll/Content/Love"));
    ASSERT_TRUE(ScreenProbe::Tap("EditorCanvas/EditPanel/BottomPanel/ThemesButton"));
    engine.RunFrame();
    Keep(Name("theme_panel"));
    ASSERT_TRUE(ScreenProbe::Tap("EditorCanvas/EditPanel/ThemePanel/Close"));
    state->_myTextData.data.clear();  // a template without texts
    ASSERT_TRUE(ScreenProbe::Tap("EditorCanvas/EditPanel/BottomPanel/TextButton"));
    Run(0.4);
    Keep(Name("no_text_warning"));
    ExpectControlsTappable("no-text warning");
    ASSERT_TRUE(ScreenProbe::Tap("EditorCanvas/EditPanel/NoTextPanel/Card/BackButton"));
    ASSERT_TRUE(ScreenProbe::Tap("EditorCanvas/EditPanel/TopBar/ExportButton"));
    Run(0.4);
    Keep(Name("quality_panel"));
    ExpectControlsTappable("quality panel");
    // Closes the quality panel, so its buttons are not measured again with the offers that follow.
    ASSERT_TRUE(ScreenProbe::Tap("EditorCanvas/VideoQuality/Close"));
    Run(0.4);
    SettingController& editor = *SettingController::instance;
    // The offers wait below the screen until their animators bring them in.
    for (const auto& [panel, in, out] : {std::tuple{editor.UnlockParticlePanel, "IN", "OUT"},
                                         std::tuple{editor.waterMarkPanel, "WatermarkpanelIn", "WaterMarkPanelOut"}}) {
        // Plays the animator states directly, as no tap in this test leads to the offers. The out
        // state runs before the next offer comes in, so the two are never measured together.
        panel->GetComponent<Animator>()->Play(in);
        Run(0.4);
        Keep(Name(panel->name));
        ExpectControlsTappable(panel->name);
        panel->GetComponent<Animator>()->Play(out);
        Run(0.4);
    }
    for (const Handle<GameObject>& panel : {editor.adLoadingPanel, editor.adNotLoadedPanel}) {
        // These two panels are switched by their active flag, with one frame to lay them out, and
        // are hidden again before the next.
        panel->SetActive(true);
        engine.RunFrame();
        Keep(Name(panel->name));
        ExpectControlsTappable(panel->name);
        panel->SetActive(false);
    }
}

// Both sizes have the shape 9:16, so they test the same layout at two scales. The generator names
// the cases after the size, such as 720x1280, because a test name may hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(PhoneSizes, EditorLayoutTest, ::testing::Values(std::pair{720, 1280}, std::pair{360, 640}),
                         [](const auto& info) { return std::to_string(info.param.first) + "x" + std::to_string(info.param.second); });

}  // namespace
}  // namespace pulsereel::test
