#pragma once
// The native ad's card on the editor screen's video loading overlay, and the
// object whose GoogleNativeAd fills it: icon, headline, store, star rating (or
// the body where an ad has none), main picture and call to action, with the
// AdChoices mark in a corner. Until an ad arrives the card shows its placeholders.

#include "tools/content/screens/ScreenLayout.h"

namespace pulsereel::screens {

/// Builds the card under `parent` and the object that fills it at the scene's root.
void BuildNativeAdPanel(Ui& ui, Id parent);

}  // namespace pulsereel::screens
