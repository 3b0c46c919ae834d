/*
 * Lays out the native ad's card with its placeholders, then makes root objects for the ad
 * components. The card's parts come first because GoogleNativeAd refers to them by id.
 */
#include "tools/content/screens/NativeAdPanel.h"

namespace pulsereel::screens {

namespace {

using namespace palette;

constexpr int kStars = 5;
constexpr Colour kStarColour{1.0f, 0.78f, 0.2f};

// Unlike ui.Picture this takes no sprite: the raised colour of the empty RawImage is the
// placeholder.
Id Picture(Ui& ui, const std::string& name, Id parent, const Rect& rect) {
    const Id picture = ui.Panel(name, parent, rect);
    ui.document().Component(picture, "RawImage", {{"color", kRaised.ToJson()}});
    return picture;
}

}  // namespace

void BuildNativeAdPanel(Ui& ui, Id parent) {
    // Every part a tap may land on is at least a finger wide.
    const Id card = ui.Panel("NativeAdCard", parent, Rect::At(0, 330, 620, 560), kSurface);
    ui.Label("Sponsored", card, {0, 1, 0, 1, 0, 1, 24, -12, 160, 30}, "Sponsored", 20, kMuted, "MiddleLeft");
    const Id adChoices = Picture(ui, "AdChoices", card, {1, 1, 1, 1, 1, 1, -8, -8, 88, 88});
    const Id icon = Picture(ui, "Icon", card, {0, 1, 0, 1, 0, 1, 24, -48, 96, 96});
    // On the 620-unit card this runs from 136 to 516, which stops 8 units short of the AdChoices
    // mark starting at 524.
    const Id headline = ui.Label("Headline", card, {0, 1, 1, 1, 0, 1, 136, -40, -240, 88}, "", 28, kText, "MiddleLeft");
    const Id store = ui.Label("Store", card, {0, 1, 1, 1, 0, 1, 136, -128, -160, 30}, "", 22, kMuted, "MiddleLeft");
    // GoogleNativeAd receives the id of this row and not those of the dots, which start inactive.
    const Id stars = ui.Panel("StarRating", card, {0, 1, 0, 1, 0, 1, 136, -160, 180, 30});
    for (int star = 0; star < kStars; ++star) {
        const Id dot = ui.Picture("Star" + std::to_string(star + 1), stars, {0, 0.5f, 0, 0.5f, 0, 0.5f, star * 34.0f, 0, 26, 26},
                                  "sprites/editor/disc.png", kStarColour);
        ui.document().SetActive(dot, false);
    }
    // Begins at the same place as the store line and reaches down past the star row, so it starts
    // inactive.
    const Id body = ui.Label("Body", card, {0, 1, 1, 1, 0, 1, 136, -128, -160, 88}, "", 20, kMuted, "MiddleLeft");
    ui.document().SetActive(body, false);
    const Id image = Picture(ui, "Image", card, Rect::At(0, -46, 320, 180));
    const Id action = ui.Panel("CallToAction", card, {0.5f, 0, 0.5f, 0, 0.5f, 0, 0, 16, 320, 88}, kAccent);
    const Id actionText = ui.Label("Text", action, Rect::Stretch(), "", 28, kText);

    const Id filler = ui.document().PlainObject("NativeAd", 0);
    ui.document().Component(filler, "GoogleNativeAd",
                            {{"adChoiceTexture", adChoices}, {"appIcon", icon}, {"bigImage", image}, {"headlines", headline},
                             {"store", store}, {"bodyText", body}, {"buttonText", actionText}, {"starRating", stars}});
    // The second network's interstitial stands ready beside it; no screen shows it.
    ui.document().Component(ui.document().PlainObject("AudienceNetwork", 0), "_FBAD_Handler");
}

}  // namespace pulsereel::screens
