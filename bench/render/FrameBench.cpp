// The representative 720x1280 frame: a full-screen photo, a theme frame of four
// layered images, a gradient, two lines of text and 5,000 small additive
// particles. Frame/N renders it with N threads (fps counter); Layer/K renders only
// layer K on one thread (0 photo, 1 theme, 2 gradient, 3 text, 4 particles) to
// show where the time goes. Run: taskset -c 0,1 build/release/bench/bench_render
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "engine/render/CpuRenderDevice.h"
#include "engine/render/Font.h"
#include "engine/render/ShaderRegistry.h"
#include "engine/render/Sprite.h"

namespace pulsereel {
namespace {

// Draws one fixed synthetic scene over and over and times it. A single Content holds the textures,
// font, material and particle list; it is built on first use and only read after that. In each
// iteration Fill turns it into draw items and the device renders them into a target that
// RenderLoop keeps for the whole run. The items hold raw pointers into Content, so it must outlive
// every list filled from it.
constexpr int kWidth = 720, kHeight = 1280;
constexpr int kParticles = 5000;

// Takes straight RGBA from the callback, four ints from 0 to 255, and stores colour premultiplied
// by alpha. The division truncates: green 200 at alpha 60 is stored as 200 * 60 / 255 = 47.
TexturePtr MakeTexture(int w, int h, auto color) {
    PixelBuffer pb(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const auto c = color(x, y);
            const int a = c[3];
            for (int i = 0; i < 3; ++i) pb.Row(y)[x * 4 + i] = static_cast<std::uint8_t>(c[i] * a / 255);
            pb.Row(y)[x * 4 + 3] = static_cast<std::uint8_t>(a);
        }
    return std::make_shared<Texture>(std::move(pb));
}

struct Content {
    TexturePtr photo = MakeTexture(kWidth, kHeight, [](int x, int y) {
        return std::array<int, 4>{(x * 255) / kWidth, (y * 255) / kHeight, ((x ^ y) & 255), 255};
    });
    TexturePtr frame = MakeTexture(kWidth, kHeight, [](int x, int y) {
        // Distance to the nearest edge. Alpha is 255 below 40, falls from 240 at 40 to 12 at 59,
        // and is 0 from 60 inwards, so the middle lets the photo through.
        const int border = std::min({x, y, kWidth - 1 - x, kHeight - 1 - y});
        return std::array<int, 4>{240, 200, 90, border < 40 ? 255 : border < 60 ? (60 - border) * 12 : 0};
    });
    TexturePtr ornament = MakeTexture(512, 512, [](int x, int y) {
        const float d = std::hypot(x - 256.0f, y - 256.0f) / 256.0f;
        return std::array<int, 4>{255, 120, 200, d < 1 ? static_cast<int>((1 - d) * 200) : 0};
    });
    TexturePtr badge = MakeTexture(256, 256, [](int x, int y) {
        // Squares of 32 texels alternate between alpha 220 and 60, so every texel has to be
        // blended.
        return std::array<int, 4>{80, 200, 255, ((x / 32 + y / 32) & 1) ? 220 : 60};
    });
    TexturePtr banner = MakeTexture(kWidth, 300, [](int, int y) {
        // Alpha climbs from 60 in row 0 to 209 in row 299.
        return std::array<int, 4>{20, 20, 40, 60 + y * 150 / 300};
    });
    TexturePtr spark = MakeTexture(32, 32, [](int x, int y) {
        // 15.5 is the exact centre of texels 0 to 31. The squared falloff gives alpha 232 at the
        // four middle texels and 0 in the corners.
        const float d = std::hypot(x - 15.5f, y - 15.5f) / 16.0f;
        return std::array<int, 4>{255, 255, 255, d < 1 ? static_cast<int>((1 - d) * (1 - d) * 255) : 0};
    });
    std::unique_ptr<Font> font = Font::Load(PULSEREEL_SOURCE_DIR "/content/fonts/DejaVuSans.ttf");
    Material additive{"Spark", ShaderRegistry::BuiltIn().Find("Mobile/Particles/Additive")};
    std::vector<std::array<float, 4>> particles;  // x, y, size, angle

