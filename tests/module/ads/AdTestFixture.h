#pragma once
// A launched ad façade over a quick simulated network, with the export state,
// recording unlock managers and a listener component on the handler's
// notifications, all writing into one journal.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ads/AdPlatform.h"
#include "module/ads/ADManager.h"
#include "module/ads/UnlockParticleManager.h"
#include "module/ads/UnlockTheme.h"
#include "module/ads/UnlockTransaction.h"
#include "module/export/ExportController.h"
#include "module/shell/ModuleTypes.h"
#include "tests/support/EngineTest.h"

namespace pulsereel::test {

inline Journal* journal = nullptr;

struct RecordingUnlockTransaction final : UnlockTransaction {
    void UnlockTransactionFromAndroid(int id) override { journal->Add("transition " + std::to_string(id)); }
};
struct RecordingUnlockTheme final : UnlockTheme {
    void UnlockAllTheme(int number) override { journal->Add("theme " + std::to_string(number)); }
};
struct RecordingUnlockParticleManager final : UnlockParticleManager {
    void UnlockParticalsFromAndroid(int id) override { journal->Add("template " + std::to_string(id)); }
};

/// Stands for the editor's handlers on the AdMob handler's notifications.
struct AdListenerComponent final : Behaviour {
    void Loaded() { Note("loaded"); }
    void FailedToLoad() { Note("failed"); }
    void Closed() { Note("closed"); }
    void InterClosed() { Note("inter closed"); }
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
        Handle<GameObject> managers = GameObject::Create("UnlockManagers");
        managers->AddComponent<RecordingUnlockTransaction>();
        managers->AddComponent<RecordingUnlockTheme>();
        managers->AddComponent<RecordingUnlockParticleManager>();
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
