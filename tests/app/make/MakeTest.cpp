// `pulsereel make` from the options to the file: a theme composition and a
// slideshow made from photos and a song on disk, reproducible renders, and the
// refusals that leave nothing behind.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <thread>

#include "app/make/RunMake.h"
#include "engine/core/Application.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/KickSong.h"
#include "tests/support/Mp4Inspector.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestMount.h"
#include "tests/support/ToneFile.h"

namespace pulsereel::test {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

class MakeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::SetPersistentDataPath(folder / "data");
        std::filesystem::create_directories(folder / "out");
        KickPattern pattern;
        pattern.seconds = 2;
        pattern.sampleRate = kWav.sampleRate;
        const auto song = MakeKickSong(pattern);
        WriteSongFile(folder / "song.wav", kWav, song->data(), song->channels());
        options.song = folder / "song.wav";
        options.quality = 360;
        options.outDir = folder / "out";
        options.verbosity = Verbosity::Quiet;
    }

    std::filesystem::path WritePhoto(const std::string& name, int width, int height, std::uint32_t colour) {
        const std::vector<std::uint8_t> jpeg = EncodeJpeg(QuadrantPicture(width, height, {colour, 0x3090e0, 0xf0d040, colour}));
        const auto path = folder / name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(jpeg.data()),
                                                    static_cast<std::streamsize>(jpeg.size()));
        return path;
    }

    struct Outcome {
        int status;
        std::string out;
        std::string err;
    };
    Outcome Make(ProgressReporter::Outputs progress = {}) {
        ProgressReporter reporter(progress);
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        const int status = RunMake(options, reporter);
        std::string out = ::testing::internal::GetCapturedStdout();
        return {status, std::move(out), ::testing::internal::GetCapturedStderr()};
    }
    std::vector<std::filesystem::path> OutputFiles() const {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder / "out")) files.push_back(entry.path());
        return files;
    }

    TempDir folder;
    MakeOptions options;
};

