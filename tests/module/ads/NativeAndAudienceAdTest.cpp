// The native ad filling its panel from whatever assets an ad brings, and the
// second network's interstitial through load, show and close.

#include <gtest/gtest.h>

#include "engine/ui/Controls.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "module/ads/FBAD_Handler.h"
#include "module/ads/GoogleNativeAd.h"
#include "tests/module/ads/AdTestFixture.h"

namespace pulsereel::test {
namespace {

// Adds a native ad panel to the launched façade, built from plain objects. Each text starts as
// "placeholder" and each picture has no texture, so a test can tell what a fill has written from
// what it left alone.
class NativeAdTest : public AdTest {
protected:
    // The base set-up runs first because it registers the module's components and configures the
    // network before the panel is built on them.
    void SetUp() override {
        AdTest::SetUp();
        Handle<GameObject> panel = GameObject::Create("NativeAd");
        ad = panel->AddComponent<GoogleNativeAd>().Get();
        const auto picture = [&](const char* name) {
            Handle<GameObject> object = GameObject::Create(name);
            object->AddComponent<RawImage>();
            return object;
        };
        const auto text = [&](const char* name) {
            Handle<GameObject> object = GameObject::Create(name);
            object->AddComponent<Text>()->text = "placeholder";
            return object;
        };
        ad->adChoiceTexture = picture("AdChoices");
        ad->appIcon = picture("Icon");
        ad->bigImage = picture("Image");
        ad->headlines = text("Headline");
        ad->store = text("Store");
        ad->bodyText = text("Body");
        ad->buttonText = text("CallToAction");
        ad->starRating = GameObject::Create("Stars");
        // The stars start switched off, so StarsShown counts just the ones a fill has lit.
        for (int star = 0; star < 5; ++star) {
            Handle<GameObject> child = GameObject::Create("Star");
            child->transform().SetParent(&ad->starRating->transform());
            child->SetActive(false);
        }
    }
    /// Loads an ad with these assets and puts it on the panel.
    void Fill(const NativeAdAssets& assets) {
        // The settings are built afresh from QuickAds, so a change made earlier through Configure,
        // such as fill = false, is not carried into this load.
        AdSimulationSettings s = QuickAds();
        s.nativeAd = assets;
        network().Configure(s);
        ad->RequestNativeAd();
        // 0.1 s makes 3 + 2 = 5 frames, which covers the load delay of 0.1 s and leaves two frames
        // for the panel to be filled.
        RunSeconds(0.1);
    }
    // Reads each star's own active flag, so the count does not depend on whether the row holding
    // them is switched on.
    int StarsShown() const {
        int shown = 0;
        for (int k = 0; k < ad->starRating->transform().childCount(); ++k)
            shown += ad->starRating->transform().GetChild(k).gameObject().activeSelf() ? 1 : 0;
        return shown;
    }
    static std::string TextOf(const Handle<GameObject>& object) { return object->GetComponent<Text>()->text; }

