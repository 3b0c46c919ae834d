#pragma once
// Ends the recording when the export screen's song stops, once per visit. The
// test waits until the song has started and the recording begun
// (isEverythingLoaded), so a song still loading never ends an empty recording.

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/data/Reflection.h"

namespace pulsereel {

class OnVideoStopHandler final : public Behaviour {
public:
    static inline OnVideoStopHandler* instance = nullptr;

    bool isRecordingON = true;       ///< cleared after the one stop
    bool isEverythingLoaded = false;  ///< the song plays and the recording runs

    void Awake() override;
    void OnDestroy() override;
    /// The stop test.
    void Update() override;
    void StopCapture();

    static void Describe(FieldList<OnVideoStopHandler>& f);

private:
    Routine ShowLoadingBriefly();
};

}  // namespace pulsereel
