/*
 * Runs a make from start to finish, replays a saved transcript, and prints the built-in choices.
 * RunMake wraps Export in signal handlers and turns thrown failures into an exit status. Export
 * sets up a scripted session and gives it a callback that checks the photos and song and builds
 * the transcript once the module is up; the session returns a file, which is then renamed if -o
 * asks for it. RunTranscriptFile uses the same session with a transcript read from disk. The
 * video's path goes to stdout and messages to stderr, and a signal reaches the session through one
 * shared atomic.
 */
#include "app/make/RunMake.h"

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <future>
#include <set>
#include <span>

#include "app/demo/SamplePhotos.h"
#include "app/make/BuiltInCatalogue.h"
#include "app/make/MakeTranscript.h"
#include "app/make/ScriptedSession.h"
#include "engine/audio/AudioDecoder.h"
#include "engine/audio/AudioRuntime.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Assets.h"
#include "engine/media/ImageFiles.h"
#include "engine/render/PngFile.h"
#include "module/catalogue/ParticleList.h"
#include "module/export/CaptureController.h"
#include "module/shell/ModuleTypes.h"
#include "module/shell/PlayerPrefsHelper.h"

namespace pulsereel {

namespace {

/// The built-in song the editor starts with.
constexpr std::string_view kBuiltInSong = "audio/DefaultSong.m4a";
/// Side in pixels the host's check decodes a photo for: small, so the check costs little.
constexpr int kCheckSide = 64;
/// Module log lines kept to explain a failed export.
constexpr std::size_t kKeptLogLines = 8;

std::atomic<int> interruptedBy{0};

// Only stores the signal's number, since very little may be done in a signal handler; printing and
// cleaning up are left to the normal flow.
void OnInterrupt(int signal) { interruptedBy = signal; }

// Carries a line for the user up to RunMake. It is not a std::exception, so it needs a handler of
// its own; RunTranscriptFile has none, and code called from there must not throw it.
struct Failure {
    std::string message;
};

int Fail(const std::string& message) {
    std::fprintf(stderr, "pulsereel: %s\n", message.c_str());
    return 1;
}

/// The song's length, once it is known to decode (the song picker offers only songs that play).
double CheckSong(const MakeOptions& options) {
    if (!options.song) {
        AudioClipPtr song = Assets::Load<AudioClip>(kBuiltInSong);
        if (!song) throw Failure{"the built-in song is missing from the content"};
        return song->length();
    }
    // Decoded here only to learn that it plays and how long it is; the clip is dropped on return
    // and just the length is kept.
    AudioDecodeResult decoded = DecodeAudioFile(*options.song, AudioRuntime::Current().system().format());
    if (!decoded.clip) throw Failure{options.song->string() + ": " + decoded.error};
    return decoded.clip->length();
}

/// Module log lines: shown with -v, except those that come again frame after frame
/// (-vv shows those too); the last few kept otherwise, to explain a failure.
class ModuleLog {
public:
    // The sink holds this object's address, so the log must stay where it was made until the
    // destructor puts the previous sink back.
    explicit ModuleLog(Verbosity verbosity)
        : previous_(Log::SetSink([this, verbosity](LogLevel level, std::string_view line) { Take(verbosity, level, line); })) {}
    ~ModuleLog() {
        Log::SetSink(std::move(previous_));
        if (leftOut_ > 0)
            std::fprintf(stderr, "pulsereel: %lld module lines repeated frame after frame were left out (-vv shows them)\n",
                         static_cast<long long>(leftOut_));
    }
    /// Marks a frame's end: a line logged in this frame and the last is a per-frame line.
    void NextFrame() {
        // After the swap lastFrame_ holds the frame just ended, and the older set is emptied for
        // reuse.
        lastFrame_.swap(thisFrame_);
        thisFrame_.clear();
    }
    std::string Last() const { return lines_.empty() ? std::string() : lines_.back(); }

private:
    void Take(Verbosity verbosity, LogLevel level, std::string_view line) {
        bool shown = verbosity == Verbosity::EveryFrame;
        if (verbosity == Verbosity::Verbose) {
            // A line is compared with the frame before, and noted even when hidden, so one logged
            // in 100 frames running is shown once and left out 99 times. After a frame without it,
            // it is shown again.
            const bool repeated = lastFrame_.contains(line);
            thisFrame_.emplace(line);
            shown = !repeated;
            if (repeated) ++leftOut_;
        }
        if (shown)
            std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(LogLevelName(level).size()), LogLevelName(level).data(),
                         static_cast<int>(line.size()), line.data());
        // Kept whatever the verbosity, so a quiet run can still explain a failure. Lower levels
        // get in by their text, matched with case; a ninth line pushes out the oldest.
        if (level >= LogLevel::Warning || line.find("error") != std::string_view::npos ||
            line.find("EX") != std::string_view::npos) {
            lines_.emplace_back(line);
            if (lines_.size() > kKeptLogLines) lines_.pop_front();
        }
    }

