/*
 * Builds a hidden overlay once, then on each Animate step copies onto it the network's playing ad
 * and the AdMob client's shown banner. Input flows back only through the close button, which asks
 * the network to close the ad; the overlay disappears at a later Refresh, once Showing returns
 * nothing. The step is registered after the last object is built and removed before the first is
 * destroyed, so it does not meet a partial overlay.
 */
#include "engine/ads/SimulatedAdScreen.h"

#include <cmath>
#include <string>

#include "engine/ads/AdMobClient.h"
#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace pulsereel {

namespace {

/// Draws above every screen's canvases.
constexpr int kOverlayOrder = 30000;
/// Canvas units per banner unit: the banner's 360 units span the 720-unit-wide screen.
constexpr float kUnitsPerBannerUnit = 2.0f;

// Where both anchors are the same point, size is the whole size of the box. Where they span the
// parent, as for FullScreenAd, a size of zero fills it.
Handle<GameObject> Rectangle(const std::string& name, GameObject& parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 position,
                             Vector2 size) {
    Handle<GameObject> object = GameObject::Create(name, &parent.transform(), std::make_unique<RectTransform>());
    // The cast is valid because Create was just given a RectTransform as the object's transform.
    auto& rect = static_cast<RectTransform&>(object->transform());
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return object;
}

Handle<Image> Ground(GameObject& object, Color colour, bool takesTaps) {
    Handle<Image> image = object.AddComponent<Image>();
    image->color = colour;
    image->raycastTarget = takesTaps;
    return image;
}

Handle<Text> Caption(GameObject& parent, const std::string& name, Vector2 position, Vector2 size, int fontSize, Color colour) {
    Handle<GameObject> object = Rectangle(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    Handle<Text> text = object->AddComponent<Text>();
    text->fontSize = fontSize;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = colour;
    text->raycastTarget = false;
    return text;
}

}  // namespace

SimulatedAdScreen::SimulatedAdScreen(Engine& engine, SimulatedAdNetwork& network, AdMobClient& admob)
    : engine_(engine), network_(network), admob_(admob) {
    root_ = GameObject::Create(kRootName, nullptr, std::make_unique<RectTransform>());
    DontDestroyOnLoad(*root_);
    root_->AddComponent<Canvas>()->sortingOrder = kOverlayOrder;
    root_->AddComponent<CanvasScaler>();

    banner_ = Rectangle("Banner", *root_, {0, 0}, {1, 0}, {0, 0}, {0, 0});
    // With the pivot on the bottom edge, the strip grows upwards when Refresh sets its height.
    static_cast<RectTransform&>(banner_->transform()).pivot = {0.5f, 0};
    Ground(*banner_, Color{0.93f, 0.93f, 0.9f, 1}, false);
    Caption(*banner_, "Label", {0, 0}, {700, 60}, 24, Color{0.2f, 0.2f, 0.25f, 1})->text = kBannerLabel;
    banner_->SetActive(false);

    fullScreen_ = Rectangle("FullScreenAd", *root_, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    // This ground takes taps, unlike the banner's, so the screen beneath cannot be pressed while
    // an ad plays.
    Ground(*fullScreen_, Color{0.02f, 0.02f, 0.03f, 0.97f}, true);
    label_ = Caption(*fullScreen_, "Label", {0, 60}, {680, 60}, 32, Color::White());
    countdown_ = Caption(*fullScreen_, "Countdown", {0, -20}, {680, 50}, 28, Color{0.7f, 0.7f, 0.75f, 1});
    Handle<GameObject> close = Rectangle("Close", *fullScreen_, {1, 1}, {1, 1}, {-110, -70}, {180, 80});
    Ground(*close, Color{0.25f, 0.25f, 0.3f, 1}, true);
    Caption(*close, "Label", {0, 0}, {180, 80}, 28, Color::White())->text = "Close";
    close->AddComponent<Button>()->onClick.Add(std::function<void()>([this] { network_.CloseShown(); }));
    fullScreen_->SetActive(false);

    step_ = engine_.AddSystem(FramePhase::Animate, [this] { Refresh(); });
}

SimulatedAdScreen::~SimulatedAdScreen() {
    engine_.RemoveSystem(step_);
    // Destroyed at once because the close button's handler holds this pointer and must not outlast
    // it. The test covers a root that is already gone.
    if (root_) DestroyImmediate(root_.Get());
}

void SimulatedAdScreen::Refresh() {
    // The child handles below are used without a test of their own, so this check on the root
    // stands for them too.
    if (!root_) return;
    const std::optional<ShownAd> shown = network_.Showing();
    fullScreen_->SetActive(shown.has_value());
    if (shown) {
        const bool rewarded = shown->format == AdFormat::RewardedVideo;
        label_->text = rewarded ? kRewardedLabel : kInterstitialLabel;
        // With 0.3 s left this gives 1; 0 appears only when no time is left, as after CloseShown.
        const int seconds = static_cast<int>(std::ceil(shown->secondsLeft));
        countdown_->text = (rewarded ? "Reward in " : "Closes in ") + std::to_string(seconds) + " s";
    }
    const std::shared_ptr<BannerView> banner = admob_.ShownBanner();
    banner_->SetActive(banner != nullptr);
    // The width stays 0 because the anchors already span the screen. A banner 50 units high
    // becomes 50 * 2 = 100 canvas units.
    if (banner) static_cast<RectTransform&>(banner_->transform()).sizeDelta = {0, banner->size().height * kUnitsPerBannerUnit};
}

}  // namespace pulsereel