std::filesystem::path PrintedPath(const std::string& out) { return out.substr(0, out.find('\n')); }

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteAll(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

void WriteAll(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    WriteAll(path, std::string(bytes.begin(), bytes.end()));
}

/// A song of `kind` in `folder`, made whole and then changed by `change`; returns its path.
std::filesystem::path BrokenSong(const std::filesystem::path& folder, const ToneFileKind& kind,
                                 const std::function<std::string(std::string)>& change) {
    const auto path = folder / (std::string("broken") + kind.extension);
    WriteToneFile(path, kind, 6.0, 1, 440.0, true);
    WriteAll(path, change(ReadAll(path)));
    return path;
}

TEST_F(MakeTest, OnePhotoInAThemeMakesAVideoOfTheSong) {
    options.photos = {WritePhoto("portrait.jpg", 600, 800, 0xe04030)};
    options.outDir = folder / "out" / ".";  // the printed path is the folder's plain name all the same
    const Outcome made = Make();
    ASSERT_EQ(made.status, 0) << made.err;
    const std::filesystem::path file = PrintedPath(made.out);
    EXPECT_EQ(file.parent_path(), folder / "out");
    EXPECT_THAT(OutputFiles(), ::testing::ElementsAre(file));
    const FileFacts facts = Inspect(file);
    EXPECT_EQ(facts.video.codec, "h264");
    EXPECT_EQ(facts.audio.codec, "aac");
    EXPECT_EQ(facts.video.width, 360);
    EXPECT_EQ(facts.video.height, 640);
    EXPECT_NEAR(facts.duration, 2.0, 1.0 / 30 + 1e-6);
}

TEST_F(MakeTest, LockedChoicesAndNoWatermarkGoThroughTheirRewardedOffersAndTheUnlocksAreKept) {
    options.photos = {WritePhoto("portrait.jpg", 600, 800, 0xe04030)};
    options.templateId = 21;
    options.theme = 54;
    options.watermark = false;
    options.verbosity = Verbosity::Normal;
    const Outcome first = Make();
    ASSERT_EQ(first.status, 0) << first.err;
    for (const char* grant : {"template 21", "theme 54", "the watermark's removal"})
        EXPECT_THAT(first.err, HasSubstr(std::string(grant) + " is offered after a rewarded video")) << first.err;
    options.watermark = true;
    const Outcome second = Make();
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_THAT(second.err, ::testing::Not(HasSubstr("rewarded video"))) << "the first make's unlocks are kept";
    EXPECT_EQ(OutputFiles().size(), 2u);
}

TEST_F(MakeTest, SeveralPhotosMakeASlideshowAndTheSameChoicesTheSameVideo) {
    options.photos = {WritePhoto("a.jpg", 800, 600, 0xe04030), WritePhoto("b.jpg", 600, 800, 0x40e030),
                      WritePhoto("c.jpg", 640, 640, 0x4030e0)};
    options.text = "Together";
    const Outcome first = Make();
    ASSERT_EQ(first.status, 0) << first.err;
    const Outcome second = Make();
    ASSERT_EQ(second.status, 0) << second.err;
    ASSERT_NE(PrintedPath(first.out), PrintedPath(second.out));

    const auto picturesA = DecodePictures(PrintedPath(first.out)), picturesB = DecodePictures(PrintedPath(second.out));
    ASSERT_EQ(picturesA.size(), picturesB.size());
    for (std::size_t i = 0; i < picturesA.size(); ++i) ASSERT_EQ(picturesA[i].yuv, picturesB[i].yuv) << "frame " << i;
    EXPECT_EQ(DecodeSound(PrintedPath(first.out)).mono, DecodeSound(PrintedPath(second.out)).mono);
}

TEST_F(MakeTest, ItsTranscriptPlayedAgainMakesTheSameVideoUnderTheNameAskedFor) {
    options.photos = {WritePhoto("portrait.jpg", 600, 800, 0xe04030)};
    options.song = folder / "song.wav";
    options.templateId = 5;
    options.theme = 52;
    options.layer = 1;
    options.text = "Again";
    options.beat = 20;
    options.speed = 5;
    options.transcript = (folder / "video.jsonl").string();
    options.outDir.reset();
    options.outFile = folder / "out" / "first.mp4";
    const Outcome made = Make();
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(PrintedPath(made.out), folder / "out" / "first.mp4");
    EXPECT_THAT(OutputFiles(), ::testing::ElementsAre(folder / "out" / "first.mp4"));
    const std::string transcript = ReadAll(folder / "video.jsonl");
    for (const char* step : {R"(\"themeid\":5)", R"(\"selectedThemeId\":\"1\")", "LayerButton", "TextButton", "BeatSlider",
                             "SpeedSlider", "Res360", "playerscreen"})
        EXPECT_THAT(transcript, HasSubstr(step));

    ::testing::internal::CaptureStdout();
    const int again = RunTranscriptFile(folder / "video.jsonl", folder / "again", Verbosity::Quiet);
    const std::filesystem::path second = PrintedPath(::testing::internal::GetCapturedStdout());
    ASSERT_EQ(again, 0);
    ASSERT_EQ(second.parent_path(), folder / "again");
    const auto picturesA = DecodePictures(folder / "out" / "first.mp4"), picturesB = DecodePictures(second);
    ASSERT_EQ(picturesA.size(), picturesB.size());
    for (std::size_t i = 0; i < picturesA.size(); ++i) ASSERT_EQ(picturesA[i].yuv, picturesB[i].yuv) << "frame " << i;
    EXPECT_EQ(DecodeSound(folder / "out" / "first.mp4").mono, DecodeSound(second).mono);
}

TEST_F(MakeTest, ADryRunPrintsTheTranscriptAndMakesNothing) {
    options.photos = {WritePhoto("a.jpg", 320, 240, 0x204060), WritePhoto("b.jpg", 320, 240, 0x604020)};
    options.transition = 2;
    options.templateId = 11;
    options.dryRun = true;
    options.transcript = "-";
    const Outcome made = Make();
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_THAT(made.out, ::testing::StartsWith(R"({"height":640,"seed":1,"transcript":1,"width":360})"));
    EXPECT_THAT(made.out, HasSubstr(R"("op":"LoadDefaultMultipleImageData")"));
    EXPECT_THAT(made.out, HasSubstr(R"("op":"LoadSound")"));
    EXPECT_THAT(made.out, HasSubstr("TemplateStrip/Love_Container/Scroll/Content/TemplateButton#2/Select"));
    EXPECT_THAT(made.out, HasSubstr("TransactionPanel/Scroll/Content/Entry#2/Frame/Selectable"));
    EXPECT_THAT(OutputFiles(), IsEmpty());
}

TEST(MakeList, NamesEveryBuiltInChoiceWithItsId) {
    TempDir folder;
    const auto path = folder / "list.txt";
    std::FILE* out = std::fopen(path.c_str(), "w");
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(ListContent(out), 0);
    std::fclose(out);
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const char* line : {"18  Birthday Glow", "51  Rose Glow", "1  Slide"}) EXPECT_THAT(text, HasSubstr(line));
}

struct Refusal {
    const char* name;
    void (*change)(MakeOptions&, const std::filesystem::path& folder);
    const char* message;
};