    Log::Sink previous_;
    std::deque<std::string> lines_;
    std::set<std::string, std::less<>> lastFrame_, thisFrame_;
    std::int64_t leftOut_ = 0;
};

/// The folder the video goes to as its printed path should show it: absolute,
/// without "." or ".." in it.
std::filesystem::path PrintedFolder(const MakeOptions& options) {
    const std::filesystem::path folder = std::filesystem::absolute(OutputFolder(options));
    std::error_code error;
    // weakly_canonical also takes a path whose last parts do not exist yet, so this works before
    // the folder is made. If it fails, the dots are removed by text alone, without following
    // links.
    std::filesystem::path resolved = std::filesystem::weakly_canonical(folder, error);
    return error ? folder.lexically_normal() : resolved;
}

/// Why the settings cannot be kept where the environment says, or none.
std::optional<std::string> CheckDataFolder() {
    const std::filesystem::path folder = Application::PersistentDataPath();
    std::error_code error;
    if (std::filesystem::is_directory(folder, error)) return std::nullopt;
    // HOME is looked at only to give a clearer reason. Unset, empty or existing, it leads to the
    // general message below.
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0' && !std::filesystem::is_directory(home, error))
        return "HOME is " + std::string(home) + ", which does not exist; set HOME or XDG_DATA_HOME to a folder for the settings";
    return "cannot make the settings folder " + folder.string();
}

/// The sample photos as files the gallery can hand over (the first, or all for a
/// slideshow), painted once and kept in the data folder.
std::vector<std::string> SamplePhotoFiles(bool all) {
    const std::filesystem::path folder = Application::PersistentDataPath() / "samples";
    const auto fileOf = [&](std::size_t i) { return folder / ("sample_" + std::to_string(i + 1) + ".png"); };
    // Only sample_1.png is looked for, because it is written last: a run broken off halfway leaves
    // it absent, and the next run paints the whole set again.
    if (!std::filesystem::exists(fileOf(0))) {
        std::filesystem::create_directories(folder);
        const std::vector<TexturePtr> samples = MakeSamplePhotos();
        // The first last: it marks the set complete. Each under its final name only once
        // whole, as a second make may be reading them.
        for (std::size_t i = samples.size(); i-- > 0;) {
            // The process id keeps two runs from writing the same partial file, as in
            // .sample_2.png.4711. It lies in the same folder because a rename is one step only
            // within a file system.
            const std::filesystem::path partial = folder / ("." + fileOf(i).filename().string() + "." + std::to_string(::getpid()));
            SavePng(samples[i]->pixels(), partial.string());
            std::filesystem::rename(partial, fileOf(i));
        }
    }
    std::vector<std::string> files;
    // Stops at the first missing number, so the files must be numbered without a gap; with all
    // unset it ends after sample_1.png.
    for (std::size_t i = 0; std::filesystem::exists(fileOf(i)) && (all || i == 0); ++i) files.push_back(fileOf(i).string());
    return files;
}

/// What the gallery and the song picker hand over, checked as they check a pick:
/// the photos the video shows decode, and so does the song. Returns the song's length.
struct CheckedMaterial {
    MakeMaterial material;
    double songSeconds = 0;
};

CheckedMaterial CheckMaterial(const MakeOptions& options) {
    CheckedMaterial checked;
    if (options.photos.empty()) {
        checked.material.photos = SamplePhotoFiles(options.transition.has_value());
    } else {
        // Eight photos give 6 shown and 2 left out; those two are not opened by the check, so they
        // need not decode.
        const std::size_t shown = std::min(options.photos.size(), EditorDefaults::kSlideshowPhotos);
        if (shown < options.photos.size() && options.verbosity != Verbosity::Quiet)
            std::fprintf(stderr, "pulsereel: a slideshow shows the first %zu photos; the other %zu are left out\n", shown,
                         options.photos.size() - shown);
        const std::span<const std::filesystem::path> paths = std::span(options.photos).first(shown);
        // The photos decode beside the song; a photo's error still comes first.
        // Decoded small: the check reads all of each file, the editor decodes them for showing.
        auto photos = std::async(std::launch::async, [&] { return DecodeImageFiles(paths, DecodeOptions{kCheckSide, kCheckSide}); });
        // The song's error is held back until the photos are in: thrown at once, it would hide a
        // bad photo, which is to be named first.
        std::exception_ptr songError;
        try {
            checked.songSeconds = CheckSong(options);
        } catch (...) {
            songError = std::current_exception();
        }
        // Waits for the decoding thread, which reads paths by reference, and passes on anything it
        // threw.
        const std::vector<DecodedImage> decoded = photos.get();
        for (std::size_t i = 0; i < decoded.size(); ++i) {
            if (!decoded[i].texture) throw Failure{paths[i].string() + ": " + decoded[i].error};
            checked.material.photos.push_back(std::filesystem::absolute(paths[i]).string());
        }
        if (songError) std::rethrow_exception(songError);
        if (options.song) checked.material.song = std::filesystem::absolute(*options.song).string();
        return checked;
    }
    checked.songSeconds = CheckSong(options);
    if (options.song) checked.material.song = std::filesystem::absolute(*options.song).string();
    return checked;
}

/// Writes the transcript where --transcript says.
void WriteTranscript(const MakeOptions& options, const Transcript& transcript) {
    if (*options.transcript == "-") {
        const std::string text = PrintTranscript(transcript);
        std::fwrite(text.data(), 1, text.size(), stdout);
    } else if (const auto refused = SaveTranscript(transcript, *options.transcript)) {
        throw Failure{*refused};
    }
}

/// Moves the finished video to the name -o asked for (the same folder, so at once and whole).
std::string Rename(const std::string& made, const MakeOptions& options) {
    if (!options.outFile) return made;
    // Only the file name is taken from -o; the folder is the one the session was told to write to.
    const std::filesystem::path wanted = PrintedFolder(options) / options.outFile->filename();
    std::error_code error;
    // A rename replaces an existing file without asking, so this test is what keeps it when -y is
    // absent. A video that already has the wanted name is let through.
    if (!options.overwrite && std::filesystem::exists(wanted, error) && wanted != made) {
        throw Failure{wanted.string() + " exists (-y replaces it); the video was kept as " + made};
    }
    std::filesystem::rename(made, wanted, error);
    if (error) throw Failure{"cannot name the video " + wanted.string() + ": " + error.message() + "; it was kept as " + made};
    return wanted.string();
}

int Export(const MakeOptions& options, ProgressReporter& progress) {
    if (const auto refused = CheckDataFolder()) return Fail(*refused);
    const VideoSize video = *VideoSizeFor(options.quality.value_or(EditorDefaults::kQuality));  // the options allow these only
    double songSeconds = 0;
    ModuleLog moduleLog(options.verbosity);
    ScriptedSessionSettings session;
    session.screenWidth = video.width;
    session.screenHeight = video.height;
    session.seed = options.seed;
    session.outputFolder = PrintedFolder(options);
    session.loseFocusAt = options.loseFocusAt;
    session.notices = options.verbosity == Verbosity::Quiet ? nullptr : stderr;
    session.interrupted = &interruptedBy;
    session.lastModuleLine = [&] { return moduleLog.Last(); };
    session.frameEnded = [&] { moduleLog.NextFrame(); };
    // Made once the module is up: the built-in lists are its content, loaded once.
    const auto transcriptOf = [&]() -> std::variant<std::optional<Transcript>, std::string> {
        const BuiltInCatalogue catalogue;
        const CheckedMaterial checked = CheckMaterial(options);
        // Set here and read later through session.songSeconds, which is a call and not a value
        // because the length is unknown until the material is checked.
        songSeconds = checked.songSeconds;
        std::vector<std::string> rewarded;
        auto made = MakeTranscript(options, catalogue, checked.material, rewarded);
        if (auto* refused = std::get_if<std::string>(&made)) return std::move(*refused);
        if (options.verbosity != Verbosity::Quiet && !options.dryRun)
            for (const std::string& grant : rewarded)
                std::fprintf(stderr, "pulsereel: %s is offered after a rewarded video: watching the simulated network's video for you\n",
                             grant.c_str());
        // Written before the dry-run test, so a dry run can still leave its transcript before it
        // returns with nothing to play.
        if (options.transcript) WriteTranscript(options, std::get<Transcript>(made));
        if (options.dryRun) return std::nullopt;
        return std::optional<Transcript>(std::move(std::get<Transcript>(made)));
    };
    session.songSeconds = [&] { return songSeconds; };
    const ScriptedSessionOutcome outcome = RunScriptedSession(session, transcriptOf, progress);
    if (outcome.failure) {
        Fail(*outcome.failure);
        // The shell's convention for a run ended by a signal: SIGINT, 2, gives 130 and SIGTERM,
        // 15, gives 143.
        return outcome.signal != 0 ? 128 + outcome.signal : 1;
    }
    // Comes before the file test, since a dry run has no video to show.
    if (options.dryRun) return 0;
    if (!outcome.file) return Fail("the session ended without a video");
    std::printf("%s\n", Rename(*outcome.file, options).c_str());
    return 0;
}

}  // namespace

