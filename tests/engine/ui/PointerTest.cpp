// Pointer input: clicks reach the topmost element under the point and the
// nearest button above it; clicks by object name; scrolling; the back key.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/data/ObjectFile.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRuntime.h"

namespace pulsereel::test {
namespace {

struct Clicks {
    std::vector<std::string> seen;
    void Below() { seen.push_back("below"); }
    void Top() { seen.push_back("top"); }
};

class PointerTest : public UiTest {
protected:
    Handle<Canvas> canvas = MakeCanvas();
    PointerInput& input = PointerInput::Current();

    /// A button with its picture: the image catches the click, the button acts.
    Handle<Button> MakeButton(std::string name, Transform& parent, Vector2 position, Vector2 size) {
        Handle<Image> image = MakeElement<Image>(std::move(name), parent, position, size);
        return image->gameObject().AddComponent<Button>();
    }
};

TEST_F(PointerTest, ClickReachesTheTopmostButtonAndNotTheOneBelow) {
    Clicks clicks;
    Handle<Button> below = MakeButton("below", canvas->transform(), {0, 0}, {200, 200});
    Handle<Button> top = MakeButton("top", canvas->transform(), {50, 0}, {200, 200});  // drawn later, overlapping
    below->onClick.Add(&clicks, &Clicks::Below);
    top->onClick.Add(&clicks, &Clicks::Top);

    EXPECT_TRUE(input.Click({360 + 60, 640}));   // in both: the top one
    EXPECT_TRUE(input.Click({360 - 80, 640}));   // only in the lower one
    EXPECT_FALSE(input.Click({10, 10}));         // nothing there
    EXPECT_EQ(clicks.seen, (std::vector<std::string>{"top", "below"}));

    top->transform().SetAsFirstSibling();  // now drawn first, so below
    EXPECT_TRUE(input.Click({360 + 60, 640}));
    EXPECT_EQ(clicks.seen.back(), "below");

    // A text on a button does not catch clicks; the button under it still gets them.
    MakeElement<Text>("label", below->transform(), {}, {200, 200})->text = "Save";
    EXPECT_TRUE(input.ClickObject("label"));
    EXPECT_EQ(clicks.seen.back(), "below");
}

TEST_F(PointerTest, InactiveOrNonInteractableButtonsAndRemovedListeners) {
    Clicks clicks;
    Handle<Button> below = MakeButton("below", canvas->transform(), {0, 0}, {200, 200});
    Handle<Button> top = MakeButton("top", canvas->transform(), {0, 0}, {100, 100});
    below->onClick.Add(&clicks, &Clicks::Below);
    top->onClick.Add(&clicks, &Clicks::Top);
    top->onClick.Add(&clicks, &Clicks::Top);  // twice: both run

    EXPECT_TRUE(input.ClickObject("top"));
    EXPECT_EQ(clicks.seen.size(), 2u);
    top->onClick.Remove(&clicks, &Clicks::Top);
    input.ClickObject("top");
    EXPECT_EQ(clicks.seen.size(), 3u);

    top->interactable = false;  // still covers the one below, does nothing itself
    input.ClickObject("top");
    EXPECT_EQ(clicks.seen.size(), 3u);

    top->gameObject().SetActive(false);  // gone: the click falls through
    EXPECT_TRUE(input.Click({360, 640}));
    EXPECT_EQ(clicks.seen.back(), "below");
    EXPECT_FALSE(input.ClickObject("top"));  // inactive objects are not found by name
    EXPECT_FALSE(input.ClickObject("nothing"));
}

TEST_F(PointerTest, ScaledCanvasMapsScreenPixelsToElements) {
    Screen::SetResolution(1080, 2340, true);  // scale 1.5 at match 0
    Clicks clicks;
    Handle<Button> corner = MakeButton("corner", canvas->transform(), {50, 50}, {100, 100});
    RectOf(*corner).anchorMin = RectOf(*corner).anchorMax = {0, 0};
    corner->onClick.Add(&clicks, &Clicks::Top);
    EXPECT_TRUE(input.Click({140, 2340 - 140}));  // 140 px = 93 canvas units from the corner
    EXPECT_FALSE(input.Click({160, 2340 - 160}));
    EXPECT_EQ(clicks.seen.size(), 1u);
}

TEST_F(PointerTest, ScrollAreaMovesItsMaskedContent) {
    Handle<GameObject> area = RectTransform::CreateObject("scroll", &canvas->transform());
    RectOf(area->transform()).sizeDelta = {200, 300};
    Handle<ScrollRect> scroll = area->AddComponent<ScrollRect>();
    Handle<Image> viewport = MakeElement<Image>("viewport", area->transform(), {}, {200, 300});
    viewport->gameObject().AddComponent<RectMask>();
    Handle<Image> content = MakeElement<Image>("content", viewport->transform(), {}, {200, 1000});
    RectOf(*content).pivot = {0.5f, 1};
    RectOf(*content).anchorMin = RectOf(*content).anchorMax = {0.5f, 1};
    scroll->content = &RectOf(*content);
    scroll->viewport = &RectOf(*viewport);
    scroll->horizontal = false;

    EXPECT_FLOAT_EQ(scroll->normalizedPosition().y, 1);  // top shown
    EXPECT_TRUE(input.Scroll({360, 640}, {0, 350}));     // drag up by half the hidden part
    EXPECT_NEAR(scroll->normalizedPosition().y, 0.5f, 1e-5f);
    input.Scroll({360, 640}, {0, 5000});
    EXPECT_FLOAT_EQ(scroll->normalizedPosition().y, 0);
    EXPECT_NEAR(RectOf(*content).anchoredPosition.y, 700, 1e-3f);
    scroll->SetNormalizedPosition({0, 1});
    EXPECT_NEAR(RectOf(*content).anchoredPosition.y, 0, 1e-3f);

    // Content outside the viewport neither shows nor catches clicks.
    Handle<Button> item = MakeButton("item", content->transform(), {0, -400}, {100, 50});  // below the viewport
    Clicks clicks;
    item->onClick.Add(&clicks, &Clicks::Top);
    EXPECT_FALSE(input.ClickObject("item"));
    // Nor does an entry with a mask of its own (a framed thumbnail): the viewport still clips it.
    Handle<Button> framed = MakeButton("framed", content->transform(), {0, -400}, {100, 50});
    framed->gameObject().AddComponent<RectMask>();
    framed->onClick.Add(&clicks, &Clicks::Top);
    EXPECT_FALSE(input.ClickObject("framed"));
    EXPECT_TRUE(clicks.seen.empty());
}

// A press that moves drags the list under it with the finger, on a canvas scaled
// 1.5 screen pixels to a unit; a press lifted where it went down is a tap.
TEST_F(PointerTest, DraggingMovesTheListWithTheFingerAndTapsOnlyWhenItStaysPut) {
    Screen::SetResolution(1080, 1920, true);
    Handle<GameObject> area = RectTransform::CreateObject("list", &canvas->transform());
    RectOf(area->transform()).sizeDelta = {400, 100};
    Handle<ScrollRect> scroll = area->AddComponent<ScrollRect>();
    Handle<Image> viewport = MakeElement<Image>("viewport", area->transform(), {}, {400, 100});
    viewport->gameObject().AddComponent<RectMask>();
    Handle<Image> content = MakeElement<Image>("content", viewport->transform(), {}, {1400, 100});
    RectOf(*content).pivot = RectOf(*content).anchorMin = RectOf(*content).anchorMax = {0, 0.5f};
    scroll->content = &RectOf(*content);
    scroll->viewport = &RectOf(*viewport);
    scroll->vertical = false;
    Handle<Button> item = MakeButton("item", content->transform(), {-500, 0}, {100, 100});  // under the centre
    Clicks clicks;
    item->onClick.Add(&clicks, &Clicks::Top);

    const Vector2 centre{540, 960};
    input.Press(centre);
    input.Move({540 - 5, 960});  // still a tap
    input.Move({540 - 150, 960});
    EXPECT_FALSE(input.Release({540 - 300, 960 + 40}));  // 300 px = 200 units to the left; the vertical part is ignored
    EXPECT_NEAR(RectOf(*content).anchoredPosition.x, -200, 1e-3f);
    EXPECT_TRUE(clicks.seen.empty()) << "a drag is not a tap";

    input.Press(centre);
    input.Move({540 + 3000, 960});  // past the start: held at the left end
    input.Release({540 + 3000, 960});
    EXPECT_NEAR(RectOf(*content).anchoredPosition.x, 0, 1e-3f);

    // The item sits under the centre again; a press that wobbles a little taps it.
    input.Press(centre);
    input.Move(centre + Vector2{4, 4});
    EXPECT_TRUE(input.Release(centre + Vector2{4, 4}));
    EXPECT_EQ(clicks.seen.size(), 1u);
}

TEST_F(PointerTest, BackKeyHoldsForOneFrame) {
    struct Watcher : Behaviour {
        std::vector<bool>* seen = nullptr;
        void Update() override { seen->push_back(PointerInput::Current().BackPressed()); }
    };
    std::vector<bool> seen;
    GameObject::Create("watcher")->AddComponent<Watcher>()->seen = &seen;
    engine.RunFrame();
    input.PressBack();
    engine.RunFrames(2);
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
}

}  // namespace
}  // namespace pulsereel::test

