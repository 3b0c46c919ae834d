/*
 * Turns the command line's choices into the fields of an export state. CheckChoices is meant to
 * run first: it resolves the given ids and checks the list sizes, after which Compose dereferences
 * the same lookups without testing them. Both get the template id from one helper, so they agree
 * on the default. Compose then fills the template, the picture side (theme or slideshow), the song
 * and the beat, in that order, because the beat analysis reads the song already stored in the
 * state.
 */
#include "app/make/CompositionBuilder.h"

#include <cmath>

#include "engine/core/Random.h"
#include "module/effects/AutoBeat.h"
#include "module/effects/ParticleData.h"

namespace pulsereel {

namespace {

int TemplateId(const MakeOptions& options) { return options.templateId.value_or(EditorDefaults::kTemplateId); }

// The random indices are positions in the theme list, while a given theme is looked up by id. at()
// throws if the drawn position is past the end.
const ThemePrefabList& ChosenTheme(const BuiltInCatalogue& catalogue, const MakeOptions& options) {
    if (options.theme) return *catalogue.FindTheme(*options.theme);
    const auto& indices = EditorDefaults::kRandomThemeIndices;
    const int index = indices[Random::Range(0, static_cast<int>(std::size(indices)))];
    return catalogue.themes().at(static_cast<std::size_t>(index));
}

const Transactions& ChosenTransition(const BuiltInCatalogue& catalogue, const MakeOptions& options) {
    return options.transition ? *catalogue.FindTransition(*options.transition) : catalogue.transitions().front();
}

/// The texts a template starts with: one per text group, its placeholder.
std::vector<std::string> Placeholders(ObjectTemplate& particle) {
    std::vector<std::string> texts;
    if (Handle<ParticleData> registry = particle.Root().GetComponent<ParticleData>())
        for (const UserTextList& group : registry->_Texts) texts.push_back(group._PlaceHolder);
    return texts;
}

}  // namespace

std::optional<std::string> CheckChoices(const BuiltInCatalogue& catalogue, const MakeOptions& options, std::size_t photoCount) {
    const ParticlePrefab* particle = catalogue.FindTemplate(TemplateId(options));
    if (particle == nullptr || !particle->Prefab) return "unknown template id " + std::to_string(TemplateId(options));
    if (options.theme && catalogue.FindTheme(*options.theme) == nullptr) return "unknown theme id " + std::to_string(*options.theme);
    if (options.transition && catalogue.FindTransition(*options.transition) == nullptr)
        return "unknown transition id " + std::to_string(*options.transition);
    const bool slideshow = photoCount > 1 || options.transition;
    // Position 4 can be drawn, so four themes (positions 0 to 3) are too few and five are enough.
    // A named theme skips this, as nothing is drawn.
    if (!slideshow && !options.theme && catalogue.themes().size() <= 4) return "the built-in themes are missing";
    if (slideshow && catalogue.transitions().empty()) return "the built-in transitions are missing";
    return std::nullopt;
}

void Compose(ExportController& state, const BuiltInCatalogue& catalogue, const MakeOptions& options,
             CompositionInputs inputs) {
    const ParticlePrefab& particle = *catalogue.FindTemplate(TemplateId(options));
    state.selectedParticle = particle.Prefab;
    state.particlePrefab = particle;
    state.particleToUnlock = particle.UniqueID;
    state.shouldLoadPartileFromBundle = false;
    state._myTextData.data = options.text ? std::vector<std::string>{*options.text} : Placeholders(*particle.Prefab);

    state.lightMaterial = catalogue.lightMaterial();
    if (inputs.photos.size() == 1 && !options.transition) {
        state.selectedMultipleImage = false;
        state.selectedTheme = ChosenTheme(catalogue, options)._Prefab;
        state.selectedImageSprite = inputs.photos.front();
    } else {
        state.selectedMultipleImage = true;
        state.transactionData = ChosenTransition(catalogue, options).Prefab;
        // Goes round the photos until six slots are full: four photos give 0, 1, 2, 3, 0, 1, and
        // eight give the first six. An empty list would divide by zero, hence the need for at
        // least one photo.
        state.id.clear();
        for (std::size_t slot = 0; slot < EditorDefaults::kSlideshowPhotos; ++slot)
            state.id.push_back(inputs.photos[slot % inputs.photos.size()]);
    }

    state.selectionAudioClip = std::move(inputs.song);
    state.audioPath = std::move(inputs.songPath);
    state.beatValue = std::fabs(options.beat.value_or(EditorDefaults::kBeatSlider));
    UseLevelReading();
    state.cutBeats.clear();
    if ((options.autoBeat || options.beatCuts) && state.selectionAudioClip) {
        // One analysis serves both options. Auto beat replaces the slider value set above, while
        // beat cuts alone leave it; without a clip both are skipped and the cuts stay empty.
        const AutoBeatSetting beat = AnalyseAutoBeat(*state.selectionAudioClip, EditorDefaults::kScreenSpectrumGain);
        if (options.autoBeat) {
            state.beatValue = beat.beatValue;
            UseAutoBeat(beat);
        }
        if (options.beatCuts) state.cutBeats = beat.beats;
    }
    state.simulationValue = options.speed.value_or(EditorDefaults::kSimulationSlider);
    state.exportResolution = options.quality.value_or(EditorDefaults::kQuality);
    state.shouldRemoveWatermark = !options.watermark;
}

}  // namespace pulsereel
