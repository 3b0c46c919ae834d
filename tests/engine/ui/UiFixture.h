#pragma once
// Helpers for the interface tests: an overlay canvas on the screen and elements
// placed by anchored position and size.

#include <string>

#include "engine/core/Screen.h"
#include "engine/data/EngineTypes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineTest.h"

namespace pulsereel::test {

class UiTest : public EngineTest {
protected:
    UiTest() { RegisterEngineTypes(); }

    /// An overlay canvas with a 720 x 1280 scaler; on the default 720 x 1280 screen
    /// one canvas unit is one pixel, the origin at the screen's centre.
    Handle<Canvas> MakeCanvas(std::string name = "Canvas") {
        Handle<GameObject> object = RectTransform::CreateObject(std::move(name));
        object->AddComponent<CanvasScaler>();
        return object->AddComponent<Canvas>();
    }

    template <class T>
    Handle<T> MakeElement(std::string name, Transform& parent, Vector2 position, Vector2 size) {
        Handle<GameObject> object = RectTransform::CreateObject(std::move(name), &parent);
        auto& rect = static_cast<RectTransform&>(object->transform());
        rect.anchoredPosition = position;
        rect.sizeDelta = size;
        return object->AddComponent<T>();
    }

    static RectTransform& RectOf(Component& component) { return static_cast<RectTransform&>(component.transform()); }
};

}  // namespace pulsereel::test
