#include "tools/content/screens/StoreObjects.h"

namespace pulsereel::screens {

void AddStoreObjects(PrefabWriter& doc, Id templateButton, Id favouritesContent, Json& browserFields) {
    // Downloaded templates and favourites use the built-in template button.
    doc.Component(doc.PlainObject("LoadJsonData", 0), "LoadJsonData", {{"Particle1", Json(templateButton)}});
    browserFields["particle1"] = Json(templateButton);
    browserFields["generalContent"] = Json(favouritesContent);
}

}  // namespace pulsereel::screens