    // Borrowed from the panel object, which holds the component.
    GoogleNativeAd* ad = nullptr;
};

TEST_F(NativeAdTest, AFullAdPutsEveryAssetOnItsObjectRegistersItAndCountsTaps) {
    const NativeAdAssets assets = AdSimulationSettings::SimulatedNativeAd();
    Fill(assets);
    ASSERT_NE(ad->nativeAd, nullptr);
    // The flag only marks an ad waiting to be put on the panel. By now the same five frames have
    // loaded and shown it, so it is down again.
    EXPECT_FALSE(ad->unifiedNativeAdLoaded) << "shown";
    EXPECT_TRUE(log.Contains("Unified Native Ad Loaded"));
    EXPECT_TRUE(log.Contains("this.nativeAd.GetHeadlineText() :" + assets.headline));
    EXPECT_EQ(ad->appIcon->GetComponent<RawImage>()->texture, assets.icon);
    EXPECT_EQ(ad->adChoiceTexture->GetComponent<RawImage>()->texture, assets.adChoicesLogo);
    // An ad may bring several pictures; the panel takes the first.
    EXPECT_EQ(ad->bigImage->GetComponent<RawImage>()->texture, assets.images.front());
    EXPECT_EQ(TextOf(ad->headlines), assets.headline);
    EXPECT_EQ(TextOf(ad->store), assets.store);
    EXPECT_EQ(TextOf(ad->buttonText), assets.callToAction);
    EXPECT_EQ(TextOf(ad->bodyText), assets.body);
    EXPECT_FALSE(ad->bodyText->activeSelf()) << "the rating stands in its place";
    EXPECT_EQ(StarsShown(), 5) << "4.5 lights five";
    using Asset = UnifiedNativeAd::Asset;
    // The store is registered with the ad like the other three, although it gets no button of its
    // own.
    for (const auto& [asset, object] : {std::pair{Asset::Headline, ad->headlines}, std::pair{Asset::Icon, ad->appIcon},
                                        std::pair{Asset::Store, ad->store}, std::pair{Asset::CallToAction, ad->buttonText}})
        EXPECT_EQ(ad->nativeAd->RegisteredObject(asset), object);
    // SetUp gave the headline a Text and no Button, so the button clicked here was added by the
    // fill. The click must come back as one tap counted on the ad's headline asset.
    ad->headlines->GetComponent<Button>()->OnPointerClick({});
    EXPECT_EQ(ad->nativeAd->Clicks(Asset::Headline), 1);
    EXPECT_EQ(ad->store->GetComponent<Button>(), nullptr) << "the store gets no tap area";
}

TEST_F(NativeAdTest, MissingAssetsAreSkippedOneByOneAndTheRatingDecidesStarsOrBody) {
    struct Case {
        double rating;
        int stars;
        bool bodyShown;
        bool storeShown;
    };
    // The rating is rounded up to whole stars: 3.2 lights four and 4 lights four. A rating of 0
    // still counts as a rating, so the row stays on with no star lit and the body stays hidden.
    // Only the negative rating brings the body back, and it hides both the star row and the store.
    for (const Case& c : {Case{3.2, 4, false, true}, Case{4, 4, false, true}, Case{0, 0, false, true}, Case{-1, 0, true, false}}) {
        SCOPED_TRACE(c.rating);
        NativeAdAssets assets = AdSimulationSettings::SimulatedNativeAd();
        assets.starRating = c.rating;
        Fill(assets);
        EXPECT_EQ(StarsShown(), c.stars);
        EXPECT_EQ(ad->starRating->activeSelf(), c.rating >= 0);
        EXPECT_EQ(ad->bodyText->activeSelf(), c.bodyShown);
        EXPECT_EQ(ad->store->activeSelf(), c.storeShown);
        // One panel serves all the cases, so the stars lit by this one and a store hidden by it
        // are reset before the next fill. Otherwise the four stars of rating 4 could be counted
        // for rating 0.
        for (int k = 0; k < 5; ++k) ad->starRating->transform().GetChild(k).gameObject().SetActive(false);
        ad->store->SetActive(true);
    }

    // The picture left by the last full ad. The log is cleared next, so the messages checked below
    // can come only from the bare ad.
    const TexturePtr before = ad->bigImage->GetComponent<RawImage>()->texture;
    log.Clear();
    NativeAdAssets bare;
    bare.headline = "Only a headline";
    Fill(bare);
    EXPECT_EQ(ad->bigImage->GetComponent<RawImage>()->texture, before) << "no picture: the image stays as it was";
    EXPECT_EQ(TextOf(ad->headlines), "Only a headline");
    // Each missing asset leaves its own line, which shows that one gap does not stop the assets
    // after it from being looked at.
    for (const char* absent : {"adChoiceLogoTexture is null.!", "iconTexture is null.!", "storeName is null.!", "bodyText is null.!",
                               "buttonTextString is null.!"})
        EXPECT_TRUE(log.Contains(absent)) << absent;
    EXPECT_EQ(ad->nativeAd->RegisteredObject(UnifiedNativeAd::Asset::CallToAction), ad->buttonText) << "registered in any case";
}

TEST_F(NativeAdTest, AFailedLoadIsLoggedAndLeavesThePanelAsItWas) {
    Configure([](AdSimulationSettings& s) { s.fill = false; });
    // Requested directly, since Fill would put the QuickAds settings back and the load would
    // succeed.
    ad->RequestNativeAd();
    RunSeconds(0.1);
    EXPECT_TRUE(log.Contains(std::string("Native ad failed to load: ") + AdSimulationSettings::kNoFillMessage));
    EXPECT_EQ(ad->nativeAd, nullptr);
    EXPECT_EQ(TextOf(ad->headlines), "placeholder");
    EXPECT_EQ(StarsShown(), 0);
}

// Takes the second network through refusal, load, show, close, a failed load and destruction on
// one component. The log is compared as a whole list, so the order of the calls is part of the
// test.
TEST_F(NativeAdTest, TheAudienceInterstitialShowsOncePerLoadAndIsReleasedWhenItCloses) {
    // The façade requests an interstitial of its own at launch. Letting it arrive and dropping its
    // lines keeps them out of the exact comparison below.
    RunSeconds(0.1);  // the façade's own first interstitial
    TakeLog();
    _FBAD_Handler& fb = *GameObject::Create("AudienceNetwork")->AddComponent<_FBAD_Handler>();
    fb.InitilizeData();
    EXPECT_TRUE(AdPlatform::Current().audienceNetwork().initialized());
    EXPECT_FALSE(fb.ShowInterstitial());
    fb.LoadInterstitial(fb.gameObject());
    EXPECT_EQ(fb.interstitialAd->owner(), Handle<GameObject>(&fb.gameObject()));
    RunSeconds(0.1);
    EXPECT_TRUE(fb.isLoaded);
    EXPECT_TRUE(fb.ShowInterstitial());
    // The show just before used up the load, so a second one is refused even while the ad is still
    // on the screen. It logs the same line as the show before any load, which is why that line
    // appears twice.
    EXPECT_FALSE(fb.ShowInterstitial());
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Start Facebook.!", "FB ad is not loaded.!", "Requesting FB inter Ad.!",
                                                   "Interstitial ~Facebook ad loaded.", "FB ad is not loaded.!"}));
    // 9 + 2 = 11 frames, enough for the 0.2 s an interstitial stays up.
    RunSeconds(0.3);
    EXPECT_TRUE(fb.didClose);
    EXPECT_EQ(fb.interstitialAd, nullptr) << "released on close";
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Interstitial ad logged impression.", "Interstitial ad did close."}));

    Configure([](AdSimulationSettings& s) { s.fill = false; });
    fb.LoadInterstitial(fb.gameObject());
    RunSeconds(0.1);
    EXPECT_TRUE(log.Contains(std::string("Interstitial ~Facebook ad failed to load with error: ") + AdSimulationSettings::kNoFillMessage));
    // After a failed load the component still holds the ad. This shared pointer keeps the object
    // alive past the component, so that its disposed state can be read.
    const std::shared_ptr<AudienceInterstitialAd> pending = fb.interstitialAd;
    const auto view = fb.adView = std::make_shared<AudienceAdView>();
    // Destroying the object must dispose both the ad and the banner view. From here on fb refers
    // to a destroyed component, so only the two shared pointers are used.
    DestroyImmediate(&fb.gameObject());
    EXPECT_TRUE(pending->disposed());
    EXPECT_TRUE(view->disposed());
}

}  // namespace
}  // namespace pulsereel::test
