/*
 * Drives the editor to a finished video and measures how closely a picture of that video matches
 * the preview. Input goes in as host messages and taps, and each wait runs engine frames up to a
 * bound, so a stalled screen ends in a failed expectation instead of a hang. Preview pictures are
 * stored under the song time at which they were taken, and that time later picks the decoded
 * picture to convert, scale and score.
 */
#include "tests/module/editor_export/EditorToVideoFixture.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "engine/audio/AudioSource.h"
#include "engine/data/ObjectFile.h"
#include "module/editor/AudioHelperMain.h"
#include "module/editor/Projector.h"
#include "module/shell/HostProtocol.h"
#include "module/shell/ScreenList.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/KickSong.h"
#include "tests/support/ScreenProbe.h"
#include "tests/support/ToneFile.h"

namespace pulsereel::test {

namespace {

AudioSource& SongPlayer() { return *AudioHelperMain::instance->audioSourceAndroid; }

// Rounds before clamping, so -3.2 gives 0, 254.6 gives 255 and overshoot from the colour
// conversion cannot wrap around.
std::uint8_t ToByte(double value) { return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L)); }

}  // namespace

void EditorToVideoTest::SetUp() {
    stage = std::make_unique<EditorStage>(engine, folder / "data");
    engine.scenes().SetBuilder(std::string(kExportScene), SceneFileBuilder(std::string(kExportScene)));
    std::filesystem::create_directories(folder / "videos");
    host->Answer(std::string(host::kInstance), HostObject{std::string(host::kPluginClass), 7});
    host->Answer(std::string(host::kGetRfailed), std::string("false"));
    host->Answer(std::string(host::kGetDirectoryDCIM), (folder / "videos").string());
    host->Answer(std::string(host::kPlayerScreen), std::string());
    HostBridge::Attach(host);
    // Opened last, so the export scene's builder and the host's answers are in place before any
    // screen code runs.
    stage->Open();
}

void EditorToVideoTest::TearDown() { HostBridge::Detach(); }

void EditorToVideoTest::Send(const std::string& object, const std::string& operation, const std::string& argument) {
    engine.hostMessages().Send(object, operation, argument);
    engine.RunFrame();
}

// Adding 0.5 rounds to the nearest frame; plain truncation would lose one whenever the product
// lands just below a whole number.
void EditorToVideoTest::Run(double seconds) { engine.RunFrames(static_cast<int>(seconds * engine.settings().frameRate + 0.5)); }

std::string EditorToVideoTest::WriteSong(const std::string& name, double seconds) {
    KickPattern pattern;
    pattern.seconds = seconds;
    pattern.sampleRate = kWav.sampleRate;
    const auto song = MakeKickSong(pattern);
    const auto path = folder / name;
    WriteSongFile(path, kWav, song->data(), song->channels());
    return path.string();
}

std::string EditorToVideoTest::WritePhoto(const std::string& name, std::uint32_t colour) {
    // The fourth quadrant is the complement of the first: 0xE04060 gives 0x1FBF9F.
    const auto bytes = EncodeJpeg(QuadrantPicture(600, 800, {colour, 0x40A0E0, 0xF0C040, colour ^ 0xFFFFFF}));
    return folder.Write(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())).string();
}

// Gives up after 1800 frames and returns what it has, so callers must check the size.
std::map<double, PixelBuffer> EditorToVideoTest::KeepPreview(const std::vector<double>& songTimes) {
    std::map<double, PixelBuffer> kept;
    for (int frame = 0; frame < 30 * 60 && kept.size() < songTimes.size(); ++frame) {
        engine.RunFrame();
        const AudioSource& song = SongPlayer();
        if (!song.isPlaying()) continue;
        // A wanted time counts as taken once some key has reached it. With 0.5 and 1.0, a picture
        // kept at 0.5 leaves 1.0 open. Two times passed in the same frame would share one entry.
        for (double wanted : songTimes)
            if (song.time() >= wanted - 1e-6 && !std::ranges::any_of(kept, [&](const auto& k) { return k.first >= wanted - 1e-6; }))
                kept.emplace(song.time(), Projector::instance->rednTexture->pixels());
    }
    return kept;
}

// The song must already be playing, otherwise the wait ends at once.
void EditorToVideoTest::Replay() {
    for (int frame = 0; frame < 30 * 60 && SongPlayer().isPlaying(); ++frame) engine.RunFrame();
    Run(0.2);  // the replay controls come up
    ASSERT_TRUE(ScreenProbe::Tap("EditorCanvas/PreviewPanel/BottomBar/ReplayButton"));
}

