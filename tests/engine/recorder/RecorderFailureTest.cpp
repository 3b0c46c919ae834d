// How a recording fails: refused settings, folders it cannot write, a full
// disk, bad input, abandonment. None may leave a file under the final name or
// call the completion callback.

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <memory>

#include "engine/core/MainThreadQueue.h"
#include "engine/recorder/AudioInput.h"
#include "engine/recorder/CameraInput.h"
#include "engine/recorder/Mp4Recorder.h"
#include "engine/recorder/OutputFile.h"
#include "engine/recorder/RecorderError.h"
#include "engine/recorder/RecordingClock.h"
#include "tests/engine/recorder/RecordingHarness.h"
#include "tests/support/TestMount.h"
#include "tests/support/LogCapture.h"

namespace pulsereel::test {
namespace {

// Reads the caller's frame counter by reference, so advancing the counter advances the time by
// 1/30 s. The counter must outlive the clock.
std::shared_ptr<RecordingClock> FrameClock(const std::int64_t& frame) {
    return std::make_shared<RecordingClock>([&frame] { return ClockTime{frame, 30}; });
}

// Refusal has to come from the constructor, as a RecorderError whose text is also logged. The
// capture is set up first so that it sees that message.
void ExpectRefused(const RecorderSettings& settings, const std::string& why) {
    LogCapture log;
    MainThreadQueue mainThread;
    bool called = false;
    try {
        Mp4Recorder recorder(settings, mainThread, [&](const std::string&) { called = true; });
        ADD_FAILURE() << "accepted: " << why;
    } catch (const RecorderError& error) {
        EXPECT_TRUE(log.Contains(std::string("Recorder: ") + error.what())) << why;
    }
    // Callbacks could be waiting in this queue, so it is emptied before the check that none was
    // called.
    mainThread.Drain();
    EXPECT_FALSE(called);
    EXPECT_FALSE(std::filesystem::is_regular_file(settings.outputPath)) << why;
}

TEST(RecorderFailure, RefusesSettingsItCannotRecord) {
    ScratchFolder folder;
    struct Case {
        const char* why;
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        void (*change)(RecorderSettings&);
    };
    const Case cases[] = {
        {"odd width", [](RecorderSettings& s) { s.width = 161; }},
        {"odd height", [](RecorderSettings& s) { s.height = 97; }},
        {"no size", [](RecorderSettings& s) { s.width = s.height = 0; }},
        {"huge size", [](RecorderSettings& s) { s.width = 100000; }},
        {"no frame rate", [](RecorderSettings& s) { s.frameRate = 0; }},
        {"three channels", [](RecorderSettings& s) { s.audioChannels = 3; }},
        {"sample rate AAC lacks", [](RecorderSettings& s) { s.audioSampleRate = 12345; }},
        {"no bitrate", [](RecorderSettings& s) { s.videoBitrate = 0; }},
        {"no keyframe interval", [](RecorderSettings& s) { s.keyframeIntervalSeconds = 0; }},
        {"no file name", [](RecorderSettings& s) { s.outputPath = s.outputPath.parent_path() / ""; }},
        {"unknown preset", [](RecorderSettings& s) { s.encoderPreset = "warp"; }},
        {"negative x264 threads", [](RecorderSettings& s) { s.encoderThreads = -1; }},
    };
    for (const Case& c : cases) {
        // Starts from fresh settings for each case, so the one change is the sole reason for a
        // refusal.
        RecorderSettings settings = ClipSettings(folder.path());
        c.change(settings);
        ExpectRefused(settings, c.why);
    }
    // Stricter than the check in ExpectRefused: not even a temporary may remain after all the
    // refusals.
    EXPECT_TRUE(folder.Entries().empty());
}

TEST(RecorderFailure, RefusesAFolderItCannotWrite) {
    ScratchFolder folder;
    std::ofstream(folder.path() / "plain-file") << "x";
    ExpectRefused(ClipSettings(folder.path() / "missing"), "missing folder");
    ExpectRefused(ClipSettings(folder.path() / "plain-file"), "folder is a file");

    // The mount may not be possible on the machine at hand. The skip comes after the two plain
    // cases, so those are checked regardless.
    const TestMount readOnly(folder.path() / "read-only", 1 << 20, true);
    if (!readOnly.mounted()) GTEST_SKIP() << readOnly.failure();
    ExpectRefused(ClipSettings(readOnly.path()), "read-only folder");
}

TEST(RecorderFailure, AbandonedRecordingLeavesNoFile) {
    ScratchFolder folder;
    const RecorderSettings settings = ClipSettings(folder.path());
    MainThreadQueue mainThread;
    bool called = false;
    std::int64_t frame = 0;
    {
        auto clock = FrameClock(frame);
        // Both callbacks set the same flag, so neither success nor failure may be reported for an
        // abandoned recording.
        Mp4Recorder recorder(settings, mainThread, [&](const std::string&) { called = true; },
                             [&](const std::string&) { called = true; });
        CameraInput camera(recorder, clock);
        AudioInput audio(recorder, clock, false);
        PixelBuffer picture(settings.width, settings.height);
        // 1600 stereo samples, which last 1/30 s at 48 kHz, one video frame's worth.
        std::vector<float> samples(1600 * 2, 0.1f);
        // This is the variable the clock reads, so the loop itself moves the recording's time
        // forward.
        for (; frame < 20; ++frame) {
            FillNoise(frame, picture);
            camera.Commit(picture);
            audio.Commit(samples);
        }
        EXPECT_EQ(folder.Entries().size(), 1u) << "the temporary is being written";
    }  // released without Finish, as when the export is abandoned
    // Drained after the recorder is gone, to catch a callback queued during its destruction.
    mainThread.Drain();
    EXPECT_FALSE(called);
    EXPECT_TRUE(folder.Entries().empty());
}

TEST(RecorderFailure, ProcessDyingMidwayLeavesOnlyATemporaryThatTheNextStartRemoves) {
    ScratchFolder folder;
    const RecorderSettings settings = ClipSettings(folder.path());
    // The recorder and its inputs are made in the child, after the fork, because threads of the
    // parent do not carry over. SIGKILL then ends the child with no destructor run, and keeps it
    // from returning into the test runner.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        MainThreadQueue mainThread;
        std::int64_t frame = 0;
        auto clock = FrameClock(frame);
        Mp4Recorder recorder(settings, mainThread, {});
        CameraInput camera(recorder, clock);
        PixelBuffer picture(settings.width, settings.height);
        for (; frame < 30; ++frame) camera.Commit(picture);
        ::kill(::getpid(), SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Makes sure the child was killed by a signal and did not leave early by an ordinary exit.
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::vector<std::string> left = folder.Entries();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(left[0].ends_with(OutputFile::kTemporarySuffix)) << left[0];

    MainThreadQueue mainThread;
    // Constructing the next recorder is enough to trigger the cleanup. The one entry then left is
    // its own temporary, hence the same count but another name.
    const Mp4Recorder next(settings, mainThread, {});
    const std::vector<std::string> now = folder.Entries();
    ASSERT_EQ(now.size(), 1u);
    EXPECT_NE(now[0], left[0]) << "the dead recording's temporary is still there";
}

TEST(RecorderFailure, FrameOfAnotherSizeFailsTheRecording) {
    ScratchFolder folder;
    LogCapture log;
    const RecorderSettings settings = ClipSettings(folder.path());
    // Frame 5 is 100 x 96 while the others are 160 x 96. The error must name the odd size.
    const RecordingOutcome outcome = Record(settings, 10, [](std::int64_t n, PixelBuffer& frame) {
        frame = PixelBuffer(n == 5 ? 100 : 160, 96);
    }, FillTone);
    ASSERT_TRUE(outcome.error);
    EXPECT_NE(outcome.error->find("100x96"), std::string::npos) << *outcome.error;
    EXPECT_TRUE(log.Contains("Recorder: "));
    EXPECT_FALSE(outcome.completedPath);
    EXPECT_TRUE(folder.Entries().empty());
}

TEST(RecorderFailure, RecordingWithoutFramesFails) {
    ScratchFolder folder;
    const RecordingOutcome outcome = Record(ClipSettings(folder.path()), 0, FillNoise, FillTone);
    // Finishing with zero frames is an error with this exact text, not an empty video.
    EXPECT_EQ(outcome.error, "no frame was recorded");
    EXPECT_FALSE(outcome.completedPath);
    EXPECT_TRUE(folder.Entries().empty());
}

TEST(RecorderFailure, SecondInputOfAKindIsRefused) {
    ScratchFolder folder;
    MainThreadQueue mainThread;
    std::int64_t frame = 0;
    auto clock = FrameClock(frame);
    Mp4Recorder recorder(ClipSettings(folder.path()), mainThread, {});
    CameraInput camera(recorder, clock);
    AudioInput audio(recorder, clock, true);
    EXPECT_TRUE(audio.MutesSource());
    // The first camera and audio inputs are still alive here, which is what makes a second of
    // either kind an error.
    EXPECT_THROW(CameraInput(recorder, clock), RecorderError);
    EXPECT_THROW(AudioInput(recorder, clock, false), RecorderError);
}

// A busy clip, large enough to overflow the small disks below.
RecordingOutcome RecordBusyClip(const std::filesystem::path& folder) {
    // Noise compresses badly, so 60 frames of it make a file of some size.
    return Record(ClipSettings(folder, 320, 180), 60, FillNoise, FillTone);
}

void ExpectFailedCleanly(const RecordingOutcome& outcome, const std::filesystem::path& folder) {
    EXPECT_TRUE(outcome.error);
    EXPECT_FALSE(outcome.completedPath);
    // Looks at the whole folder, so a forgotten temporary fails this as surely as a finished file.
    EXPECT_TRUE(std::filesystem::is_empty(folder)) << "something was left in " << folder;
}

TEST(RecorderFailure, FullDiskFailsAndLeavesNothing) {
    ScratchFolder folder;
    // 256 KB, too little for the busy clip. Declared after the folder that holds it, so it is
    // destroyed first.
    const TestMount disk(folder.path() / "small-disk", 256 * 1024);
    if (!disk.mounted()) GTEST_SKIP() << disk.failure();
    LogCapture log;
    ExpectFailedCleanly(RecordBusyClip(disk.path()), disk.path());
    EXPECT_TRUE(log.Contains("Recorder: "));
}

// The file-size limit is per process; it and SIGXFSZ are restored afterwards.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &previous_);
        // By default SIGXFSZ kills the process. Ignored, it lets a write beyond the limit fail
        // with an error that the recorder can report.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        // Lowers the soft limit and keeps the hard one, because an ordinary process may raise the
        // soft limit again but not the hard one.
        const rlimit limit{bytes, previous_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        // The limit goes back before the handler, so no write can raise the signal while its
        // default action is in force.
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST(RecorderFailure, FileSizeLimitFailsAndLeavesNothing) {
    ScratchFolder reference;
    // An unlimited run of the same clip first, to learn the size from which the two limits are
    // derived.
    const RecordingOutcome whole = RecordBusyClip(reference.path());
    ASSERT_TRUE(whole.completedPath);
    const auto size = static_cast<rlim_t>(std::filesystem::file_size(*whole.completedPath));
    // A third of the way the packets no longer fit; one byte short, only the
    // trailer's move of the index to the front fails.
    for (const rlim_t limit : {size / 3, size - 1}) {
        ScratchFolder folder;
        LogCapture log;
        RecordingOutcome outcome;
        {
            // The limit covers the recording alone. It is lifted before the checks, as it would
            // also apply to other files the test process writes.
            const FileSizeLimit applied(limit);
            outcome = RecordBusyClip(folder.path());
        }
        ExpectFailedCleanly(outcome, folder.path());
        EXPECT_TRUE(log.Contains("Recorder: ")) << "limit " << limit;
    }
}

TEST(RecorderFailure, StartRemovesLeftoversButNotALiveRecording) {
    ScratchFolder folder;
    const std::string suffix = OutputFile::kTemporarySuffix;
    const auto make = [&](const std::string& name) {
        std::ofstream(folder.path() / name) << "partial";
        return folder.path() / name;
    };
    // A leftover is recognised by a leading dot together with the temporary suffix. The other
    // names in this folder lack one or the other, or are locked.
    make(".old.mp4.a1b2c3" + suffix);                       // a crashed recording
    const auto live = make(".live.mp4.d4e5f6" + suffix);     // another recorder's
    make("notes" + suffix);                                  // not ours: no leading dot
    make(".hidden");
    // Stands in for another running recorder. A flock belongs to the open file, so an attempt
    // through a separate open is refused even within this same process.
    const int lock = ::open(live.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);

    {
        MainThreadQueue mainThread;
        Mp4Recorder recorder(ClipSettings(folder.path()), mainThread, {});
        // Read while the recorder exists: the cleanup happens at its start, not at its end.
        std::vector<std::string> entries = folder.Entries();
        EXPECT_EQ(std::count(entries.begin(), entries.end(), ".old.mp4.a1b2c3" + suffix), 0);
        EXPECT_EQ(std::count(entries.begin(), entries.end(), ".live.mp4.d4e5f6" + suffix), 1);
    }
    ::close(lock);
    // The recorder was released without finishing, so its own temporary is gone too. The locked
    // file and the two that are not leftovers remain.
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{".hidden", ".live.mp4.d4e5f6" + suffix, "notes" + suffix}));
}

}  // namespace
}  // namespace pulsereel::test
