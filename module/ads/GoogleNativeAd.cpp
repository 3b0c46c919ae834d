/*
 * Loads a native ad and spreads its parts over the scene objects named by the component's fields.
 * Start asks for the ad only when a host is attached; the loaded event stores it, tells listeners
 * and then has SetNativeAdData fill the layout. Parts mostly follow one path: skip what the ad
 * lacks, otherwise show it, register the object with the ad and make it tappable, with small
 * differences for the store, the main image and the call to action. Taps return to the ad through
 * RecordClick.
 */
#include "module/ads/GoogleNativeAd.h"

#include <cmath>

#include "engine/ads/AdPlatform.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "module/shell/NumberText.h"

namespace pulsereel {

namespace {

using Asset = UnifiedNativeAd::Asset;

void ShowPicture(const Handle<GameObject>& object, const TexturePtr& picture) {
    if (Handle<RawImage> image = Required(object).GetComponent<RawImage>()) {
        image->texture = picture;
        image->color = Color::White();  // the placeholder's tint off: the picture as the advertiser made it
    }
}

void ShowText(const Handle<GameObject>& object, const std::string& text) {
    if (Handle<Text> label = Required(object).GetComponent<Text>()) label->text = text;
}

void LogIfRefused(bool registered, std::string_view asset) {
    if (!registered) Log::Info(std::string(asset) + " Unsuccessfull");
}

}  // namespace

// The latest component to wake takes over instance, which is why OnDestroy clears it only if it
// still points here.
void GoogleNativeAd::Awake() { instance = this; }

void GoogleNativeAd::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void GoogleNativeAd::Start() {
    if (!Application::IsHostAttached()) return;
    AdPlatform::Current().admob().Initialize(appId);
    RequestNativeAd();
}

void GoogleNativeAd::RequestNativeAd() {
    loader_ = AdPlatform::Current().admob().CreateAdLoader(nativeId);
    loader_->OnUnifiedNativeAdLoaded.Add(this, &GoogleNativeAd::HandleUnifiedNativeAdLoaded);
    loader_->OnAdFailedToLoad.Add(this, &GoogleNativeAd::HandleNativeAdFailedToLoad);
    loader_->LoadAd(AdRequest{});
}

void GoogleNativeAd::HandleNativeAdFailedToLoad(std::string message) { Log::Info("Native ad failed to load: " + message); }

void GoogleNativeAd::HandleUnifiedNativeAdLoaded(std::shared_ptr<UnifiedNativeAd> ad) {
    Log::Info("Unified Native Ad Loaded");
    nativeAd = std::move(ad);
    unifiedNativeAdLoaded = true;
    // Listeners run with nativeAd set and the flag true but the layout not yet filled;
    // SetNativeAdData then lowers the flag.
    OnNativeAdLoaded.Raise();
    SetNativeAdData();
}

void GoogleNativeAd::AddTapArea(const Handle<GameObject>& object) {
    // The object's own rectangle takes the taps, even where the scene made it look-only.
    if (Handle<Graphic> face = object->GetComponent<Graphic>()) face->raycastTarget = true;
    Handle<Button> area = object->GetComponent<Button>();
    // An existing button is reused, so its other listeners stay in place.
    if (!area) area = object->AddComponent<Button>();
    // The lambda holds its own shared pointer, so the ad lives as long as the listener, and a tap
    // is credited to the ad that was current when it was added, even after nativeAd changes.
    area->onClick.Add(std::function<void()>([ad = nativeAd, object] { ad->RecordClick(object); }));
}

void GoogleNativeAd::SetNativeAdData() {
    UnifiedNativeAd& ad = Required(nativeAd.get());
    unifiedNativeAdLoaded = false;
    Log::Info("this.nativeAd.GetHeadlineText() :" + ad.GetHeadlineText());

    if (const TexturePtr logo = ad.GetAdChoicesLogoTexture()) {
        ShowPicture(adChoiceTexture, logo);
        LogIfRefused(ad.RegisterAdChoicesLogoGameObject(adChoiceTexture), "AdChoices logo");
        AddTapArea(adChoiceTexture);
    } else {
        Log::Info("adChoiceLogoTexture is null.!");
    }
    if (const TexturePtr icon = ad.GetIconTexture()) {
        ShowPicture(appIcon, icon);
        LogIfRefused(ad.RegisterIconImageGameObject(appIcon), "Icon image");
        AddTapArea(appIcon);
    } else {
        Log::Info("iconTexture is null.!");
    }
    if (!ad.GetHeadlineText().empty()) {
        ShowText(headlines, ad.GetHeadlineText());
        LogIfRefused(ad.RegisterHeadlineTextGameObject(headlines), "Headline text");
        AddTapArea(headlines);
    } else {
        Log::Info("headline is null.!");
    }
    // The store name is shown and registered but gets no tap area.
    if (!ad.GetStore().empty()) {
        ShowText(store, ad.GetStore());
        LogIfRefused(ad.RegisterStoreGameObject(store), "Store");
    } else {
        Log::Info("storeName is null.!");
    }
    if (!ad.GetBodyText().empty()) {
        ShowText(bodyText, ad.GetBodyText());
        LogIfRefused(ad.RegisterBodyTextGameObject(bodyText), "Body text");
        AddTapArea(bodyText);
        // Filled but hidden: the body comes back below only when the ad has no star rating.
        bodyText->SetActive(false);
    } else {
        Log::Info("bodyText is null.!");
    }

    const double rating = ad.GetStarRating();
    Log::Info(NumberText(rating));
    Transform& stars = Required(starRating).transform();
    // A negative rating means none; 0 counts as a rating and shows the row with no star switched
    // on here.
    if (rating >= 0) {
        starRating->SetActive(true);
        // A started star counts whole: 3.5 switches on children 0 to 3, four stars, and childCount
        // caps the loop.
        for (int k = 0; k < stars.childCount() && k < rating; ++k) stars.GetChild(k).gameObject().SetActive(true);
    } else {
        // No rating: the body takes the stars' and the store's place.
        starRating->SetActive(false);
        Required(store).SetActive(false);
        Required(bodyText).SetActive(true);
    }

    // Only the first of the ad's pictures is used.
    if (!ad.GetImageTextures().empty()) {
        ShowPicture(bigImage, ad.GetImageTextures().front());
        AddTapArea(bigImage);
    }
    if (!ad.GetCallToActionText().empty()) {
        ShowText(buttonText, ad.GetCallToActionText());
        AddTapArea(buttonText);
    } else {
        Log::Info("buttonTextString is null.!");
    }
    // Stands outside the check above, so the object is registered even when the ad has no button
    // text.
    LogIfRefused(ad.RegisterCallToActionGameObject(buttonText), "Call to action");
}

void GoogleNativeAd::Describe(FieldList<GoogleNativeAd>& f) {
    f.Field("appId", &GoogleNativeAd::appId);
    f.Field("nativeId", &GoogleNativeAd::nativeId);
    f.Field("adChoiceTexture", &GoogleNativeAd::adChoiceTexture);
    f.Field("appIcon", &GoogleNativeAd::appIcon);
    f.Field("bigImage", &GoogleNativeAd::bigImage);
    f.Field("headlines", &GoogleNativeAd::headlines);
    f.Field("store", &GoogleNativeAd::store);
    f.Field("bodyText", &GoogleNativeAd::bodyText);
    f.Field("buttonText", &GoogleNativeAd::buttonText);
    f.Field("starRating", &GoogleNativeAd::starRating);
}

}  // namespace pulsereel
