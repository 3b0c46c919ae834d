// The interface pass on an editor-like 720x1280 overlay: a list of 60 template
// buttons (picture and label) in a masked scroll area, 2 sliders, a gradient
// banner, filled rings and a tagged caption. Gather/ times the layout and item
// gathering alone, Draw/ the whole pass onto the screen picture, Click/ one
// pointer hit test. Run: taskset -c 0,1 build/release/bench/bench_ui
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/EngineTypes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshEffects.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UiRuntime.h"

namespace pulsereel {
namespace {

// Laid out three to a row this makes 20 rows, with the last at y = 1000 - 100 * 19 = -900. With
// buttons 90 high the grid spans 1990 units, which fits the content's 2200.
constexpr int kButtons = 60;

template <class T>
Handle<T> Element(const char* name, Transform& parent, Vector2 position, Vector2 size) {
    Handle<GameObject> object = RectTransform::CreateObject(name, &parent);
    // The cast is unchecked: it relies on RectTransform::CreateObject giving the object a
    // RectTransform as its transform.
    auto& rect = static_cast<RectTransform&>(object->transform());
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return object->AddComponent<T>();
}

// The engine member is constructed before the constructor body runs, so the registration, object
// creation and first draw below all happen with an engine in place.
struct EditorScreen {
    Engine engine;
    EditorScreen() {
        RegisterEngineTypes();
        Handle<GameObject> root = RectTransform::CreateObject("Canvas");
        root->AddComponent<CanvasScaler>();
        root->AddComponent<Canvas>();
        Transform& canvas = root->transform();
        Element<Image>("background", canvas, {}, {720, 1280})->color = {0.1f, 0.1f, 0.14f, 1};
        Handle<Image> banner = Element<Image>("banner", canvas, {0, 540}, {720, 200});
        banner->gameObject().AddComponent<UiGradient>()->direction = GradientDirection::Diagonal;
        Element<RichText>("caption", banner->transform(), {}, {680, 180})->text = "Make <b>your</b> <color=#ff3040>video</color> <size=48>pulse</size>";
        for (int s = 0; s < 2; ++s) {
            Handle<Slider> slider = Element<Slider>("slider", canvas, {0, 300.0f - 80 * s}, {560, 24});
            Element<Image>("track", slider->transform(), {}, {560, 24});
            Handle<Image> fill = Element<Image>("fill", slider->transform(), {}, {0, 24});
            // The fill rectangle is handed over before the value is set, so SetValue already has
            // it to work with.
            slider->fillRect = &static_cast<RectTransform&>(fill->transform());
            slider->SetValue(0.6f);
        }
        Handle<Image> viewport = Element<Image>("viewport", canvas, {0, -200}, {720, 600});
        viewport->gameObject().AddComponent<RectMask>();
        Handle<Image> content = Element<Image>("content", viewport->transform(), {}, {720, 2200});
        for (int i = 0; i < kButtons; ++i) {
            // Column is i % 3 and row is i / 3. Button 4, for example, is in column 1 and row 1,
            // at x = -240 + 240 = 0 and y = 1000 - 100 = 900.
            Handle<Image> button = Element<Image>("template", content->transform(),
                                                  {-240.0f + 240.0f * (i % 3), 1000.0f - 100.0f * (i / 3)}, {200, 90});
            button->gameObject().AddComponent<Button>();
            Element<Text>("label", button->transform(), {}, {200, 90})->text = "Template";
        }
        Handle<Image> ring = Element<Image>("ring", canvas, {0, -560}, {120, 120});
        ring->type = ImageType::Filled;
        ring->SetFillAmount(0.3f);
        UiRuntime::Current().DrawOverlay();  // glyph caches warm
    }
};

// Builds the screen on the first call and gives the same one to all three benchmarks. It is never
// deleted, so no engine teardown runs at program exit. The log level is raised first so that it
// already holds while the screen is built.
EditorScreen& Screen() {
    static EditorScreen* screen = [] {
        Log::SetMinimumLevel(LogLevel::Error);
        return new EditorScreen();
    }();
    return *screen;
}

void Gather(benchmark::State& state) {
    EditorScreen& screen = Screen();
    std::size_t items = 0;
    for (auto _ : state) {
        // A fresh list per iteration, so the cost of growing its storage is part of the measured
        // time.
        DrawList list;
        std::uint32_t order = 0;
        UiRuntime::Current().ForEachOverlayGraphic([&](Graphic& g) {
            // A graphic without a rect transform skips the layout but still adds its items and
            // takes an order number.
            if (RectTransform* rect = g.rectTransform()) rect->Layout();
            g.AddItems(list, order++);
        });
        items = list.entries.size();
        benchmark::DoNotOptimize(list);
    }
    (void)screen;
    state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(Gather)->Unit(benchmark::kMicrosecond);

void Draw(benchmark::State& state) {
    // Called ahead of the loop so that building the screen stays out of the timing.
    Screen();
    for (auto _ : state) UiRuntime::Current().DrawOverlay();  // wall time counts: the render threads shade
}
BENCHMARK(Draw)->Unit(benchmark::kMillisecond)->UseRealTime();

void Click(benchmark::State& state) {
    Screen();
    // The same point is hit each time, and the screen gives its buttons no click handlers, so no
    // handler work is added here.
    for (auto _ : state) benchmark::DoNotOptimize(PointerInput::Current().Click({360, 700}));
}
BENCHMARK(Click)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pulsereel
