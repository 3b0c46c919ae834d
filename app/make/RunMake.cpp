#include "app/make/RunMake.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <future>
#include <span>
#include <thread>

#include "app/demo/SamplePhotos.h"
#include "app/host/DesktopHost.h"
#include "app/make/BuiltInCatalogue.h"
#include "app/make/CompositionBuilder.h"
#include "app/make/ModuleSession.h"
#include "engine/audio/AudioDecoder.h"
#include "engine/audio/AudioRuntime.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Assets.h"
#include "engine/media/ImageFiles.h"
#include "engine/recorder/RecorderStatus.h"
#include "engine/render/RenderRuntime.h"
#include "module/export/ApplyExportSetting.h"
#include "module/export/CaptureController.h"
#include "module/export/DialogManager.h"
#include "module/catalogue/ParticleList.h"
#include "module/shell/ModuleTypes.h"

namespace pulsereel {

namespace {

/// The built-in song the editor starts with.
constexpr std::string_view kBuiltInSong = "audio/DefaultSong.m4a";
/// Engine seconds after the song's end within which the file must be complete and
/// handed over (the interstitial included); beyond that the export is stuck.
constexpr double kHandOverSeconds = 60;
/// Module log lines kept to explain a failed export.
constexpr std::size_t kKeptLogLines = 8;

std::atomic<bool> interrupted{false};

void OnInterrupt(int) { interrupted = true; }

struct Failure {
    std::string message;
};

int Fail(const std::string& message) {
    std::fprintf(stderr, "pulsereel: %s\n", message.c_str());
    return 1;
}


std::shared_ptr<Sprite> SpriteOf(TexturePtr texture) { return std::make_shared<Sprite>(Sprite::FromTexture(std::move(texture))); }

/// The user's photos that the video shows, decoded for its size (large photos are
/// reduced while decoding); without any, the sample photos: the first in a theme,
/// all in a slideshow. A slideshow has six slots, so photos after the sixth are
/// never shown and not decoded: memory stays bounded however many are given.
std::vector<std::shared_ptr<Sprite>> LoadPhotos(const MakeOptions& options, int width, int height) {
    std::vector<std::shared_ptr<Sprite>> photos;
    if (options.photos.empty()) {
        for (TexturePtr& sample : MakeSamplePhotos()) photos.push_back(SpriteOf(std::move(sample)));
        if (!options.transition) photos.resize(1);
        return photos;
    }
    const std::size_t shown = std::min(options.photos.size(), EditorDefaults::kSlideshowPhotos);
    if (shown < options.photos.size() && options.verbosity != Verbosity::Quiet)
        std::fprintf(stderr, "pulsereel: a slideshow shows the first %zu photos; the other %zu are left out\n", shown,
                     options.photos.size() - shown);
    const std::span<const std::filesystem::path> paths = std::span(options.photos).first(shown);
    std::vector<DecodedImage> decoded = DecodeImageFiles(paths, DecodeOptions{width, height});
    for (std::size_t i = 0; i < decoded.size(); ++i) {
        if (!decoded[i].texture) throw Failure{paths[i].string() + ": " + decoded[i].error};
        photos.push_back(SpriteOf(std::move(decoded[i].texture)));
    }
    return photos;
}

AudioClipPtr LoadSong(const MakeOptions& options) {
    if (!options.song) {
        AudioClipPtr song = Assets::Load<AudioClip>(kBuiltInSong);
        if (!song) throw Failure{"the built-in song is missing from the content"};
        return song;
    }
    AudioDecodeResult decoded = DecodeAudioFile(*options.song, AudioRuntime::Current().system().format());
    if (!decoded.clip) throw Failure{options.song->string() + ": " + decoded.error};
    return decoded.clip;
}

/// Module log lines: all of them shown with --verbose, the last few kept otherwise.
class ModuleLog {
public:
    explicit ModuleLog(bool verbose)
        : previous_(Log::SetSink([this, verbose](LogLevel level, std::string_view line) {
              if (verbose) std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(LogLevelName(level).size()),
                                        LogLevelName(level).data(), static_cast<int>(line.size()), line.data());
              if (level >= LogLevel::Warning || line.find("error") != std::string_view::npos ||
                  line.find("EX") != std::string_view::npos) {
                  lines_.emplace_back(line);
                  if (lines_.size() > kKeptLogLines) lines_.pop_front();
              }
          })) {}
    ~ModuleLog() { Log::SetSink(std::move(previous_)); }
    std::string Last() const { return lines_.empty() ? std::string() : lines_.back(); }

private:
    Log::Sink previous_;
    std::deque<std::string> lines_;
};

/// The export's own progress: the dialog's bar, the frames recorded so far.
ProgressSample Sample(std::int64_t recordedFrames, double songSeconds, double wallSeconds) {
    ProgressSample sample;
    if (DialogManager::instance != nullptr && DialogManager::instance->downloaderSlide)
        sample.fraction = DialogManager::instance->downloaderSlide->fillAmount();
    sample.frame = recordedFrames;
    sample.mediaSeconds = static_cast<double>(recordedFrames) / CaptureController::kFrameRate;
    sample.totalSeconds = songSeconds;
    sample.wallSeconds = wallSeconds;
    return sample;
}

/// The folder the video goes to as its printed path should show it: absolute,
/// without "." or ".." in it.
std::filesystem::path OutputFolder(const MakeOptions& options) {
    const std::filesystem::path folder = std::filesystem::absolute(options.outDir.value_or(std::filesystem::current_path()));
    std::error_code error;
    std::filesystem::path resolved = std::filesystem::weakly_canonical(folder, error);
    return error ? folder.lexically_normal() : resolved;
}

/// Why the settings cannot be kept where the environment says, or none.
std::optional<std::string> CheckDataFolder() {
    const std::filesystem::path folder = Application::PersistentDataPath();
    std::error_code error;
    if (std::filesystem::is_directory(folder, error)) return std::nullopt;
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0' && !std::filesystem::is_directory(home, error))
        return "HOME is " + std::string(home) + ", which does not exist; set HOME or XDG_DATA_HOME to a folder for the settings";
    return "cannot make the settings folder " + folder.string();
}

int Export(const MakeOptions& options, ProgressReporter& progress) {
    if (const auto refused = CheckDataFolder()) return Fail(*refused);
    const int quality = options.quality.value_or(EditorDefaults::kQuality);
    EngineSettings settings;
    settings.randomSeed = options.seed;
    const VideoSize video = *VideoSizeFor(quality);  // the options allow these qualities only
    settings.screenWidth = video.width;
    settings.screenHeight = video.height;
    settings.drawScreen = false;       // no window: only the recorded picture is drawn
    settings.waitForRequests = true;   // the same video however fast the song decodes
    Engine engine(settings);
    ModuleLog moduleLog(options.verbosity == Verbosity::Verbose);

    DesktopHostSettings hostSettings;
    hostSettings.outputFolder = OutputFolder(options);
    hostSettings.loseFocusAt = options.loseFocusAt;
    hostSettings.notices = options.verbosity == Verbosity::Quiet ? nullptr : stderr;
    auto host = std::make_shared<DesktopHost>(engine.hostMessages(), hostSettings);
    ModuleSession session(engine, host);

    const BuiltInCatalogue catalogue;
    if (const auto refused = CheckChoices(catalogue, options, std::max<std::size_t>(options.photos.size(), 1)))
        return Fail(*refused);
    CompositionInputs inputs;
    // The photos decode beside the song; a photo's error still comes first.
    auto photos = std::async(std::launch::async, [&] { return LoadPhotos(options, video.width, video.height); });
    std::exception_ptr songError;
    try {
        inputs.song = LoadSong(options);
    } catch (...) {
        songError = std::current_exception();
    }
    inputs.photos = photos.get();
    if (songError) std::rethrow_exception(songError);
    inputs.songPath = options.song ? options.song->string() : std::string();
    const double songSeconds = inputs.song->length();
    Compose(session.exportState(), catalogue, options, std::move(inputs));

    const auto started = std::chrono::steady_clock::now();
    const auto wallSeconds = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(); };
    const RecorderStatus& recorder = engine.Service<RecorderStatus>();
    session.StartExport();
    std::int64_t recordedFrames = 0;
    bool recorded = false;
    bool recording = false;
    while (!session.ReturnedToEditor()) {
        // The recorder's first failure ends the export: the file cannot be made any more.
        if (recorder.failure()) return Fail("the export did not finish: Recorder: " + *recorder.failure());
        if (interrupted) {
            // Until the song has been recorded, nothing is kept. After that the file is
            // completed and kept, and reported, without waiting for the hand-over.
            if (!recorded || recording) return Fail("interrupted; no video was written");
            if (host->finishedFile()) break;
        }
        engine.RunFrame();
        recording = CaptureController::instance != nullptr && CaptureController::instance->inProgress();
        if (recording) ++recordedFrames;
        recorded = recorded || recording;
        if (recorded && !recording) RenderRuntime::Current().SetDrawing(false);  // nobody sees the hand-over's frames
        const double recordedSeconds = static_cast<double>(recordedFrames) / CaptureController::kFrameRate;
        host->OnFrame(recording ? std::optional<double>(recordedSeconds) : std::nullopt);
        progress.Update(Sample(recordedFrames, songSeconds, wallSeconds()));
        if (!recording) {
            // Loading, or the encoder finishing the file on its workers: leave them the cores.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (!recorded && Time::UnscaledTime() > kHandOverSeconds)
                return Fail("the export did not start: " + moduleLog.Last());
            if (recorded && Time::UnscaledTime() > songSeconds + kHandOverSeconds)
                return Fail("the export did not finish: " + moduleLog.Last());
        }
    }
    if (host->failed()) return Fail("export abandoned: another program took the audio focus; no video was written");
    const std::optional<std::string> file = host->finishedFile();
    if (!file || (!host->handOver() && !interrupted)) return Fail("the export ended without a video: " + moduleLog.Last());
    ProgressSample done = Sample(recordedFrames, songSeconds, wallSeconds());
    done.fraction = 1;  // the dialog has gone with the export screen
    progress.Finish(done);
    std::printf("%s\n", file->c_str());
    return 0;
}

}  // namespace