std::filesystem::path EditorToVideoTest::ExportAt720() {
    const std::string complete(host::kVideoComplete);
    EXPECT_TRUE(ScreenProbe::Tap("EditorCanvas/PreviewPanel/BottomBar/ExportButton"));
    Run(0.4);
    EXPECT_TRUE(ScreenProbe::Tap("EditorCanvas/VideoQuality/Res720"));
    for (int frame = 0; frame < 30 * 60 && host->CallsOf(complete).empty(); ++frame) {
        engine.RunFrame();
        // The recorder finishes on its workers; let them while the offline clock waits.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    const auto calls = host->CallsOf(complete);
    // An empty path tells the caller to stop, since ADD_FAILURE does not end the test.
    if (calls.empty()) {
        ADD_FAILURE() << "the recording never completed";
        return {};
    }
    return std::get<std::string>(calls.front().arguments.at(0));
}

// Needs a non-empty list, and the reference is valid only as long as that list. On a tie the
// earlier entry wins.
const DecodedPicture& EditorToVideoTest::PictureAt(const std::vector<DecodedPicture>& pictures, double seconds) {
    return *std::ranges::min_element(pictures, {}, [&](const DecodedPicture& p) { return std::abs(p.time - seconds); });
}

// Expects unpadded planes in the order Y, Cb, Cr, with chroma halved both ways and odd sizes
// rounded up. The size must be the decoded picture's own: 720x1280 means 921600 luma bytes, then
// 230400 for each chroma plane.
PixelBuffer EditorToVideoTest::ToRgba(const DecodedPicture& decoded, int width, int height) {
    PixelBuffer picture(width, height);
    const std::uint8_t* luma = decoded.yuv.data();
    const std::uint8_t* cb = luma + static_cast<std::size_t>(width) * height;
    const std::uint8_t* cr = cb + static_cast<std::size_t>((width + 1) / 2) * ((height + 1) / 2);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Each 2x2 block shares one sample: at width 720, pixel (5, 3) reads 1 * 360 + 2 =
            // 362.
            const std::size_t chroma = static_cast<std::size_t>(y / 2) * ((width + 1) / 2) + x / 2;
            // Video-range luma is stretched to full range: 16 becomes 0 and 235 becomes 255.
            const double l = 1.164383 * (luma[static_cast<std::size_t>(y) * width + x] - 16);
            const double u = cb[chroma] - 128.0, v = cr[chroma] - 128.0;
            std::uint8_t* out = picture.Row(y) + static_cast<std::size_t>(x) * 4;
            out[0] = ToByte(l + 1.792741 * v);
            out[1] = ToByte(l - 0.213249 * u - 0.532909 * v);
            out[2] = ToByte(l + 2.112402 * u);
            out[3] = 255;
        }
    return picture;
}

// Blends the four source pixels around each target pixel's centre; at half size this is exactly
// the mean of a 2x2 block.
PixelBuffer EditorToVideoTest::Reduced(const PixelBuffer& full, int width, int height) {
    PixelBuffer reduced(width, height);
    // Clamping repeats the edge, needed because the last column at equal size asks for x0 + 1, one
    // past the end.
    const auto at = [&](int x, int y, int c) {
        return static_cast<double>(full.Row(std::clamp(y, 0, full.height - 1))[static_cast<std::size_t>(std::clamp(x, 0, full.width - 1)) * 4 + c]);
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The half-pixel shifts align centres: from 720 to 360 wide, x = 0 maps to 0.5, midway
            // between columns 0 and 1.
            const double fx = (x + 0.5) * full.width / width - 0.5, fy = (y + 0.5) * full.height / height - 0.5;
            const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
            const double tx = fx - x0, ty = fy - y0;
            for (int c = 0; c < 4; ++c)
                reduced.Row(y)[static_cast<std::size_t>(x) * 4 + c] =
                    ToByte((at(x0, y0, c) * (1 - tx) + at(x0 + 1, y0, c) * tx) * (1 - ty) + (at(x0, y0 + 1, c) * (1 - tx) + at(x0 + 1, y0 + 1, c) * tx) * ty);
        }
    return reduced;
}

// A preview that is larger or of another shape scores 0, so it fails any threshold instead of
// being compared out of step.
double EditorToVideoTest::Psnr(const PixelBuffer& expected, const DecodedPicture& decoded, int width, int height) {
    if (expected.width > width || expected.height > height) return 0;
    // Cross-multiplying avoids division and tolerates a size rounded to whole pixels: against
    // 720x1280, 405x720 differs by 0 and 406x720 by 1280, which still passes, but 407x720 does
    // not.
    if (std::abs(expected.width * height - expected.height * width) > std::max(width, height)) return 0;  // another shape
    PixelBuffer shown = ToRgba(decoded, width, height);
    if (expected.width != width || expected.height != height) shown = Reduced(shown, expected.width, expected.height);
    // The watermark strip is scaled to the preview and rounded up so no part of it is scored: at
    // height 720 it takes 62 rows, leaving 658.
    const int rows = expected.height - (kWatermarkRows * expected.height + height - 1) / height;
    double squares = 0;
    const std::size_t compared = static_cast<std::size_t>(expected.width) * rows * 4;
    for (std::size_t i = 0; i < compared; ++i) {
        // Alpha is skipped, hence the 3 rather than 4 in the mean below.
        if (i % 4 == 3) continue;
        const double d = static_cast<double>(expected.rgba[i]) - shown.rgba[i];
        squares += d * d;
    }
    const double mean = squares / (3.0 * expected.width * rows);
    // Identical pictures would divide by zero, so they score 99. A score of 30 dB corresponds to a
    // mean square of about 65, or roughly 8 levels per channel.
    return mean == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mean);
}

}  // namespace pulsereel::test
