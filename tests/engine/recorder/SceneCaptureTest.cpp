// A scene recorded through the engine: the camera's picture each frame and the
// song the audio source plays, on the engine's clock.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/audio/AudioRuntime.h"
#include "engine/recorder/RecorderError.h"
#include "engine/recorder/RecorderStatus.h"
#include "engine/recorder/SceneCapture.h"
#include "engine/render/RenderRuntime.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/Mp4Inspector.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempDir.h"

namespace pulsereel::test {
namespace {

// Records real scenes through the engine and checks both the file and the engine's failure status.
// In the first test a Director component starts song and capture together, flashes a sprite at a
// known frame and finishes the capture, while the test runs engine frames until the completion
// callback has stored a path. The others hold a SceneCapture directly, or fail to construct one,
// to cover abandoning it, a picture of the wrong size and an unusable output path. Every test
// writes below its fixture's folder, so leftovers can be found by looking there.
constexpr int kFlashFrame = 37;  // frames after the capture starts
constexpr int kFramesPerSecond = 30;

/// Starts the song and the capture in its first Update, flashes white on the
/// capture's frame kFlashFrame, and finishes after two seconds.
class Director : public Behaviour {
public:
    RecorderSettings settings;
    Handle<Camera> camera;
    Handle<AudioSource> song;
    Handle<SpriteRenderer> flash;
    std::optional<std::string> completed;
    std::unique_ptr<SceneCapture> capture;
    // Stays at -1 until the first Update, which doubles as the sign that nothing has started yet.
    int frame = -1;

