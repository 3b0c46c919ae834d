#pragma once
// The generated editor screen and the generated export screen over the real
// content, with a recording host that answers as a phone does. A composition is
// made in the editor by host messages and taps only; the preview picture is kept
// at chosen song times; the export is reached by the export button and the 720
// quality, and the recorded video is decoded to compare frame by frame.
//
// Requests are waited for (as in an export), so the editor's song and photos
// arrive on the same frames every run.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Texture.h"
#include "tests/support/EditorStage.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Mp4Inspector.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/TempDir.h"

namespace pulsereel::test {

class EditorToVideoTest : public ::testing::Test {
protected:
    static constexpr double kSongSeconds = 1.2;

    void SetUp() override;
    void TearDown() override;

    /// Sends a host message and runs the frame that delivers it.
    void Send(const std::string& object, const std::string& operation, const std::string& argument);
    void Run(double seconds);
    /// A song of kicks at 120 BPM written as WAV; returns its path.
    std::string WriteSong(const std::string& name, double seconds = kSongSeconds);
    /// A JPEG with four coloured quadrants; returns its path.
    std::string WritePhoto(const std::string& name, std::uint32_t colour);

    /// Runs the editor and keeps a copy of the preview picture on the first frame at or
    /// after each of `songTimes` of the song playing; returns them by the song time shown.
    std::map<double, PixelBuffer> KeepPreview(const std::vector<double>& songTimes);
    /// Waits for the song's end and taps the replay control.
    void Replay();
    /// The export button, the 720 quality, the recording to its end; the video's path.
    std::filesystem::path ExportAt720();
    /// The decoded picture whose time is nearest `seconds`.
    static const DecodedPicture& PictureAt(const std::vector<DecodedPicture>& pictures, double seconds);
    /// The bottom strip of a video picture that holds the watermark, which only the
    /// video has (the editor shows it over the preview, not in it).
    static constexpr int kWatermarkRows = 110;
    /// The same picture through the video's encoding and colour conversion (about
    /// 36 dB here); a wrong theme, photo or template, or a composition a frame or a
    /// beat apart from the song, stays well below.
    static constexpr double kSamePictureDb = 30.0;
    static PixelBuffer ToRgba(const DecodedPicture& decoded, int width, int height);
    /// Peak signal-to-noise ratio in dB of a decoded BT.709 width x height video picture
    /// against an RGBA picture, over the three colour channels, above the watermark.
    /// The live preview is drawn at the size it is shown at: a smaller picture of the
    /// same shape is compared with the video picture reduced to its size.
    static double Psnr(const PixelBuffer& expected, const DecodedPicture& decoded, int width, int height);
    /// Each pixel the mean of the pixels of `full` under it.
    static PixelBuffer Reduced(const PixelBuffer& full, int width, int height);

    Engine engine{EngineSettings{.waitForRequests = true}};
    LogCapture log;
    TempDir folder;
    std::shared_ptr<RecordingHost> host = std::make_shared<RecordingHost>();
    std::unique_ptr<EditorStage> stage;
};

}  // namespace pulsereel::test