namespace pulsereel::test {
namespace {

TEST_F(PointerTest, PanelsHiddenByScaleOrActivationNeitherShowNorCatchClicks) {
    Clicks clicks;
    Handle<Image> panel = MakeElement<Image>("transactionPanel", canvas->transform(), {}, {400, 400});
    Handle<Button> inside = MakeButton("inside", panel->transform(), {}, {100, 100});
    inside->onClick.Add(&clicks, &Clicks::Top);
    RectOf(*panel).localScale = {0, 0, 0};
    EXPECT_FALSE(input.Click({360, 640}));
    engine.RunFrame();
    EXPECT_TRUE(UiRuntime::Current().drawList().quads.size() == 2u);  // listed, but of no size
    RectOf(*panel).localScale = {1, 1, 1};
    EXPECT_TRUE(input.Click({360, 640}));
    panel->gameObject().SetActive(false);
    engine.RunFrame();
    EXPECT_TRUE(UiRuntime::Current().drawList().quads.empty());
    EXPECT_FALSE(input.Click({360, 640}));
    EXPECT_EQ(clicks.seen.size(), 1u);
}

}  // namespace
}  // namespace pulsereel::test

namespace pulsereel::test {
namespace {

/// An editor-like controller with operations bound from scene data.
class Controller : public Behaviour {
public:
    static inline std::vector<std::string>* seen = nullptr;
    void BeatsController() { seen->push_back("beats"); }
    void Open(const std::string& what) { seen->push_back("open " + what); }
    static void Describe(FieldList<Controller>&) {}
    static void DescribeMessages(MessageList<Controller>& m) {
        m.Receive("BeatsController", &Controller::BeatsController);
        m.Receive("Open", &Controller::Open);
    }
};

TEST_F(PointerTest, ListenersBoundInSceneDataAreCalledByOperationName) {
    RegisterComponent<Controller>("TestController");
    std::vector<std::string> seen;
    Controller::seen = &seen;
    const nlohmann::json scene = nlohmann::json::parse(R"({"objects": [
        {"id": 1, "name": "SettingController", "components": [{"type": "TestController"}]},
        {"id": 2, "name": "Screen", "transformType": "RectTransform", "components": [{"type": "Canvas"}]},
        {"id": 3, "name": "Gallery", "parent": 2, "transformType": "RectTransform", "components": [
            {"type": "Image"}, {"type": "Button", "fields": {"onClick": [
                {"target": 1, "operation": "Open", "argument": "gallery"}, {"target": 1, "operation": "Missing"}]}}]},
        {"id": 4, "name": "sliderBeat", "parent": 2, "transformType": "RectTransform", "components": [
            {"type": "Slider", "fields": {"minValue": -20, "maxValue": 20, "value": 0,
                                          "onValueChanged": [{"target": 1, "operation": "BeatsController"}]}}]}]})");
    BuildObjects(scene, engine.scenes().ActiveScene(), "editor.scene");
    EXPECT_TRUE(input.ClickObject("Gallery"));
    EXPECT_TRUE(log.Contains("no component of 'SettingController' has Missing"));
    GameObject::Find("sliderBeat")->GetComponent<Slider>()->SetValue(14);  // a reset button's write
    EXPECT_EQ(seen, (std::vector<std::string>{"open gallery", "beats"}));
}

}  // namespace
}  // namespace pulsereel::test
