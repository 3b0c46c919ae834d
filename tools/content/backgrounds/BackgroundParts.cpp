/*
 * Builds the photo objects and JSON fields that themes share; a blurred backdrop is a framed photo
 * with one more component on the same object.
 */
#include "tools/content/backgrounds/BackgroundParts.h"

namespace pulsereel::backgrounds {

std::string Placeholder(int index) {
    static const char* const kNames[] = {"photo_dusk", "photo_sea", "photo_hills"};
    // Wraps, so index 3 gives photo_dusk again; the index must not be negative.
    return Sprite("backgrounds", kNames[index % 3]);
}

int FramedPhotoImage(PrefabWriter& w, int parent, const std::string& name, float size, float coverLimit, int placeholder,
                     const Json& colour, std::vector<int>& imageIds) {
    const int photo = w.Object(name, parent, Rect::At(0, 0, size, size));
    // Ids are appended in call order: a window that makes its backdrop first has it at the front
    // of the list and the sharp photo at the back.
    imageIds.push_back(w.Image(photo, Placeholder(placeholder), colour, {{"preserveAspect", true}, {"raycastTarget", false}}));
    w.Component(photo, "PhotoFraming", {{"coverLimit", coverLimit}});
    return photo;
}

int BlurredBackdropImage(PrefabWriter& w, int parent, const std::string& name, float size, int placeholder,
                         const Json& colour, std::vector<int>& imageIds) {
    const int backdrop = FramedPhotoImage(w, parent, name, size, kAlwaysCover, placeholder, colour, imageIds);
    w.Component(backdrop, "BlurredBackdrop", {{"radius", 0.05f}});
    return backdrop;
}

Json BeatFields(bool marked, Json fields) {
    // These assignments replace a caller's values under the same keys; others, such as min and
    // max, pass through.
    fields["bias"] = 14;
    fields["timeStep"] = 0.2;
    fields["timeToBeat"] = 0.06;
    fields["TotalTimeT"] = 4;
    fields["_IsAffectedToUserSetting"] = marked;
    return fields;
}

Json EffectLists::Fields(const std::vector<std::string>& arrays) const {
    Json fields = Json::object();
    // The check matters because reading a missing key of a const object is undefined; lists under
    // names not in `arrays` are left out.
    for (const std::string& array : arrays) fields[array] = lists.contains(array) ? lists[array] : Json::array();
    return fields;
}

}  // namespace pulsereel::backgrounds
