/*
 * Turns the command line and the saved settings into one run of the studio window.
 * ParseStudioArguments fills the options, WithSavedSettings completes what they leave open, and
 * RunStudio then prepares the videos folder, loads a transcript to play if one is named, and
 * builds the engine and the studio on top. It steps the studio until that ends, printing the path
 * of a video when it is handed over. Afterwards it saves the picker folders, reports a failure of
 * the run, and writes the recorded transcript last.
 */
#include "app/studio/RunStudio.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string_view>

#include "app/host/store/StoreSettingsFile.h"
#include "app/studio/Studio.h"
#include "app/transcript/TranscriptRecorder.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace pulsereel {

namespace {

// Reads "450x800" by splitting at the first x and demanding that both halves are used up: for
// "450x800x2" the second stoi stops after 3 of 5 characters, so the text is refused. The outputs
// may already be changed when it returns false.
bool ParseSize(std::string_view text, int& width, int& height) {
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    try {
        std::size_t used = 0;
        width = std::stoi(std::string(text.substr(0, x)), &used);
        if (used != x) return false;
        height = std::stoi(std::string(text.substr(x + 1)), &used);
        if (used != text.size() - x - 1) return false;
    } catch (const std::logic_error&) {
        return false;
    }
    return width >= 90 && height >= 160 && width <= 8192 && height <= 8192;
}

}  // namespace

// An option that takes a value matches only if another argument follows, so a trailing --out ends
// in the unknown argument message. The options read before an error stay written.
std::optional<std::string> ParseStudioArguments(int count, const char* const* arguments, StudioOptions& options) {
    for (int i = 0; i < count; ++i) {
        const std::string_view argument = arguments[i];
        if (argument == "--size" && i + 1 < count) {
            if (!ParseSize(arguments[++i], options.width, options.height))
                return "pulsereel studio: --size takes WIDTHxHEIGHT in points, at least 90x160";
        } else if (argument == "--out" && i + 1 < count) {
            options.outputFolder = arguments[++i];
        } else if (argument == "--ads" && i + 1 < count) {
            const std::string_view mode = arguments[++i];
            options.adsGiven = true;
            // The two flags are independent: no-fill clears fill, closed-early clears grantReward,
            // and fill leaves both true. A misspelt mode also sets them, but the check below then
            // returns an error.
            options.ads.fill = mode != "no-fill";
            options.ads.grantReward = mode != "closed-early";
            if (mode != "fill" && mode != "no-fill" && mode != "closed-early")
                return "pulsereel studio: --ads takes fill, no-fill or closed-early";
        } else if (argument == "--record" && i + 1 < count) {
            options.recordFile = arguments[++i];
        } else {
            return "pulsereel studio: unknown argument " + std::string(argument) +
                   " (options: --size WxH, --out DIR, --ads fill|no-fill|closed-early, --record FILE)";
        }
    }
    return std::nullopt;
}

StudioOptions WithSavedSettings(StudioOptions options, const StudioSettings& saved) {
    if (!options.store) options.store = saved.store;
    if (!options.adsGiven) options.ads = saved.ads;
    // Passing an error code keeps is_directory from throwing; a saved folder that is empty,
    // deleted or unreadable is simply not taken over.
    std::error_code error;
    if (options.picturesFolder.empty() && std::filesystem::is_directory(saved.picturesFolder, error))
        options.picturesFolder = saved.picturesFolder;
    if (options.musicFolder.empty() && std::filesystem::is_directory(saved.musicFolder, error)) options.musicFolder = saved.musicFolder;
    return options;
}

std::filesystem::path DefaultVideoFolder() {
    std::filesystem::path base;
    // A variable that is set but empty counts as unset, otherwise the folder would become a
    // relative path.
    if (const char* videos = std::getenv("XDG_VIDEOS_DIR"); videos != nullptr && *videos != '\0') {
        base = videos;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        base = std::filesystem::path(home) / "Videos";
    } else {
        base = std::filesystem::current_path();
    }
    return base / "Pulsereel";
}

