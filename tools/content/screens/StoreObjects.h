#pragma once
// The editor screen's objects for downloaded templates and favourites: the
// catalogue ingest (its button prototype) and the browser's favourite button
// prototype and panel.

#include "tools/content/screens/ScreenLayout.h"

namespace pulsereel::screens {

/// Adds the ingest object to `doc` and the favourites fields to `browserFields`
/// (the category browser's overrides).
void AddStoreObjects(PrefabWriter& doc, Id templateButton, Id favouritesContent, Json& browserFields);

}  // namespace pulsereel::screens