int RunMake(const MakeOptions& options, ProgressReporter& progress) {
    interrupted = false;
    const auto previousInterrupt = std::signal(SIGINT, OnInterrupt);
    const auto previousTerminate = std::signal(SIGTERM, OnInterrupt);
    int status;
    try {
        status = Export(options, progress);
    } catch (const Failure& failure) {
        status = Fail(failure.message);
    } catch (const std::exception& error) {
        status = Fail(error.what());
    }
    std::signal(SIGINT, previousInterrupt);
    std::signal(SIGTERM, previousTerminate);
    return status;
}

int ListContent(std::FILE* out) {
    try {
        Engine engine;  // the lists are object templates, built in an engine
        RegisterModuleComponents();
        const BuiltInCatalogue catalogue;
        const auto freeText = [](bool free) { return free ? "free" : "locked"; };
        std::fprintf(out, "templates (--template ID)\n");
        for (const CategoryList& category : catalogue.categories())
            if (category._myParticleList)
                for (const ParticlePrefab& record : category._myParticleList->_particlePrefab)
                    std::fprintf(out, "  %4d  %-22s %-10s %s\n", record.UniqueID, record._Name.c_str(),
                                 category.CategoryName.c_str(), freeText(record._UnlockDefault));
        std::fprintf(out, "themes, for one photo (--theme ID)\n");
        for (const ThemePrefabList& theme : catalogue.themes())
            std::fprintf(out, "  %4d  %-22s %s\n", theme.id, theme.ThemeName.c_str(), freeText(theme.IsUnlockedDefault));
        std::fprintf(out, "transitions, for a slideshow (--transition ID)\n");
        for (const Transactions& transition : catalogue.transitions())
            std::fprintf(out, "  %4d  %-22s %s\n", transition.id, transition.TransactionName.c_str(),
                         freeText(transition.IsUnlockedDefault));
        return 0;
    } catch (const std::exception& error) {
        return Fail(error.what());
    }
}

MakeOptions DemoOptions() { return {}; }

}  // namespace pulsereel
