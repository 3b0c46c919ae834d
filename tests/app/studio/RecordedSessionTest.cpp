// A session recorded in the studio's window, on the wall clock, and played again
// headless by `run`: the same video, frame for frame and sample for sample. And
// the same transcript played in the window by `run --window`.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/make/RunMake.h"
#include "app/studio/Studio.h"
#include "app/transcript/TranscriptRecorder.h"
#include "engine/core/Application.h"
#include "engine/ui/Controls.h"
#include "module/editor/SettingController.h"
#include "tests/app/studio/StudioDriver.h"
#include "tests/support/Mp4Inspector.h"
#include "tests/support/TempDir.h"
#include "tests/support/VirtualDisplay.h"

namespace pulsereel::test {
namespace {

class RecordedSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!display.ready()) GTEST_SKIP() << display.error();
        Application::SetPersistentDataPath(folder / "data");
    }

    static void ExpectSameVideo(const std::filesystem::path& a, const std::filesystem::path& b) {
        const auto picturesA = DecodePictures(a), picturesB = DecodePictures(b);
        ASSERT_EQ(picturesA.size(), picturesB.size());
        ASSERT_GE(picturesA.size(), static_cast<std::size_t>(kStudioSongSeconds * 30) - 1);
        for (std::size_t i = 0; i < picturesA.size(); ++i) ASSERT_EQ(picturesA[i].yuv, picturesB[i].yuv) << "frame " << i;
        EXPECT_EQ(DecodeSound(a).mono, DecodeSound(b).mono);
    }

    VirtualDisplay display;
    TempDir folder;
};

EngineSettings WallClock() {
    EngineSettings settings;
    settings.clockMode = ClockMode::Realtime;
    return settings;
}

/// The fixture's material, with ads that answer and close at once: the wall clock's waits are real.
StudioOptions QuickAdsMaterial(const TempDir& folder) {
    StudioOptions options = WriteStudioMaterial(folder);
    options.ads.loadDelaySeconds = 0.05;
    options.ads.interstitialShowSeconds = 0.1;
    return options;
}

TEST_F(RecordedSessionTest, ASessionRecordedInTheWindowPlaysAgainIntoTheStudiosOwnVideo) {
    std::filesystem::path studioVideo;
    float beat = 0;
    {
        Engine engine(WallClock());
        Studio studio(engine, QuickAdsMaterial(folder), folder / "videos", StudioWindowSettings{360, 640, false, false});
        Transcript header;
        header.width = engine.screen().width;
        header.height = engine.screen().height;
        TranscriptRecorder recorder(header);
        studio.Record(&recorder);
        StudioDriver drive(studio);
        ASSERT_TRUE(drive.ToEditorWithPhotoAndSong(folder));
        drive.Steps(30);
        ASSERT_TRUE(drive.ClickModule("EditorCanvas/PreviewPanel/BottomBar/EditButton"));
        drive.Steps(20);
        const float before = SettingController::instance->sliderBeat->value();
        ASSERT_TRUE(drive.ClickModule("EditorCanvas/EditPanel/BeatSlider"));
        beat = SettingController::instance->sliderBeat->value();
        ASSERT_NE(beat, before) << "a click along the slider moves it";
        ASSERT_TRUE(drive.ExportAt360());
        drive.Steps(3);
        EXPECT_EQ(engine.time().mode, ClockMode::Realtime) << "the editor is back on the wall clock";
        studioVideo = studio.handOver()->path;
        ASSERT_FALSE(SaveTranscript(recorder.transcript(), folder / "session.jsonl"));
    }
    const auto loaded = LoadTranscript(folder / "session.jsonl");
    ASSERT_TRUE(std::holds_alternative<Transcript>(loaded)) << std::get<std::string>(loaded);
    const std::vector<TranscriptStep>& steps = std::get<Transcript>(loaded).steps;
    EXPECT_TRUE(std::ranges::any_of(steps, [&](const TranscriptStep& step) {
        return step.kind == TranscriptStep::Kind::Slide && step.target.ends_with("BeatSlider") && step.value == beat;
    }));
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back().target, "playerscreen") << "a replay ends on the player's hand-over";

    ::testing::internal::CaptureStdout();
    const int status = RunTranscriptFile(folder / "session.jsonl", folder / "again", Verbosity::Quiet);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(status, 0) << PrintTranscript(std::get<Transcript>(loaded));
    const std::filesystem::path replayed = printed.substr(0, printed.find('\n'));
    ASSERT_EQ(replayed.parent_path(), folder / "again");
    {
        SCOPED_TRACE("played headless");
        ExpectSameVideo(studioVideo, replayed);
    }

    // In the window: the transcript answers for the user, and the player opens on its video.
    // On the offline clock here, which only spares the test the splash's wall seconds; its
    // requests waited for, as a realtime engine's are while it exports.
    EngineSettings offline;
    offline.waitForRequests = true;
    Engine engine(offline);
    std::filesystem::create_directories(folder / "window");
    Studio studio(engine, QuickAdsMaterial(folder), folder / "window", StudioWindowSettings{360, 640, false, false},
                  &std::get<Transcript>(loaded));
    StudioDriver drive(studio);
    ASSERT_TRUE(drive.StepFor([&] { return studio.scriptFinished() || studio.failure(); }, 60)) << "the transcript's end";
    ASSERT_FALSE(studio.failure()) << *studio.failure();
    EXPECT_TRUE(drive.OnHostScreen("Your video"));
    SCOPED_TRACE("played in the window");
    ExpectSameVideo(studioVideo, studio.handOver()->path);
}

}  // namespace
}  // namespace pulsereel::test
