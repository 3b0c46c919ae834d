#pragma once
// The export screen's dialog: the recording's progress while the song plays,
// and after the recording the hand-over to the host's player screen, preceded
// by an interstitial while the user has not rated the app, or by the rate-us
// choice.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/data/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "module/shell/PlayerPrefsHelper.h"

namespace pulsereel {

class DialogManager final : public Behaviour {
public:
    static inline DialogManager* instance = nullptr;

    Handle<GameObject> rateUsPanel;               ///< the rate-us panel
    Handle<GameObject> renderingDialogWithoutAd;  ///< hidden when the interstitial is tried
    Handle<GameObject> adLoadingPanel;            ///< loading overlay
    Handle<Image> downloaderSlide;                ///< progress bar (its fill)
    Handle<Text> prTxt;                           ///< progress percentage
    Handle<Text> fps;                             ///< frame-rate readout
    float currentTime = 0;                        ///< seconds of song played on this screen
    bool shouldShowRateUsDialog = false;          ///< the user has not yet chosen to rate

    /// True off Android, else whether the recording runs.
    bool isInProcess() const;

    void Awake() override;
    /// The rate-us state.
    void Start() override;
    /// The progress display.
    void Update() override;
    void OnDestroy() override;

    /// The after-recording hand-over; the argument is not used.
    void OnStopCapturing(const std::string& ads);
    void OnGoogleInerAdClosed();
    void OnClickLater();
    void OnRateUsClick();

    static void Describe(FieldList<DialogManager>& f);
    static void DescribeMessages(MessageList<DialogManager>& m);

private:
    void DetachFromInterstitial();
};

}  // namespace pulsereel
