#pragma once
// The editor screen's song: the one song player every editor flow plays,
// pauses, mutes or replaces, the song now selected, and the built-in default
// song that the browser and the home key put back.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/data/Reflection.h"

namespace pulsereel {

class AudioHelperMain final : public Behaviour {
public:
    static inline AudioHelperMain* instance = nullptr;

    AudioClipPtr audioClip;                 ///< the selected song; the scene's default at first
    AudioClipPtr audioClip1;                ///< the built-in default song
    Handle<AudioSource> audioSourceAndroid; ///< the editor's one song player

    void Awake() override;
    /// The selected song becomes the export state's; a song from an earlier visit is forgotten.
    void Start() override;
    void OnDestroy() override;

    static void Describe(FieldList<AudioHelperMain>& f);
};

}  // namespace pulsereel
