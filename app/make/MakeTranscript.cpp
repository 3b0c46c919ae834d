/*
 * Writes a make run down as a list of steps: a start message, then taps and slider moves, then the
 * expected call for the player screen. MakeTranscript first checks the choices against the
 * catalogue and returns a line of text at the first refusal, before a step is written. StepWriter
 * then appends the steps, so the order of calls is the order of the transcript. Taps carry the
 * frames to wait before them, and a local pause value hands that wait from one optional section to
 * the next.
 */
#include "app/make/MakeTranscript.h"

#include <cmath>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/core/Engine.h"
#include "engine/data/Assets.h"
#include "engine/data/ObjectTemplate.h"
#include "module/editor/LayerManagement.h"
#include "module/export/CaptureController.h"
#include "module/shell/HostProtocol.h"
#include "module/shell/PlayerPrefsHelper.h"

namespace pulsereel {

namespace {

constexpr std::string_view kCatalogueObject = "CategoryManagement";
constexpr std::string_view kLayersPath = "prefabs/LayerManagement.prefab";
const std::string kEdit = "EditorCanvas/EditPanel/";
/// Frames a layer or panel takes to slide in or out (half a second) and a little more.
constexpr int kSlideFrames = 8;
/// Frames between taps on one panel.
constexpr int kTapFrames = 2;

std::string Hint(const std::string& what) { return what + " (pulsereel --list shows the built-in choices)"; }

// Appends to a transcript it only refers to, so that transcript must outlive it. Each method sets
// the fields its step needs and leaves the others at their defaults; Tap sets no kind and so
// relies on the default being a tap.
class StepWriter {
public:
    explicit StepWriter(Transcript& transcript) : transcript_(transcript) {}
    void Send(std::string_view operation, std::string argument, TranscriptState until = TranscriptState::None) {
        TranscriptStep step;
        step.until = until;
        step.kind = TranscriptStep::Kind::Send;
        step.target = kCatalogueObject;
        step.operation = operation;
        step.argument = std::move(argument);
        transcript_.steps.push_back(std::move(step));
    }
    void Tap(std::string path, int framesBefore, TranscriptState until = TranscriptState::None) {
        TranscriptStep step;
        step.until = until;
        step.frames = framesBefore;
        step.target = std::move(path);
        transcript_.steps.push_back(std::move(step));
    }
    void Slide(std::string path, float value) {
        TranscriptStep step;
        step.frames = kTapFrames;
        step.kind = TranscriptStep::Kind::Slide;
        step.target = std::move(path);
        step.value = value;
        transcript_.steps.push_back(std::move(step));
    }
    void Expect(std::string_view call, TranscriptState until) {
        TranscriptStep step;
        step.until = until;
        step.kind = TranscriptStep::Kind::Expect;
        step.target = call;
        transcript_.steps.push_back(std::move(step));
    }

private:
    Transcript& transcript_;
};

struct TemplatePlace {
    std::string category;
    std::size_t position = 0;  ///< from 1 within the category
    const ParticlePrefab* record = nullptr;
};

// The first record with the id and a prefab wins. Records without a prefab are passed over but
// still counted, so the position stays the one in the full list: if the first of three has none,
// the second is at 2.
std::optional<TemplatePlace> FindTemplatePlace(const BuiltInCatalogue& catalogue, int id) {
    for (const CategoryList& category : catalogue.categories()) {
        if (!category._myParticleList) continue;
        const auto& records = category._myParticleList->_particlePrefab;
        for (std::size_t i = 0; i < records.size(); ++i)
            if (records[i].UniqueID == id && records[i].Prefab) return TemplatePlace{category.CategoryName, i + 1, &records[i]};
    }
    return std::nullopt;
}

// Counts from 0, unlike TemplatePlace; the caller adds 1 where a path needs it.
template <class List, class Id>
std::optional<std::size_t> PositionOf(const List& list, Id id) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].id == id) return i;
    return std::nullopt;
}

/// Frames from an offer's watch button to its reward: the simulated network's load and
/// video on the engine's clock, and a second more for the editor to show what it unlocked.
int RewardFrames() {
    // With a load delay of 1 s, a video of 5 s and 30 frames a second, this would be (1 + 5 + 1) *
    // 30 = 210. It reads default settings, so a network or engine set up otherwise needs another
    // wait.
    const AdSimulationSettings network;
    return static_cast<int>(std::ceil((network.loadDelaySeconds + network.rewardedPlaySeconds + 1) * EngineSettings{}.frameRate));
}