int RunMake(const MakeOptions& options, ProgressReporter& progress) {
    // Cleared before the handlers go in, so a signal from an earlier run in this process does not
    // stop this one.
    interruptedBy = 0;
    const auto previousInterrupt = std::signal(SIGINT, OnInterrupt);
    const auto previousTerminate = std::signal(SIGTERM, OnInterrupt);
    int status;
    try {
        // Both kinds of failure are turned into a status here, so control reaches the lines that
        // put the old handlers back.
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

int RunTranscriptFile(const std::filesystem::path& file, const std::filesystem::path& outputFolder, Verbosity verbosity) {
    // The steps up to the handlers may return early because nothing has to be put back yet; a
    // return added after them must restore both handlers.
    const auto read = LoadTranscript(file);
    if (const auto* refused = std::get_if<std::string>(&read)) return Fail(*refused);
    std::error_code error;
    std::filesystem::create_directories(outputFolder, error);
    if (error) return Fail("cannot make the videos folder " + outputFolder.string() + ": " + error.message());
    if (const auto refused = CheckDataFolder()) return Fail(*refused);

    interruptedBy = 0;
    const auto previousInterrupt = std::signal(SIGINT, OnInterrupt);
    const auto previousTerminate = std::signal(SIGTERM, OnInterrupt);
    int status = 0;
    try {
        ModuleLog moduleLog(verbosity);
        const Transcript& transcript = std::get<Transcript>(read);
        ScriptedSessionSettings session;
        session.screenWidth = transcript.width;
        session.screenHeight = transcript.height;
        session.seed = transcript.seed;
        session.outputFolder = std::filesystem::absolute(outputFolder);
        session.notices = verbosity == Verbosity::Quiet ? nullptr : stderr;
        session.interrupted = &interruptedBy;
        session.lastModuleLine = [&] { return moduleLog.Last(); };
        session.frameEnded = [&] { moduleLog.NextFrame(); };
        ProgressReporter quiet({});
        const ScriptedSessionOutcome outcome = RunScriptedSession(
            session, [&] { return std::variant<std::optional<Transcript>, std::string>(std::optional<Transcript>(transcript)); },
            quiet);
        // With neither a failure nor a file the status stays 0 and nothing is printed, so a
        // transcript need not end in a video.
        if (outcome.failure) {
            Fail(*outcome.failure);
            status = outcome.signal != 0 ? 128 + outcome.signal : 1;
        } else if (outcome.file) {
            std::printf("%s\n", outcome.file->c_str());
        }
    } catch (const std::exception& failure) {
        status = Fail(failure.what());
    }
    std::signal(SIGINT, previousInterrupt);
    std::signal(SIGTERM, previousTerminate);
    return status;
}

int ListContent(std::FILE* out) {
    try {
        Engine engine;  // the lists are object templates, built in an engine
        RegisterModuleComponents();
        // Made after the engine and the component types, which it needs to build its templates,
        // and destroyed before the engine.
        const BuiltInCatalogue catalogue;
        // Free wins over unlocked: an entry open from the start reads free even if the store also
        // lists it.
        const auto freeText = [](bool free, bool unlocked) { return free ? "free" : unlocked ? "unlocked" : "locked"; };
        std::fprintf(out, "templates (--template ID)\n");
        for (const CategoryList& category : catalogue.categories())
            if (category._myParticleList)
                for (const ParticlePrefab& record : category._myParticleList->_particlePrefab)
                    std::fprintf(out, "  %4d  %-22s %-10s %s\n", record.UniqueID, record._Name.c_str(),
                                 category.CategoryName.c_str(),
                                 freeText(record._UnlockDefault, PlayerPrefsHelper::CheckParticleIsUnlock(record.UniqueID)));
        std::fprintf(out, "themes, for one photo (--theme ID)\n");
        for (const ThemePrefabList& theme : catalogue.themes())
            std::fprintf(out, "  %4d  %-22s %s\n", theme.id, theme.ThemeName.c_str(),
                         freeText(theme.IsUnlockedDefault, PlayerPrefsHelper::CheckIsThemeUnlock(theme.id)));
        std::fprintf(out, "transitions, for a slideshow (--transition ID)\n");
        for (const Transactions& transition : catalogue.transitions())
            std::fprintf(out, "  %4d  %-22s %s\n", transition.id, transition.TransactionName.c_str(),
                         freeText(transition.IsUnlockedDefault, PlayerPrefsHelper::CheckIsTransitionUnlock(transition.id)));
        std::fprintf(out, "locked: the editor offers it after a rewarded video; make watches the simulated network's "
                          "video for you and keeps the unlock, as the editor does\n");
        return 0;
    } catch (const std::exception& error) {
        return Fail(error.what());
    }
}

// Makes no choice of its own: what the options leave unset takes the fallbacks, such as the sample
// photos, the built-in song and EditorDefaults.
MakeOptions DemoOptions() { return {}; }

}  // namespace pulsereel
