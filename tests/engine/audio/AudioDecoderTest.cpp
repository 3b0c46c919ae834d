/*
 * Checks that songs decode to the right length, level, channel count and rate, and that unusable
 * input ends in an error text instead of a clip. Each test writes its input into its own temporary
 * folder and passes the path, the bytes or an address to the decoder or to a clip request. The
 * format tests run once per container kind, while the broken files come from a table whose entries
 * damage a set of good songs written beforehand. Request tests poll until completion before they
 * look at the clip or the error.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/audio/AudioClipRequest.h"
#include "engine/audio/AudioDecoder.h"
#include "tests/support/ToneFile.h"

namespace pulsereel {
namespace {

namespace fs = std::filesystem;
using test::ToneFileKind;

constexpr AudioFormat kOutput{48000, SpeakerMode::Stereo};
constexpr double kOneFrame = 1.0 / 30.0;

// Owns a folder for one test and deletes it with its contents on scope exit, which also covers a
// failed ASSERT, since that returns from the test early.
class TempDir {
public:
    // The process id keeps test binaries running side by side apart, and the counter separates
    // folders within one process.
    TempDir() : path_(fs::temp_directory_path() / ("pulsereel-audio-" + std::to_string(::getpid()) + "-" + Unique())) {
        fs::create_directories(path_);
    }
    ~TempDir() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

private:
    static std::string Unique() {
        static int counter = 0;
        return std::to_string(++counter);
    }
    fs::path path_;
};

// The stream is a temporary, so it is flushed and closed when the statement ends and the file is
// complete before a decoder opens it. Binary mode keeps the bytes unchanged.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Gives an empty string when the file can't be opened, so a missing good song shows up only in the
// checks that follow.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Root mean square of channel `channel` over the middle half of the clip.
double MiddleRms(const AudioClip& clip, int channel) {
    // Leaving out the first and last quarter keeps codec effects at the edges out of the level. A
    // 1.5 s clip at 48000 Hz has 72000 samples per channel, so frames 18000 to 53999 count. The
    // clip needs at least two samples per channel, or the division below is 0/0.
    const std::int64_t from = clip.samples() / 4, to = clip.samples() * 3 / 4;
    double sum = 0;
    for (std::int64_t f = from; f < to; ++f) {
        // Samples are interleaved: in a stereo clip, frame 10 of channel 1 is at index 21.
        const double v = clip.data()[static_cast<std::size_t>(f * clip.channels() + channel)];
        sum += v * v;
    }
    return std::sqrt(sum / static_cast<double>(to - from));
}

class DecodeFormat : public testing::TestWithParam<ToneFileKind> {};

}  // namespace

namespace test {
// Must stand in the namespace of ToneFileKind, because GoogleTest finds it by argument-dependent
// lookup. That is why the unnamed namespace is closed before it and reopened after.
void PrintTo(const ToneFileKind& kind, std::ostream* out) { *out << kind.name; }
}  // namespace test

namespace {

TEST_P(DecodeFormat, GivesTheRightLengthAndToneAtTheOutputFormat) {
    const ToneFileKind& kind = GetParam();
    TempDir dir;
    // Mono and stereo sources must both come out as stereo, so a mono song has to reach both
    // output channels at full level.
    for (int channels : {1, 2}) {
        const fs::path path = dir.path() / ("tone" + std::to_string(channels) + kind.extension);
        test::WriteToneFile(path, kind, 1.5, channels);
        const AudioDecodeResult result = DecodeAudioFile(path, kOutput);
        ASSERT_TRUE(result.clip) << kind.name << ": " << result.error;
        EXPECT_TRUE(result.error.empty());
        const AudioClip& clip = *result.clip;
        EXPECT_EQ(clip.name(), path.filename().string());
        EXPECT_EQ(clip.frequency(), 48000);
        EXPECT_EQ(clip.channels(), 2);
        // One video frame of tolerance, about 33 ms, leaves room for codecs that work in blocks.
        EXPECT_NEAR(clip.length(), 1.5, kOneFrame) << kind.name << " " << channels << " channels";
        // A 0.5 amplitude sine has an RMS of 0.354, in both output channels.
        EXPECT_NEAR(MiddleRms(clip, 0), 0.5 / std::sqrt(2.0), 0.02) << kind.name;
        EXPECT_NEAR(MiddleRms(clip, 1), 0.5 / std::sqrt(2.0), 0.02) << kind.name;
    }
}

// Encoder delay and padding are a large share of a very short song; it is whole all the same.
TEST_P(DecodeFormat, VeryShortSongsDecodeWhole) {
    const ToneFileKind& kind = GetParam();
    TempDir dir;
    // Both lengths use the same path, so the second song replaces the first.
    for (const double seconds : {0.2, 0.02}) {
        const fs::path path = dir.path() / ("short" + std::string(kind.extension));
        test::WriteToneFile(path, kind, seconds, 2);
        const AudioDecodeResult result = DecodeAudioFile(path, kOutput);
        ASSERT_TRUE(result.clip) << kind.name << " " << seconds << " s: " << result.error;
        EXPECT_NEAR(result.clip->length(), seconds, 0.025) << kind.name;
    }
}

// The last argument turns each kind's name into the test name suffix. GoogleTest accepts only
// unique names made of letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Songs, DecodeFormat,
                         testing::Values(test::kMp3, test::kM4a, test::kOggVorbis, test::kOpus, test::kFlac,
                                         test::kWav),
                         [](const auto& info) { return std::string(info.param.name); });

// The level shows that the downmix averages: two equal channels of amplitude 0.5 stay at an RMS of
// 0.354, where a plain sum would give 0.707. The rate changes in the same call.
TEST(DecodeAudio, MonoOutputMixesTheChannelsDown) {
    TempDir dir;
    const fs::path path = dir.path() / "stereo.flac";
    test::WriteToneFile(path, test::kFlac, 0.5, 2);
    const AudioDecodeResult result = DecodeAudioFile(path, AudioFormat{22050, SpeakerMode::Mono});
    ASSERT_TRUE(result.clip) << result.error;
    EXPECT_EQ(result.clip->channels(), 1);
    EXPECT_EQ(result.clip->frequency(), 22050);
    EXPECT_NEAR(result.clip->length(), 0.5, kOneFrame);
    EXPECT_NEAR(MiddleRms(*result.clip, 0), 0.5 / std::sqrt(2.0), 0.02);
}

// Good songs the broken files are made from.
struct GoodSongs {
    fs::path wav, flac, mp3, ogg, opus, m4a;
};

// Keeps the start of the file, so the headers there still describe the whole song while the data
// stops early.
void WriteHalf(const fs::path& path, const fs::path& good) {
    const std::string bytes = ReadBytes(good);
    WriteBytes(path, bytes.substr(0, bytes.size() / 2));
}

void WriteSpoiledMiddle(const fs::path& path, const fs::path& good) {
    const std::string bytes = ReadBytes(good);
    WriteBytes(path, test::Spoiled(bytes, bytes.size() / 2, 2000));
}

// One row of the table below. The maker is a plain function pointer, so its lambda can't capture
// anything and gets the path and the good songs as arguments.
struct BrokenFile {
    const char* name;
    // Makes the file at the given path from the good songs.
    void (*make)(const fs::path& path, const GoodSongs& good);
    const char* errorPart;  // text the error must contain
};

// The "missing" maker does nothing, so its path never exists. The named pipe must be recognised by
// its file type before it is opened for reading, as such an open normally blocks until a writer
// appears and the test would hang.
const BrokenFile kBrokenFiles[] = {
    {"missing", [](const fs::path&, const GoodSongs&) {}, "no such file"},
    {"empty", [](const fs::path& p, const GoodSongs&) { WriteBytes(p, ""); }, "empty"},
    {"directory", [](const fs::path& p, const GoodSongs&) { fs::create_directory(p); },
     "not a regular file"},
    {"named pipe", [](const fs::path& p, const GoodSongs&) { ::mkfifo(p.c_str(), 0600); },
     "not a regular file"},
    {"text", [](const fs::path& p, const GoodSongs&) {
         WriteBytes(p, "These are the lyrics, not the song.\n");
     }, "not a readable audio file"},
    {"png picture", [](const fs::path& p, const GoodSongs&) {
         static const char kPngStart[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\1\0\0\0\1\x08\x06\0\0\0";
         // The explicit length is needed because the data contains zero bytes, at which a string
         // built from the bare pointer would stop. The subtraction drops the literal's own
         // terminator.
         WriteBytes(p, std::string(kPngStart, sizeof kPngStart - 1));
     }, "not a readable audio file"},
    {"wav header only", [](const fs::path& p, const GoodSongs& good) {
         WriteBytes(p, ReadBytes(good.wav).substr(0, 44));
     }, "not a readable audio file"},
    {"wav cut in the header", [](const fs::path& p, const GoodSongs& good) {
         WriteBytes(p, ReadBytes(good.wav).substr(0, 20));
     }, ""},
    // Cut short or spoiled in the middle: one rule for every container.
    {"wav cut in half", [](const fs::path& p, const GoodSongs& good) { WriteHalf(p, good.wav); }, "truncated"},
    {"flac cut in half", [](const fs::path& p, const GoodSongs& good) { WriteHalf(p, good.flac); }, "truncated"},
    {"mp3 cut in half", [](const fs::path& p, const GoodSongs& good) { WriteHalf(p, good.mp3); }, "truncated"},
    {"ogg cut in half", [](const fs::path& p, const GoodSongs& good) { WriteHalf(p, good.ogg); }, "truncated"},
    {"opus cut in half", [](const fs::path& p, const GoodSongs& good) { WriteHalf(p, good.opus); }, "truncated"},
    {"ogg with noise after its headers", [](const fs::path& p, const GoodSongs& good) {
         const std::string bytes = ReadBytes(good.ogg);
         // Damage starts at a quarter of the file rather than at the half, and the expected text
         // says "after" where the files spoiled in the middle say "at".
         WriteBytes(p, test::Spoiled(bytes, bytes.size() / 4, bytes.size()));
     }, "corrupt audio data after "},
    {"mp3 spoiled in the middle", [](const fs::path& p, const GoodSongs& good) { WriteSpoiledMiddle(p, good.mp3); },
     "corrupt audio data at "},
    {"flac spoiled in the middle", [](const fs::path& p, const GoodSongs& good) { WriteSpoiledMiddle(p, good.flac); },
     "corrupt audio data at "},
    {"ogg spoiled in the middle", [](const fs::path& p, const GoodSongs& good) { WriteSpoiledMiddle(p, good.ogg); },
     "corrupt audio data at "},
    {"m4a spoiled in the middle", [](const fs::path& p, const GoodSongs& good) { WriteSpoiledMiddle(p, good.m4a); },
     "corrupt audio data at "},
    // Found by fuzzing: header fields that made FFmpeg allocate gigabytes.
    {"wav with a 4 GB info chunk", [](const fs::path& p, const GoodSongs& good) {
         std::string bytes = ReadBytes(good.wav);
         // The four bytes after the chunk name are its little-endian size: 0xF700001A is
         // 4143972378 bytes, far more than the file holds. The good WAV must contain a LIST chunk
         // for this to hit the right place, and the length argument is needed because of the zero
         // bytes.
         bytes.replace(bytes.find("LIST") + 4, 4, "\x1a\x00\x00\xf7", 4);
         WriteBytes(p, bytes);
     }, "not a readable audio file"},
    {"wav at 788 MHz", [](const fs::path& p, const GoodSongs& good) {
         std::string bytes = ReadBytes(good.wav);
         // Read as little-endian, the bytes are 0x2F001F40, which is 788537152 Hz.
         bytes.replace(24, 4, "\x40\x1f\x00\x2f", 4);  // the fmt chunk's sample rate
         WriteBytes(p, bytes);
     }, "unsupported sample format or rate"},
    {"m3u playlist naming a song", [](const fs::path& p, const GoodSongs& good) {
         // The playlist names a song that exists and decodes, so a decoder that followed the entry
         // would return a clip and fail the test.
         WriteBytes(p, "#EXTM3U\n#EXTINF:1,\n" + good.wav.string() + "\n");
     }, "not a readable audio file"},
};

TEST(DecodeAudio, BrokenFilesEndInAnErrorText) {
    TempDir dir;
    const GoodSongs good{dir.path() / "good.wav", dir.path() / "good.flac", dir.path() / "good.mp3",
                         dir.path() / "good.ogg", dir.path() / "good.opus", dir.path() / "good.m4a"};
    test::WriteToneFile(good.wav, test::kWav, 2.0, 1);
    // Only the first element spells out std::pair; it fixes the type for the braced ones. Six
    // seconds leave several whole Ogg pages before and after the point where a file is cut or
    // spoiled.
    for (const auto& [path, kind] : {std::pair{good.flac, test::kFlac}, {good.mp3, test::kMp3},
                                     {good.ogg, test::kOggVorbis}, {good.opus, test::kOpus}, {good.m4a, test::kM4a}})
        test::WriteToneFile(path, kind, 6.0, 1, 440.0, true);  // Ogg pages hold a second each
    for (const BrokenFile& broken : kBrokenFiles) {
        // The prefix keeps these files apart from the good ones, and the names carry no extension
        // that could hint at the format.
        const fs::path path = dir.path() / (std::string("broken ") + broken.name);
        broken.make(path, good);
        const AudioDecodeResult result = DecodeAudioFile(path, kOutput);
        // EXPECT rather than ASSERT lets the loop go on, so one failing row doesn't hide the
        // others.
        EXPECT_FALSE(result.clip) << broken.name;
        EXPECT_FALSE(result.error.empty()) << broken.name;
        EXPECT_NE(result.error.find(broken.errorPart), std::string::npos) << broken.name << ": " << result.error;
    }
}

TEST(DecodeAudio, RefusesSongsLongerThanTheCap) {
    TempDir dir;
    const fs::path path = dir.path() / "long.wav";
    // Low rates keep the file and the PCM small; the cap is in seconds.
    constexpr ToneFileKind kTinyWav{"WAV", "wav", "pcm_u8", ".wav", 4000};
    // With the cap at 25 minutes this is 1505 s, or 6020000 one-byte samples: about 6 MB on disk.
    test::WriteToneFile(path, kTinyWav, kMaxClipSeconds + 5.0, 1);
    const AudioDecodeResult result = DecodeAudioFile(path, AudioFormat{4000, SpeakerMode::Mono});
    EXPECT_FALSE(result.clip);
    EXPECT_NE(result.error.find("limit"), std::string::npos) << result.error;

    // A length the header announces is refused before the song is decoded, so the
    // error can say how long it is.
    constexpr ToneFileKind kTinierWav{"WAV", "wav", "pcm_u8", ".wav", 1000};
    // Two hours at 1000 one-byte samples per second take about 7.2 MB. The 110 Hz tone stays below
    // the 500 Hz that this rate can carry.
    test::WriteToneFile(path, kTinierWav, 2 * 3600.0, 1, 110.0);
    EXPECT_EQ(DecodeAudioFile(path, AudioFormat{4000, SpeakerMode::Mono}).error,
              "longer than the 25-minute limit (it lasts 2 h 0 min)");
}

TEST(DecodeAudio, DecodesFromMemoryAsFromAFile) {
    TempDir dir;
    const fs::path path = dir.path() / "tone.ogg";
    test::WriteToneFile(path, test::kOggVorbis, 0.5);
    const std::string bytes = ReadBytes(path);
    const AudioDecodeResult fromMemory = DecodeAudioBytes(
        {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, "tone.ogg", kOutput);
    const AudioDecodeResult fromFile = DecodeAudioFile(path, kOutput);
    ASSERT_TRUE(fromMemory.clip && fromFile.clip) << fromMemory.error << fromFile.error;
    // Compares samples exactly, so both entry points must produce identical output, not merely
    // similar sound.
    EXPECT_EQ(fromMemory.clip->data(), fromFile.clip->data());
}

// Gives up after 600 polls of 33 ms, about 20 s, and returns the request either way, so callers
// must check isDone() themselves.
AudioClipRequest& WaitUntilDone(AudioClipRequest& request) {
    // Polled once per simulated frame, as the main thread does.
    for (int frame = 0; frame < 30 * 20 && !request.isDone(); ++frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1000 / 30));
    }
    return request;
}

TEST(AudioClipRequest, FileAddressKeepsSpacesAndNonAsciiCharacters) {
    TempDir dir;
    // The literal "%20" must survive: an address is taken as a raw path, and decoding the escape
    // would look for a different folder.
    const fs::path folder = dir.path() / "My Music" / "Été 100%20";
    fs::create_directories(folder);
    const fs::path path = folder / "chanson d'été.mp3";
    test::WriteToneFile(path, test::kMp3, 0.5);
    // The same file is requested with and without the scheme, as both forms are accepted.
    for (const std::string& address : {"file://" + path.string(), path.string()}) {
        AudioClipRequest request = RequestAudioClip(address, kOutput);
        WaitUntilDone(request);
        ASSERT_TRUE(request.isDone());
        ASSERT_TRUE(request.result()) << address << ": " << request.error();
        EXPECT_EQ(request.result()->name(), "chanson d'été.mp3");
        EXPECT_NEAR(request.result()->length(), 0.5, kOneFrame);
    }
}

TEST(AudioClipRequest, FailuresCompleteWithAnErrorAndNoClip) {
    TempDir dir;
    // Covers a file that doesn't exist, a scheme other than file, and an address without a path.
    // Each must complete through the request instead of leaving the caller polling.
    for (const std::string& address : {"file://" + (dir.path() / "gone.mp3").string(),
                                       std::string("http://example.com/song.mp3"), std::string("file://")}) {
        AudioClipRequest request = RequestAudioClip(address, kOutput);
        WaitUntilDone(request);
        ASSERT_TRUE(request.isDone()) << address;
        EXPECT_FALSE(request.result()) << address;
        EXPECT_FALSE(request.error().empty()) << address;
    }
}

TEST(AudioClipRequest, DroppingARunningRequestCancelsIt) {
    TempDir dir;
    const fs::path path = dir.path() / "long.flac";
    test::WriteToneFile(path, test::kFlac, 60.0, 2);
    const auto start = std::chrono::steady_clock::now();
    { AudioClipRequest request = RequestAudioClip("file://" + path.string(), kOutput); }
    // The time covers both starting the request and destroying it at the end of its block, so
    // dropping it must not hold up the caller for long.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}


}  // namespace
}  // namespace pulsereel