    void Update() override {
        // Song and capture start in the same Update, so the song's first sample and the capture's
        // frame 0 share one origin. Starting either a frame later would shift the sound against
        // the picture by 1/30 s.
        if (frame < 0) {
            song->Play();
            capture = std::make_unique<SceneCapture>(settings, camera, song, false,
                                                     [this](const std::string& path) { completed = path; });
        }
        // Counted after the start, so the Update that creates the capture is frame 0 and the flash
        // falls on the capture's own frame 37.
        ++frame;
        flash->color = frame == kFlashFrame ? Color::White() : Color::Black();
        // Frame 60 is the first one past two seconds. Finishing in its Update leaves frames 0 to
        // 59, the 60 packets the test expects.
        if (frame == 2 * kFramesPerSecond) capture->Finish();
    }
};

class SceneCaptureTest : public EngineTest {
protected:
    TempDir folder;
};

TEST_F(SceneCaptureTest, FlashAndClickOfTheSceneStayTogetherInTheFile) {
    // The same size as the recording set below; a picture of another size would fail the capture.
    RenderTargetPtr target = RenderRuntime::Current().device().CreateRenderTarget(64, 64, 0);
    auto camera = GameObject::Create("camera")->AddComponent<Camera>();
    camera->targetTexture = target;
    auto flash = GameObject::Create("flash")->AddComponent<SpriteRenderer>();
    flash->sprite = std::make_shared<Sprite>();  // no texture: plain colour
    flash->sprite->rect = {0, 0, 1000, 1000};

    const AudioFormat format;
    // At 48000 Hz this is 37 * 48000 / 30 = 59200, the sample that plays as frame 37 begins.
    const int clickSample = kFlashFrame * format.sampleRate / kFramesPerSecond;
    // Three seconds of interleaved stereo silence, one second more than is recorded, so the song
    // doesn't run out before the capture finishes.
    std::vector<float> samples(static_cast<std::size_t>(format.sampleRate) * 3 * 2, 0.0f);
    for (int i = clickSample; i < clickSample + 96; ++i) samples[2 * i] = samples[2 * i + 1] = 0.9f;
    auto song = GameObject::Create("song")->AddComponent<AudioSource>();
    song->clip = std::make_shared<AudioClip>("click", std::move(samples), 2, format.sampleRate);

    auto director = GameObject::Create("director")->AddComponent<Director>();
    director->settings.width = 64;
    director->settings.height = 64;
    director->settings.outputPath = folder / "scene.mp4";
    director->camera = camera;
    director->song = song;
    director->flash = flash;
    // Has to stop the test on failure, because the checks below dereference the completed path.
    ASSERT_TRUE(RunFramesUntil(engine, [&] { return director->completed.has_value(); }));

    const FileFacts facts = Inspect(*director->completed);
    EXPECT_EQ(facts.video.packets, 2 * kFramesPerSecond);
    EXPECT_NEAR(facts.audio.duration, 2.0, 1.0 / kFramesPerSecond);
    // Both searches keep the first match: once a time is no longer negative, later bright pictures
    // or loud samples can't replace it.
    double flashTime = -1;
    for (const DecodedPicture& picture : DecodePictures(*director->completed))
        if (picture.meanLuma > 128 && flashTime < 0) flashTime = picture.time;
    const DecodedSound sound = DecodeSound(*director->completed);
    double clickTime = -1;
    for (std::size_t i = 0; i < sound.mono.size() && clickTime < 0; ++i)
        if (std::fabs(sound.mono[i]) > 0.45f) clickTime = sound.start + static_cast<double>(i) / sound.sampleRate;
    EXPECT_NEAR(flashTime, kFlashFrame / double(kFramesPerSecond), 1e-6);
    EXPECT_NEAR(clickTime, flashTime, 1.0 / kFramesPerSecond);
}

TEST_F(SceneCaptureTest, AbandonedCaptureLeavesNoFile) {
    RenderTargetPtr target = RenderRuntime::Current().device().CreateRenderTarget(64, 64, 0);
    auto camera = GameObject::Create("camera")->AddComponent<Camera>();
    camera->targetTexture = target;
    RecorderSettings settings;
    settings.width = 64;
    settings.height = 64;
    settings.outputPath = folder / "gone.mp4";
    bool completed = false;
    {
        // Destroyed at the end of this block without a call to Finish, which is what abandons the
        // recording after ten frames.
        SceneCapture capture(settings, camera, nullptr, false, [&](const std::string&) { completed = true; });
        engine.RunFrames(10);
    }
    // Further frames give a completion that was wrongly queued the chance to run and set the flag.
    engine.RunFrames(5);
    EXPECT_FALSE(completed);
    // An empty folder rules out a leftover temporary as well as the finished file.
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST_F(SceneCaptureTest, AFailureReachesTheEngineStatusAtOnceThoughNoOwnerListens) {
    RenderTargetPtr target = RenderRuntime::Current().device().CreateRenderTarget(32, 32, 0);
    auto camera = GameObject::Create("camera")->AddComponent<Camera>();
    camera->targetTexture = target;
    RecorderSettings settings;
    settings.width = 64;  // the camera's picture does not fit: the first frame fails the recording
    settings.height = 64;
    settings.outputPath = folder / "failed.mp4";
    // The completion callback is empty and no error callback is passed, so the failure has to be
    // found through the engine's status service.
    SceneCapture capture(settings, camera, nullptr, false, {});
    const RecorderStatus& status = engine.Service<RecorderStatus>();
    ASSERT_TRUE(RunFramesUntil(engine, [&] { return status.failure().has_value(); }, 5));
    EXPECT_EQ(*status.failure(), "a frame of 32x32 does not fit a recording of 64x64");
    EXPECT_TRUE(std::filesystem::is_empty(folder.path())) << "the failed file is gone before the failure is told";
}

TEST_F(SceneCaptureTest, ARefusedStartReachesTheEngineStatusToo) {
    RecorderSettings settings;
    settings.width = 64;
    settings.height = 64;
    // The folder "gone" is not created, so the output has no place to go and the constructor has
    // to throw.
    settings.outputPath = folder / "gone" / "never.mp4";
    EXPECT_THROW(SceneCapture(settings, Handle<Camera>(), nullptr, false, {}), RecorderError);
    // The exception reaches just the caller, so the status is checked separately. Stopping here
    // when it is empty protects the dereference below.
    ASSERT_TRUE(engine.Service<RecorderStatus>().failure());
    EXPECT_THAT(*engine.Service<RecorderStatus>().failure(), ::testing::HasSubstr("is not usable"));
}

}  // namespace
}  // namespace pulsereel::test
