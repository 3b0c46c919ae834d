#pragma once
// Fills the export state the way the editor does once the user has chosen a
// template, photos, a song, a text, a theme or a transition and moved the
// sliders: the one place the command line stands in for the editor, until the
// editor's own flow drives the export.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/cli/MakeOptions.h"
#include "app/make/BuiltInCatalogue.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Sprite.h"
#include "module/export/ExportController.h"

namespace pulsereel {

/// What the editor starts with when the user has not changed it.
struct EditorDefaults {
    static constexpr int kTemplateId = 18;         ///< the template the editor loads first
    static constexpr float kBeatSlider = 14;       ///< the beat slider's start (and reset) value
    static constexpr float kSimulationSlider = 8;  ///< the simulation slider's start (and reset) value
    static constexpr float kScreenSpectrumGain = 80;  ///< specturmMultipler of the screens' samplers (their scene data)
    static constexpr int kQuality = 720;           ///< the quality the editor starts with
    /// The theme indices a one-photo choice picks from at random (never 3).
    static constexpr int kRandomThemeIndices[] = {0, 1, 2, 4};
    /// A several-photo selection is spread over this many slots, starting again from the first photo.
    static constexpr std::size_t kSlideshowPhotos = 6;
};

/// The decoded material of an export.
struct CompositionInputs {
    std::vector<std::shared_ptr<Sprite>> photos;  ///< in the user's order, at least one
    AudioClipPtr song;                            ///< the decoded song
    std::string songPath;                         ///< its file; empty for the built-in song
};

/// Why the choices cannot be made, as one line for the user; none when they can.
std::optional<std::string> CheckChoices(const BuiltInCatalogue& catalogue, const MakeOptions& options,
                                        std::size_t photoCount);

/// Writes every field the editor writes. The choices must have passed CheckChoices.
/// A theme left to chance is drawn from the engine's generator, as the editor does.
void Compose(ExportController& state, const BuiltInCatalogue& catalogue, const MakeOptions& options,
             CompositionInputs inputs);

}  // namespace pulsereel
