#pragma once
// What `make` does to the module, written as a host transcript: the start
// message that fits the command line (one photo with a song, the built-in song
// with one photo or with several), the taps that pick the template, the theme or
// transition and the overlay layer, the text input's answer, the slider moves,
// the export and quality taps, and the player's hand-over at the end. Choices are
// checked against the built-in lists first, so a wrong id is refused before
// anything runs; locked ones go through the editor's rewarded offers.

#include <string>
#include <variant>
#include <vector>

#include "app/cli/MakeOptions.h"
#include "app/make/BuiltInCatalogue.h"
#include "app/transcript/Transcript.h"

namespace pulsereel {

/// What the editor starts with when the user has not changed it.
struct EditorDefaults {
    static constexpr int kTemplateId = 18;  ///< the template the default starts load
    static constexpr int kQuality = 720;    ///< the quality the editor starts with
    /// A slideshow shows this many photos; later ones are never shown.
    static constexpr std::size_t kSlideshowPhotos = 6;
};

/// The files the host's gallery and song picker hand the module.
struct MakeMaterial {
    std::vector<std::string> photos;  ///< in the user's order, at least one
    std::string song;                 ///< empty: the built-in song
};

/// The transcript of the video the options ask for, or why it cannot be made (one
/// line for the user). A locked template, theme or transition, and a video without
/// the watermark, are granted as the editor grants them: the offer is tapped and its
/// rewarded video watched to the end on the user's behalf; each such grant is named
/// in `rewarded` ("template 21", "the watermark's removal"). What was unlocked before
/// (in the module's store) is simply chosen.
std::variant<Transcript, std::string> MakeTranscript(const MakeOptions& options, const BuiltInCatalogue& catalogue,
                                                     const MakeMaterial& material, std::vector<std::string>& rewarded);

}  // namespace pulsereel
