#pragma once
// The editor screen's song: the one song player every editor flow plays,
// pauses, mutes or replaces, the song now selected, and the built-in default
// song that the browser and the home key put back. A song the user picks in
// the host's song picker is decoded off the main thread and replaces the
// playing one; one that cannot be decoded leaves the old one playing.

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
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

    /// Loads the song at the local path `musicPath` and plays it in place of the current one.
    void GetSelectedMusicPath(const std::string& musicPath);
    /// A picked song is still loading; it starts playing when it has loaded.
    bool IsLoadingSong() const { return IsCoroutineRunning("LoadMusic"); }

    static void Describe(FieldList<AudioHelperMain>& f);

private:
    Routine LoadMusic(std::string musicPath);
};

}  // namespace pulsereel