class MakeRefusalTest : public MakeTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(MakeRefusalTest, SaysWhyAndWritesNothing) {
    options.photos = {WritePhoto("photo.jpg", 300, 400, 0xe04030)};
    GetParam().change(options, folder.path());
    const Outcome made = Make();
    EXPECT_EQ(made.status, 1);
    EXPECT_THAT(made.err, HasSubstr(GetParam().message));
    EXPECT_THAT(made.out, IsEmpty());
    EXPECT_THAT(OutputFiles(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Choices, MakeRefusalTest,
    ::testing::Values(
        Refusal{"UnknownTemplate", [](MakeOptions& o, const std::filesystem::path&) { o.templateId = 9999; },
                "unknown template id 9999"},
        Refusal{"UnknownTheme", [](MakeOptions& o, const std::filesystem::path&) { o.theme = 3; }, "unknown theme id 3"},
        Refusal{"UnknownTransition", [](MakeOptions& o, const std::filesystem::path&) { o.transition = 99; },
                "unknown transition id 99 (pulsereel --list shows the built-in choices)"},
        Refusal{"LayerBeyondTheSet", [](MakeOptions& o, const std::filesystem::path&) { o.layer = 9; },
                "there is no overlay layer 9; the layers are 0 (none) to 3"},
        Refusal{"SongThatIsNoSong",
                [](MakeOptions& o, const std::filesystem::path& folder) {
                    std::ofstream(folder / "noise.mp3") << "not a song";
                    o.song = folder / "noise.mp3";
                },
                "noise.mp3"},
        Refusal{"PhotoThatIsNoPhoto",
                [](MakeOptions& o, const std::filesystem::path& folder) {
                    std::ofstream(folder / "broken.jpg") << "not a photo";
                    o.photos = {folder / "broken.jpg"};
                },
                "broken.jpg"},
        Refusal{"PhotoThatIsANamedPipe",
                [](MakeOptions& o, const std::filesystem::path& folder) {
                    ::mkfifo((folder / "pipe.jpg").c_str(), 0600);
                    o.photos = {folder / "pipe.jpg"};
                },
                "pipe.jpg: not a regular file"},
        Refusal{"SongThatIsANamedPipe",
                [](MakeOptions& o, const std::filesystem::path& folder) {
                    ::mkfifo((folder / "pipe.m4a").c_str(), 0600);
                    o.song = folder / "pipe.m4a";
                },
                "pipe.m4a: not a regular file"},
        Refusal{"PhotoClaimingSixtyThousandPixelsASide",
                [](MakeOptions& o, const std::filesystem::path& folder) {
                    WriteAll(folder / "huge.jpg", WithJpegSize(EncodeJpeg(QuadrantPicture(16, 16, {})), 60000, 60000));
                    o.photos = {folder / "huge.jpg"};
                },
                "huge.jpg: JPEG: picture too large: 60000 x 60000 pixels"},
        Refusal{"PngClaimingSixtyThousandPixelsASide",
                [](MakeOptions& o, const std::filesystem::path& folder) {
                    WriteAll(folder / "huge.png", WithPngSize(EncodePng(QuadrantPicture(16, 16, {})), 60000, 60000));
                    o.photos = {folder / "huge.png"};
                },
                "huge.png: PNG: picture too large: 60000 x 60000 pixels"},
        Refusal{"HalfAnOggSong",
                [](MakeOptions& o, const std::filesystem::path& folder) {
                    o.song = BrokenSong(folder, kOggVorbis, [](std::string b) { return b.substr(0, b.size() / 2); });
                },
                "broken.ogg: truncated file"},
        Refusal{"OggSongWithNoiseAfterItsHeaders",
                [](MakeOptions& o, const std::filesystem::path& folder) {
                    o.song = BrokenSong(folder, kOggVorbis, [](std::string b) { return Spoiled(b, b.size() / 4, b.size()); });
                },
                "broken.ogg: corrupt audio data"},
        Refusal{"Mp3SongSpoiledInTheMiddle",
                [](MakeOptions& o, const std::filesystem::path& folder) {
                    o.song = BrokenSong(folder, kMp3, [](std::string b) { return Spoiled(b, b.size() / 2, 2000); });
                },
                "broken.mp3: corrupt audio data at "},
        Refusal{"FocusLostWhileRecording", [](MakeOptions& o, const std::filesystem::path&) { o.loseFocusAt = 0.5; },
                "abandoned"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MakeTest, AFullDiskEndsTheExportAtItsFirstWriteError) {
    const TestMount disk(folder / "small-disk", 64 * 1024);
    if (!disk.mounted()) GTEST_SKIP() << disk.failure();
    KickPattern pattern;
    pattern.seconds = 8;
    pattern.sampleRate = kWav.sampleRate;
    const auto song = MakeKickSong(pattern);
    WriteSongFile(folder / "long.wav", kWav, song->data(), song->channels());
    options.song = folder / "long.wav";
    options.photos = {WritePhoto("photo.jpg", 300, 400, 0xe04030)};
    options.outDir = disk.path();
    std::FILE* blocks = std::fopen((folder / "progress.txt").c_str(), "w");
    ASSERT_NE(blocks, nullptr);
    const Outcome made = Make({.blocks = blocks});
    std::fclose(blocks);

    EXPECT_EQ(made.status, 1);
    EXPECT_THAT(made.err, HasSubstr("the export did not finish: Recorder: cannot write to the output file: No space "
                                    "left on device"));
    EXPECT_TRUE(std::filesystem::is_empty(disk.path()));
    // Not rendered on to the end of the song for a file that could no longer be made.
    const std::string progress = ReadAll(folder / "progress.txt");
    const std::size_t lastFrame = progress.rfind("frame=");
    ASSERT_NE(lastFrame, std::string::npos);
    EXPECT_LT(std::stoi(progress.substr(lastFrame + 6)), 30 * pattern.seconds / 2) << progress;
}

class MakeInterruptTest : public MakeTest {
protected:
    /// Makes the video with SIGTERM sent once a file of the output folder passes `when`.
    Outcome MakeInterruptedWhen(std::function<bool(const std::string& name)> when) {
        // Ours while RunMake has its own: a signal landing after it returns is ignored, not fatal.
        const auto previous = std::signal(SIGTERM, [](int) {});
        std::atomic<bool> done = false;
        std::thread watcher([&] {
            while (!done) {
                std::error_code error;
                for (const auto& entry : std::filesystem::directory_iterator(folder / "out", error))
                    if (when(entry.path().filename().string())) {
                        ::kill(::getpid(), SIGTERM);
                        return;
                    }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        Outcome made = Make();
        done = true;
        watcher.join();
        std::signal(SIGTERM, previous);
        return made;
    }
};

TEST_F(MakeInterruptTest, WhileRecordingNothingIsLeftAndTheFailureIsReported) {
    options.photos = {WritePhoto("photo.jpg", 300, 400, 0xe04030)};
    const Outcome made = MakeInterruptedWhen([](const std::string& name) { return name.starts_with("."); });
    EXPECT_EQ(made.status, 128 + SIGTERM);
    EXPECT_THAT(made.err, HasSubstr("interrupted; no video was written"));
    EXPECT_THAT(made.out, IsEmpty());
    EXPECT_THAT(OutputFiles(), IsEmpty());
}

TEST_F(MakeInterruptTest, OnceTheFileIsCompleteTheVideoIsKeptAndReported) {
    options.photos = {WritePhoto("photo.jpg", 300, 400, 0xe04030)};
    const Outcome made = MakeInterruptedWhen([](const std::string& name) { return name.ends_with(".mp4"); });
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_THAT(OutputFiles(), ::testing::ElementsAre(PrintedPath(made.out)));
    EXPECT_NEAR(Inspect(PrintedPath(made.out)).duration, 2.0, 1.0 / 30 + 1e-6);
}

TEST_F(MakeTest, PhotosASlideshowCannotShowAreLeftOutUndecoded) {
    for (char name = 'a'; name < 'g'; ++name)
        options.photos.push_back(WritePhoto(std::string(1, name) + ".jpg", 320, 240, 0x204060 * (name - 'a' + 1)));
    // Never shown, so never decoded: not even a broken one stops the video.
    std::ofstream(folder / "seventh.jpg") << "not a photo";
    options.photos.push_back(folder / "seventh.jpg");
    options.photos.push_back(options.photos.front());
    options.verbosity = Verbosity::Normal;
    const Outcome made = Make();
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_THAT(made.err, HasSubstr("pulsereel: a slideshow shows the first 6 photos; the other 2 are left out"));
}

/// Sets an environment variable (unset for null) for one test.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* was = std::getenv(name)) previous_ = was;
        value != nullptr ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedVariable() { previous_ ? ::setenv(name_, previous_->c_str(), 1) : ::unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> previous_;
};

TEST_F(MakeTest, AHomeFolderThatDoesNotExistIsReportedNotMade) {
    const auto home = folder / "no-such-home";
    const ScopedVariable homeVariable("HOME", home.c_str());
    const ScopedVariable dataVariable("XDG_DATA_HOME", nullptr);
    Application::SetPersistentDataPath({});  // the data folder from the environment, as a user runs it
    options.photos = {WritePhoto("photo.jpg", 300, 400, 0xe04030)};
    const Outcome made = Make();
    Application::SetPersistentDataPath(folder / "data");
    EXPECT_EQ(made.status, 1);
    EXPECT_THAT(made.err, HasSubstr("HOME is " + home.string() + ", which does not exist"));
    EXPECT_FALSE(std::filesystem::exists(home));
    EXPECT_THAT(OutputFiles(), IsEmpty());
}

}  // namespace
}  // namespace pulsereel::test
