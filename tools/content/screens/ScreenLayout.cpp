/*
 * Turns rectangles and interface elements into the JSON that a PrefabWriter document holds. Each
 * Ui helper first makes its object through the plain Panel, which serialises the Rect, then
 * attaches components to the Id it got back, so a parent has to be made before its children.
 * SlideState stands apart: it touches no document and returns a state for an animator controller's
 * JSON.
 */
#include "tools/content/screens/ScreenLayout.h"

namespace pulsereel::screens {

Rect Rect::Stretch() { return {0, 0, 1, 1, 0.5f, 0.5f, 0, 0, 0, 0}; }

Rect Rect::At(float x, float y, float width, float height) { return {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, x, y, width, height}; }

// Both anchors lie on the parent's bottom edge and span its width, so the width of 0 is what is
// added to that span. With the pivot at the bottom, Band(112, 80) covers heights 112 to 192.
Rect Rect::Band(float bottom, float height) { return {0, 0, 1, 0, 0.5f, 0, 0, bottom, 0, height}; }

Json Rect::ToJson() const {
    Json rect = {{"anchorMin", content::Vec(anchorMinX, anchorMinY)},
            {"anchorMax", content::Vec(anchorMaxX, anchorMaxY)},
            {"pivot", content::Vec(pivotX, pivotY)},
            {"anchoredPosition", content::Vec(x, y)},
            {"sizeDelta", content::Vec(width, height)}};
    // A scale of 0 differs from 1, so a panel hidden by its scale is still written that way.
    if (scale != 1) rect["localScale"] = content::Vec(scale, scale, scale);
    return rect;
}

Id Ui::Panel(const std::string& name, Id parent, const Rect& rect) { return document_.RectObject(name, parent, rect.ToJson()); }

Id Ui::Panel(const std::string& name, Id parent, const Rect& rect, Colour colour) {
    const Id panel = Panel(name, parent, rect);
    document_.Component(panel, "Image", {{"color", colour.ToJson()}});
    return panel;
}

Id Ui::Label(const std::string& name, Id parent, const Rect& rect, const std::string& text, int size, Colour colour,
             const std::string& alignment) {
    const Id label = Panel(name, parent, rect);
    // Not a raycast target, so a label laid over a button leaves the tap to the button.
    document_.Component(label, "Text",
                           {{"text", text}, {"font", kFont}, {"fontSize", size}, {"alignment", alignment},
                            {"color", colour.ToJson()}, {"raycastTarget", false}});
    return label;
}

Id Ui::Picture(const std::string& name, Id parent, const Rect& rect, const std::string& sprite, Colour tint) {
    const Id picture = Panel(name, parent, rect);
    Json fields = {{"preserveAspect", true}, {"raycastTarget", false}, {"color", tint.ToJson()}};
    if (!sprite.empty()) fields["sprite"] = sprite;  // none: the code that fills it sets one
    document_.Component(picture, "Image", std::move(fields));
    return picture;
}

Id Ui::Button(const std::string& name, Id parent, const Rect& rect, Id target, const std::string& operation,
              const std::string& ground, Colour groundColour, const std::string& argument) {
    const Id button = Panel(name, parent, rect);
    Json image = {{"color", groundColour.ToJson()}};
    if (!ground.empty()) image["sprite"] = ground;
    document_.Component(button, "Image", std::move(image));
    Json fields = Json::object();
    // An empty operation leaves out onClick altogether; target and argument are then ignored.
    if (!operation.empty()) {
        Json call = {{"target", target}, {"operation", operation}};
        if (!argument.empty()) call["argument"] = argument;
        fields["onClick"] = Json::array({call});
    }
    document_.Component(button, "Button", std::move(fields));
    return button;
}

Json SlideState(const std::string& name, float fromX, float fromY, float toX, float toY, float seconds, const std::string& path) {
    Json keys = Json::array({{{"time", 0}, {"value", content::Vec(fromX, fromY)}}});
    // At zero seconds a second key would share time 0 with the first, so only the starting
    // position is written and toX and toY go unused: the state holds one pose.
    if (seconds > 0) keys.push_back({{"time", seconds}, {"value", content::Vec(toX, toY)}});
    return {{"name", name},
            {"clip",
             {{"length", seconds},
              {"loop", false},
              {"unscaledTime", true},
              {"curves", Json::array({{{"path", path}, {"property", "anchoredPosition"}, {"keys", std::move(keys)}}})}}}};
}

}  // namespace pulsereel::screens
