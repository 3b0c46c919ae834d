// The module launched with the desktop host, as `pulsereel make` launches it: the
// ad unit ids of the host's settings reach the ad handler through the launch
// screen's messages, the host's answer to LuanchApp hands over to the editor, and
// the objects that outlive every screen are there, once each.

#include <gtest/gtest.h>

#include "app/host/DesktopHost.h"
#include "app/make/ModuleSession.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "module/ads/ADManager.h"
#include "module/export/ExportController.h"
#include "module/shell/DoNotDestroyee.h"
#include "module/shell/LaunchApp.h"
#include "module/shell/ScreenList.h"
#include "tests/support/EngineTest.h"

namespace pulsereel {
namespace {

class LaunchWithDesktopHostTest : public test::EngineTest {
protected:
    LaunchWithDesktopHostTest() { Screen::SetResolution(360, 640, false); }  // as a 360 export sizes it
};

TEST_F(LaunchWithDesktopHostTest, TheHostsIdsReachTheAdsAndItsAnswerOpensTheEditor) {
    DesktopHostSettings settings;
    settings.notices = nullptr;
    settings.interstitialUnit = "unit-i";
    settings.bannerUnit = "unit-b";
    settings.rewardUnit = "unit-r";
    auto host = std::make_shared<DesktopHost>(engine.hostMessages(), settings);
    const ModuleSession session(engine, host);
    EXPECT_EQ(engine.scenes().ActiveScene().name(), kPreviewScreen);
    EXPECT_GE(Time::GameTime(), LaunchApp::kSplashSeconds);
    const GoogleADHandlers& ads = *ADManager::Instance->googleHanlder;
    EXPECT_EQ(ads.adUnitIdInterstitial, "unit-i");
    EXPECT_EQ(ads.adUnitIdBanner, "unit-b");
    EXPECT_EQ(ads.adUnitIdRewarded, "unit-r");
    ASSERT_NE(ads.bannerView, nullptr);
    EXPECT_EQ(ads.bannerView->unitId(), "unit-b");
    EXPECT_EQ(host->homeCalls(), 1);
    EXPECT_EQ(host->context(), DesktopHost::kActivity);
    EXPECT_EQ(FindObjectsOfType<ADManager>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<ExportController>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<DoNotDestroyee>().size(), 1u);
    EXPECT_FALSE(session.ReturnedToEditor());  // no export has been made yet
}

TEST_F(LaunchWithDesktopHostTest, WithoutAHostTheSplashOpensTheEditorByItself) {
    const ModuleSession session(engine, nullptr);
    EXPECT_EQ(engine.scenes().ActiveScene().name(), kPreviewScreen);
    const GoogleADHandlers& ads = *ADManager::Instance->googleHanlder;
    EXPECT_EQ(ads.adUnitIdBanner, "");  // nobody sent the ids
    EXPECT_EQ(ads.bannerView, nullptr);  // and no banner is asked for off Android
}

}  // namespace
}  // namespace pulsereel
