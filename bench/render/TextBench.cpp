// The cost of titles in a 720x1280 frame on 2 threads: an 80-character Latin
// title in a display font, an Arabic title and a Japanese title with emoji, each
// with its soft shadow, best fit to a 552 x 240 box. TextFrame draws them as
// every frame does (their layouts kept from the first frame; TextFrame/0 is the
// same frame without them, its clear alone); TextLayout makes one new layout of
// each (glyph pictures already drawn), what a change of text costs once.
// Run: taskset -c 0,1 build/release/bench/bench_render --benchmark_filter=Text
#include <benchmark/benchmark.h>

#include "engine/render/CpuRenderDevice.h"
#include "engine/render/Font.h"
#include "engine/render/TextLayout.h"

namespace pulsereel {
namespace {

constexpr int kWidth = 720, kHeight = 1280;

const char* const kTitles[] = {
    "Happy birthday to my wonderful sister Anna, with all my love from all of us here",
    "عيد ميلاد سعيد يا حبيبتي، كل عام وأنت بخير",
    "お誕生日おめでとう 🎉🎂✨ 大好きだよ",
};

Font& DisplayFont() {
    static const std::unique_ptr<Font> font = Font::Load(PULSEREEL_SOURCE_DIR "/content/fonts/DancingScript-Bold.otf");
    return *font;
}

DrawList Titles() {
    DrawList list;
    float y = 400.0f;
    for (const char* title : kTitles) {
        TextItem t;
        t.font = &DisplayFont();
        t.text = title;
        t.rect = {-276.0f, y - 120.0f, 276.0f, y + 120.0f};
        t.fontSize = 96.0f;
        t.alignment = TextAnchor::MiddleCenter;
        t.bestFit = true;
        t.effect = TextEffect::Shadow;
        list.Add(std::move(t));
        y -= 400.0f;
    }
    return list;
}

void TextFrame(benchmark::State& state) {
    CpuRenderDevice device(2, 8, 8);
    RenderCamera camera;
    camera.target = device.CreateRenderTarget(kWidth, kHeight, 0);
    camera.orthographicSize = kHeight / 2.0f;
    camera.background = {0.3f, 0.2f, 0.4f, 1.0f};
    const DrawList list = state.range(0) ? Titles() : DrawList{};
    device.Render(camera, list);  // the layouts are made here, once
    for (auto _ : state) {
        device.Render(camera, list);
        benchmark::DoNotOptimize(camera.target->pixels().rgba.data());
    }
}

void TextLayout(benchmark::State& state) {
    const char* title = kTitles[state.range(0)];
    for (auto _ : state) {
        std::vector<PlacedGlyph> glyphs;
        LayoutText(DisplayFont(), {.text = title, .pixelSize = 96, .boxWidth = 552, .boxHeight = 240,
                                   .alignment = TextAnchor::MiddleCenter, .bestFit = true, .halos = true},
                   glyphs);
        benchmark::DoNotOptimize(glyphs.data());
    }
}

BENCHMARK(TextFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(TextLayout)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pulsereel
