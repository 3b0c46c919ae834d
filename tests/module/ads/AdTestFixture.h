#pragma once
// A launched ad façade over a quick simulated network, with the export state and
// a listener component on the handler's notifications writing into a journal.
// The unlock managers live in the editor screen; here there are none, so the
// dispatch only consumes the offer (tests/module/editor covers the unlocks).

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ads/AdPlatform.h"
#include "module/ads/ADManager.h"
#include "module/export/ExportController.h"
#include "module/shell/ModuleTypes.h"
#include "tests/support/EngineTest.h"

namespace pulsereel::test {

inline Journal* journal = nullptr;

/// Stands for the editor's handlers on the AdMob handler's notifications.
struct AdListenerComponent final : Behaviour {
    void Loaded() { Note("loaded"); }
    void FailedToLoad() { Note("failed"); }
    void Closed() {
        Note("closed");
        ADManager::Instance->googleHanlder->DoRewardByUnlockingEffect.Remove(this, &AdListenerComponent::Rewarded);
    }
    void InterClosed() { Note("inter closed"); }
    /// Attached before the façade's dispatch: the offer it is about to hand out.
    void Rewarded() {
        const ExportController& offer = *ExportController::instance;
        Note("reward " + std::to_string(offer.themeToUnlock) + "/" + std::to_string(offer.particleToUnlock));
    }
    void Note(const std::string& what) {
        journal->Add(what);
        Log::Info("listener: " + what);
    }
};

class AdTest : public EngineTest {
protected:
    static AdSimulationSettings QuickAds() {
        AdSimulationSettings s;
        s.loadDelaySeconds = 0.1;
        s.interstitialShowSeconds = 0.2;
        s.rewardedPlaySeconds = 0.5;
        return s;
    }

    void SetUp() override {
        journal = &events;
        RegisterModuleComponents();
        network().Configure(QuickAds());
        exportState = GameObject::Create("ExportController")->AddComponent<ExportController>().Get();
        facade = GameObject::Create("ADManager")->AddComponent<ADManager>().Get();
        listener = GameObject::Create("Listener")->AddComponent<AdListenerComponent>().Get();
        engine.RunFrame();  // the façade's first frame
        handler = facade->googleHanlder.get();
        ASSERT_NE(handler, nullptr);
        handler->adUnitIdRewarded = "reward-unit";
        handler->adUnitIdInterstitial = "inter-unit";
        handler->adUnitIdBanner = "banner-unit";
    }
    void TearDown() override { journal = nullptr; }

    static SimulatedAdNetwork& network() { return AdPlatform::Current().network(); }
    void Configure(void (*change)(AdSimulationSettings&)) {
        AdSimulationSettings s = QuickAds();
        change(s);
        network().Configure(s);
    }
    void RunSeconds(double seconds) { engine.RunFrames(static_cast<int>(seconds * 30) + 2); }

    int Requests(AdFormat format) const {
        const auto received = network().Received();
        return static_cast<int>(std::count_if(received.begin(), received.end(), [format](const ReceivedAdRequest& r) {
            return r.format == format && !r.show;
        }));
    }
    /// Log lines since the last call (or the start).
    std::vector<std::string> TakeLog() {
        std::vector<std::string> texts;
        for (const auto& line : log.Lines()) texts.push_back(line.text);
        log.Clear();
        return texts;
    }

    /// What the unlock flows attach before asking for a video.
    void AttachUnlockFlow() {
        handler->onRewardAdLoaded.Add(listener, &AdListenerComponent::Loaded);
        handler->onRewardAdFailedToLoad.Add(listener, &AdListenerComponent::FailedToLoad);
        handler->onRewardAdClosed.Add(listener, &AdListenerComponent::Closed);
        handler->DoRewardByUnlockingEffect.Add(listener, &AdListenerComponent::Rewarded);
        handler->DoRewardByUnlockingEffect.Add(facade, &ADManager::RewardToUserByUnlockAnEffect);
        handler->DoRewardToUserWaterMark.Add(facade, &ADManager::RemoveWaterMark);
    }
    /// Loads, shows and plays one rewarded video to its close.
    void WatchVideo() {
        facade->LoadRewardAd();
        RunSeconds(QuickAds().loadDelaySeconds);
        ASSERT_TRUE(facade->ShowRewardAds());
        RunSeconds(QuickAds().rewardedPlaySeconds);
    }

    Journal events;
    ExportController* exportState = nullptr;
    ADManager* facade = nullptr;
    GoogleADHandlers* handler = nullptr;
    AdListenerComponent* listener = nullptr;
};

}  // namespace pulsereel::test
