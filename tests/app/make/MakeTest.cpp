// `pulsereel make` from the options to the file: a theme composition and a
// slideshow made from photos and a song on disk, reproducible renders, and the
// refusals that leave nothing behind.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "app/make/RunMake.h"
#include "engine/core/Application.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/KickSong.h"
#include "tests/support/Mp4Inspector.h"
#include "tests/support/TempDir.h"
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
    Outcome Make() {
        ProgressReporter silent({});
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        const int status = RunMake(options, silent);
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

TEST_F(MakeTest, OnePhotoInAThemeMakesAVideoOfTheSong) {
    options.photos = {WritePhoto("portrait.jpg", 600, 800, 0xe04030)};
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
                "unknown transition id 99"},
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
        Refusal{"FocusLostWhileRecording", [](MakeOptions& o, const std::filesystem::path&) { o.loseFocusAt = 0.5; },
                "abandoned"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pulsereel::test