    Content() {
        // The fixed seed gives the same particles on every run with the same standard library, so
        // timings stay comparable. Positions span the camera's view, 7.2 by 12.8 units.
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> x(-3.6f, 3.6f), y(-6.4f, 6.4f), size(0.08f, 0.14f), angle(0, 360);
        for (int i = 0; i < kParticles; ++i) particles.push_back({x(rng), y(rng), size(rng), angle(rng)});
        additive.SetColor("_TintColor", {1.0f, 0.8f, 0.5f, 0.5f});
    }

    void Quad(DrawList& list, const TexturePtr& tex, Affine2D transform, RectF rect, int order) const {
        QuadItem q;
        q.texture = tex.get();
        q.transform = transform;
        q.rect = rect;
        q.sortingOrder = order;
        list.Add(q);
    }

    // A negative `only` adds every layer, 0 to 4 adds that one, and a larger value adds nothing.
    // Items are appended, so the caller clears the list first.
    void Fill(DrawList& list, int only) const {
        auto want = [only](int layer) { return only < 0 || only == layer; };
        if (want(0)) Quad(list, photo, {}, Sprite::FromTexture(photo).LocalRect(), 0);
        if (want(1)) {
            Quad(list, frame, {}, Sprite::FromTexture(frame).LocalRect(), 1);
            Quad(list, ornament, Affine2D::TRS({0.5f, 2.5f}, 10.0f, {1.17f, 1.17f}), Sprite::FromTexture(ornament).LocalRect(), 2);
            Quad(list, badge, Affine2D::TRS({-1.5f, -2.0f}, 0.0f, {1.56f, 1.56f}), Sprite::FromTexture(badge).LocalRect(), 3);
            Quad(list, banner, Affine2D::Translate(0, -4.9f), Sprite::FromTexture(banner).LocalRect(), 4);
        }
        if (want(2)) {
            QuadItem g;
            g.rect = {-3.6f, -6.4f, 3.6f, 6.4f};
            g.sortingOrder = 5;
            g.gradient = {true, GradientDirection::Angle, {1, 0.3f, 0.6f, 0.35f}, {0.2f, 0.4f, 1, 0.35f}, {}, {}, 30.0f, 0.1f, 0};
            list.Add(g);
        }
        if (want(3)) {
            TextItem t;
            t.font = font.get();
            t.text = "Happy birthday, Lena!\nSummer 2026";
            t.rect = {-3.4f, 3.0f, 3.4f, 5.0f};
            t.fontSize = 0.48f;
            t.alignment = TextAnchor::MiddleCenter;
            t.sortingOrder = 6;
            list.Add(t);
        }
        if (want(4)) {
            QuadItem p;
            p.texture = spark.get();
            p.material = &additive;
            p.sortingOrder = 7;
            // Only the transform differs between particles. The unit quad scaled by 0.08 to 0.14
            // is about 8 to 14 pixels wide at 100 pixels a unit.
            for (const auto& [px, py, s, a] : particles) {
                p.transform = Affine2D::TRS({px, py}, a, {s, s});
                p.rect = {-0.5f, -0.5f, 0.5f, 0.5f};
                list.Add(p);
            }
        }
    }
};

// Built on the first call, which RenderLoop makes before its timed loop, then shared by all the
// benchmarks.
const Content& SharedContent() {
    static const Content content;
    return content;
}

void RenderLoop(benchmark::State& state, int threads, int only) {
    const Content& content = SharedContent();
    CpuRenderDevice device(threads, kWidth, kHeight);
    RenderCamera camera;
    camera.target = device.CreateRenderTarget(kWidth, kHeight, 24);
    // Half the view height: 12.8 units over 1280 pixels makes 100 pixels a unit.
    camera.orthographicSize = 6.4f;
    DrawList list;
    for (auto _ : state) {
        // Without this each frame would draw the items of all earlier ones too.
        list.Clear();
        content.Fill(list, only);
        device.Render(camera, list);
        benchmark::DoNotOptimize(camera.target->pixels().rgba.data());
    }
    // The rate divides iterations by elapsed time, which UseRealTime makes wall time; that way
    // work on other threads counts as well.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void Frame(benchmark::State& state) { RenderLoop(state, static_cast<int>(state.range(0)), -1); }
void Layer(benchmark::State& state) { RenderLoop(state, 1, static_cast<int>(state.range(0))); }

BENCHMARK(Frame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Layer)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace pulsereel