std::size_t LayerCount() {
    const ObjectTemplatePtr layers = Assets::Load<ObjectTemplate>(kLayersPath);
    const Handle<LayerManagement> manager = layers ? layers->Root().GetComponentInChildren<LayerManagement>(true) : nullptr;
    return manager ? manager->sprites.size() : 0;
}

std::string SlideshowArgument(const std::vector<std::string>& photos) {
    std::string joined;
    for (const std::string& photo : photos) joined += (joined.empty() ? "" : "?") + photo;
    return joined;
}

}  // namespace

std::variant<Transcript, std::string> MakeTranscript(const MakeOptions& options, const BuiltInCatalogue& catalogue,
                                                     const MakeMaterial& material, std::vector<std::string>& rewarded) {
    const int templateId = options.templateId.value_or(EditorDefaults::kTemplateId);
    const std::optional<TemplatePlace> place = FindTemplatePlace(catalogue, templateId);
    if (!place) return Hint("unknown template id " + std::to_string(templateId));
    // Locked means neither free from the start nor unlocked earlier in the store; the theme and
    // transition tests below follow the same rule.
    const bool templateLocked = !place->record->_UnlockDefault && !PlayerPrefsHelper::CheckParticleIsUnlock(templateId);
    const bool slideshow = material.photos.size() > 1 || options.transition;
    std::optional<std::size_t> theme, transition;
    bool themeLocked = false, transitionLocked = false;
    if (options.theme) {
        theme = PositionOf(catalogue.themes(), *options.theme);
        if (!theme) return Hint("unknown theme id " + std::to_string(*options.theme));
        themeLocked = !catalogue.themes()[*theme].IsUnlockedDefault && !PlayerPrefsHelper::CheckIsThemeUnlock(*options.theme);
    }
    if (options.transition) {
        transition = PositionOf(catalogue.transitions(), *options.transition);
        if (!transition) return Hint("unknown transition id " + std::to_string(*options.transition));
        transitionLocked = !catalogue.transitions()[*transition].IsUnlockedDefault &&
                           !PlayerPrefsHelper::CheckIsTransitionUnlock(*options.transition);
    }
    if (slideshow && catalogue.transitions().empty()) return std::string("the built-in transitions are missing");
    if (!slideshow && catalogue.themes().size() <= 4) return std::string("the built-in themes are missing");
    const std::size_t layers = LayerCount();
    // With four layers, 0 to 3 pass and 4 is refused. A negative number becomes huge in the cast
    // and is refused as well.
    if (options.layer && static_cast<std::size_t>(*options.layer) >= layers)
        return "there is no overlay layer " + std::to_string(*options.layer) + "; the layers are 0 (none) to " +
               std::to_string(layers == 0 ? 0 : layers - 1);
    // A name such as a?b.png would be read as two photos, a and b.png. A single photo without a
    // transition is sent alone, so it may hold the sign.
    for (const std::string& photo : material.photos)
        if (slideshow && photo.find('?') != std::string::npos)
            return photo + ": a slideshow's photo names cannot hold '?' (the gallery's separator)";

    Transcript transcript;
    const VideoSize video = *VideoSizeFor(options.quality.value_or(EditorDefaults::kQuality));
    transcript.width = video.width;
    transcript.height = video.height;
    transcript.seed = options.seed;
    transcript.text = options.text;
    transcript.beatCuts = options.beatCuts;
    StepWriter steps(transcript);

    // The start message: the host's pick of photos and song, as the phone's host sends it.
    bool templateChosen = false, themeChosen = false;
    // A locked choice is not named in the start message: the start would only open its offer.
    if (!slideshow && !material.song.empty()) {
        // The theme goes as its position in the list, written as text, not as its id: a theme
        // found at position 2 is sent as "2". "-1" is sent when there is none, and also for a
        // locked one, which is tapped later. A locked template is replaced by the default one for
        // the same reason.
        nlohmann::json user{{"themeid", templateLocked ? EditorDefaults::kTemplateId : templateId},
                            {"sound", material.song},
                            {"image", material.photos.front()},
                            {"songname", std::filesystem::path(material.song).stem().string()},
                            {"selectedThemeId", theme && !themeLocked ? std::to_string(*theme) : std::string("-1")}};
        steps.Send(host::catalogue::kOnLoadUserData, user.dump(), TranscriptState::Editor);
        templateChosen = !templateLocked;
        themeChosen = !themeLocked;
    } else if (!slideshow) {
        steps.Send(host::catalogue::kLoadDefaultData, material.photos.front(), TranscriptState::Editor);
    } else {
        steps.Send(host::catalogue::kLoadDefaultMultipleImageData, SlideshowArgument(material.photos), TranscriptState::Editor);
        if (!material.song.empty()) steps.Send(host::catalogue::kLoadSound, material.song);
    }
    // The default template needs no tap, as the starts load it. A locked template is never taken
    // as chosen, so its offer is still opened.
    templateChosen = templateChosen || (templateId == EditorDefaults::kTemplateId && !templateLocked);
    themeChosen = themeChosen || !theme;

    // Then the edit layer, as a user goes on from what the start shows.
    steps.Tap("EditorCanvas/PreviewPanel/BottomBar/EditButton", 1, TranscriptState::Composed);
    int pause = kSlideFrames;
    // A locked choice: its lock opens the offer, the video is watched, and the reward shows it.
    const auto watch = [&](const std::string& offerPanel, std::string what) {
        // Adds only the tap and the grant, and returns the wait instead of spending it: the caller
        // must give the result to its next tap, or that tap would come before the video has ended.
        steps.Tap(kEdit + offerPanel + "/Card/WatchButton", kSlideFrames);
        rewarded.push_back(std::move(what));
        return RewardFrames();
    };
    if (!templateChosen) {
        steps.Tap(kEdit + "TemplateStrip/Categories/Scroll/Content/" + place->category, pause);
        const std::string panel = kEdit + "TemplateStrip/" + place->category + "_Container/";
        const std::string button = panel + "Scroll/Content/TemplateButton#" + std::to_string(place->position);
        steps.Tap(button + (templateLocked ? "/Lock" : "/Select"), kSlideFrames);
        // The arguments are worked out before Tap runs, so watch adds its step first and the
        // transcript reads lock, watch button, back.
        steps.Tap(panel + "Back", templateLocked ? watch("UnlockParticlePanel", "template " + std::to_string(templateId)) : kTapFrames);
    }
    // A transition at position 0 counts as already in place and does not open the panel by itself.
    if (!themeChosen || (transition && *transition != 0)) {
        const std::string panel = slideshow ? "TransactionPanel/" : "ThemePanel/";
        steps.Tap(kEdit + "BottomPanel/" + (slideshow ? "TransitionsButton" : "ThemesButton"), pause);
        // Entries in the path are numbered from 1, so position 4 becomes Entry#5.
        const std::size_t position = (slideshow ? *transition : *theme) + 1;
        const bool locked = slideshow ? transitionLocked : themeLocked;
        steps.Tap(kEdit + panel + "Scroll/Content/Entry#" + std::to_string(position) + (locked ? "/Frame/Lock" : "/Frame/Selectable"),
                  kSlideFrames);
        int closeAfter = kTapFrames;
        if (locked)
            closeAfter = slideshow ? watch("UnlockTransitionPanel", "transition " + std::to_string(*options.transition))
                                   : watch("UnlockThemePanel", "theme " + std::to_string(*options.theme));
        steps.Tap(kEdit + panel + "Close", closeAfter);
    }
    if (!options.watermark) {
        steps.Tap(kEdit + "TopBar/WaterMarkButton", pause);
        // The reward's wait is handed on through pause to whichever tap comes next: the layer
        // button, the text button, Auto or the export button.
        pause = watch("WaterMarkPanel", "the watermark's removal");
    }
    // The button is tapped once for each step up from 0: layer 3 takes three taps. Only the first
    // waits for what came before.
    for (int layer = 0; layer < options.layer.value_or(0); ++layer) {
        steps.Tap(kEdit + "LayerButton", pause);
        pause = kTapFrames;
    }
    if (options.text) {
        steps.Tap(kEdit + "BottomPanel/TextButton", pause);
        pause = kSlideFrames;
    }
    // Auto beat takes precedence: with it on, a beat value is not sent. Slider moves keep their
    // own short wait and leave pause as it was.
    if (options.autoBeat) {
        steps.Tap(kEdit + "BeatSlider/Auto", pause);
        pause = kSlideFrames;
    } else if (options.beat) {
        steps.Slide(kEdit + "BeatSlider", *options.beat);
    }
    if (options.speed) steps.Slide(kEdit + "SpeedSlider", *options.speed);

    steps.Tap(kEdit + "TopBar/ExportButton", pause, TranscriptState::Composed);
    steps.Tap("EditorCanvas/VideoQuality/Res" + std::to_string(options.quality.value_or(EditorDefaults::kQuality)), kSlideFrames);
    steps.Expect(host::kPlayerScreen, TranscriptState::Player);
    return transcript;
}

}  // namespace pulsereel