int RunStudio(const StudioOptions& given) {
    const std::filesystem::path settingsFile = StudioSettingsFile();
    LoadedStudioSettings saved = LoadStudioSettings(settingsFile, Application::PersistentDataPath());
    if (!saved.problem.empty()) std::fprintf(stderr, "pulsereel studio: %s\n", saved.problem.c_str());
    // Earlier versions kept the store beside the module's data.
    if (!saved.settings.store) saved.settings.store = store::StoreSettingsIn(Application::PersistentDataPath());
    const StudioOptions options = WithSavedSettings(given, saved.settings);
    const std::filesystem::path videos = options.outputFolder.empty() ? DefaultVideoFolder() : options.outputFolder;
    std::error_code error;
    // A folder that already exists is no error here, so this runs the same on the first start and
    // on later ones.
    std::filesystem::create_directories(videos, error);
    if (error) {
        std::fprintf(stderr, "pulsereel studio: cannot make the videos folder %s: %s\n", videos.string().c_str(),
                     error.message().c_str());
        return 1;
    }
    EngineSettings settings;
    settings.clockMode = ClockMode::Realtime;
    // Declared before the studio, which gets a pointer to it, so that it is destroyed after the
    // studio.
    std::optional<Transcript> script;
    if (!options.playFile.empty()) {
        auto loaded = LoadTranscript(options.playFile);
        if (const auto* refused = std::get_if<std::string>(&loaded)) {
            std::fprintf(stderr, "pulsereel run: %s\n", refused->c_str());
            return 1;
        }
        script = std::get<Transcript>(std::move(loaded));
        // Has to be set before the engine is built from these settings, so that the run starts
        // from the transcript's random seed.
        settings.randomSeed = script->seed;
    }
    // The module logs every step; as with make, only what went wrong reaches the terminal.
    Log::SetMinimumLevel(LogLevel::Warning);
    Engine engine(settings);
    std::unique_ptr<Studio> studio;
    try {
        // A runtime_error during construction ends the run with its message and status 1, before
        // any settings are saved.
        studio = std::make_unique<Studio>(engine, options, videos, StudioWindowSettings{options.width, options.height},
                                          script ? &*script : nullptr);
    } catch (const std::runtime_error& failure) {
        std::fprintf(stderr, "pulsereel studio: %s\n", failure.what());
        return 1;
    }
    std::optional<TranscriptRecorder> recorder;
    if (!options.recordFile.empty()) {
        Transcript header;
        // The size comes from the engine's screen once the studio exists, not from the requested
        // options.
        header.width = engine.screen().width;
        header.height = engine.screen().height;
        header.seed = settings.randomSeed;
        recorder.emplace(std::move(header));
        studio->Record(&*recorder);
    }
    std::optional<HandOver> shown;
    while (studio->Step()) {
        // The hand-over is looked at after every step but printed when it differs from the last
        // one shown, so one video gives one line.
        if (const auto handOver = studio->handOver(); handOver && handOver != shown) {
            std::printf("%s\n", handOver->path.c_str());
            // Standard output is buffered in blocks when it goes to a pipe; flushing lets a
            // reading program see the path at once.
            std::fflush(stdout);
            shown = handOver;
        }
    }
    // The folders the pickers were in are kept for the next start; a file that could not be
    // read is kept as the user left it.
    const HostChoices& choices = studio->screens().choices();
    // An empty choice means no folder was noted in this run, so the saved one is kept.
    if (!choices.picturesFolder.empty()) saved.settings.picturesFolder = choices.picturesFolder;
    if (!choices.musicFolder.empty()) saved.settings.musicFolder = choices.musicFolder;
    if (saved.problem.empty())
        if (const auto refused = SaveStudioSettings(saved.settings, settingsFile))
            std::fprintf(stderr, "pulsereel studio: %s\n", refused->c_str());
    // Checked after the settings are saved, so a failed run still keeps the folders; it returns
    // before the transcript is written.
    if (studio->failure()) {
        std::fprintf(stderr, "pulsereel run: %s\n", studio->failure()->c_str());
        return 1;
    }
    if (recorder)
        if (const auto refused = SaveTranscript(recorder->transcript(), options.recordFile)) {
            std::fprintf(stderr, "pulsereel studio: %s\n", refused->c_str());
            return 1;
        }
    return 0;
}

}  // namespace pulsereel
