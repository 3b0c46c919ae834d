// The layers of an export frame that move or change colour with the beat, so no
// memory of the last frame saves them: each iteration draws one 720x1280 frame
// on one thread, every layer nudged or re-coloured from the frame before.
// Moving/0 a framed photo at 1.15 texels a pixel, 1 small particles at 0.85,
// 2 soft bokeh magnified five times, 3 a greyed blurred backdrop whose grey
// pulses over a still photo, 4 two screen-sized glows.
// Run: taskset -c 0 build/release/bench/bench_render --benchmark_filter=Moving
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "engine/render/CpuRenderDevice.h"
#include "engine/render/ShaderRegistry.h"

namespace pulsereel {
namespace {

constexpr int kPictureWidth = 720, kPictureHeight = 1280;
constexpr float kUnitsHigh = 12.8f;  // 100 pixels a unit

TexturePtr NoiseTexture(int w, int h, bool soft) {
    std::mt19937 rng(static_cast<unsigned>(w * 31 + h));
    PixelBuffer pb(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = pb.Row(y) + x * 4;
            const float d = std::hypot(x + 0.5f - w * 0.5f, y + 0.5f - h * 0.5f) / (w * 0.5f);
            const int a = soft ? static_cast<int>(std::max(0.0f, 1.0f - d) * 255.0f) : 255;
            for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(static_cast<int>(rng() & 255) * a / 255);
            p[3] = static_cast<std::uint8_t>(a);
        }
    auto texture = std::make_shared<Texture>(std::move(pb));
    texture->opaque = !soft;
    return texture;
}

struct Layers {
    TexturePtr photo = NoiseTexture(600, 800, false);
    TexturePtr sprite = NoiseTexture(128, 128, true);
    TexturePtr blurred = NoiseTexture(72, 45, false);
    Material soft{"soft", ShaderRegistry::BuiltIn().Find("Particles/Additive (Soft)")};
    Material grey{"grey", ShaderRegistry::BuiltIn().Find("UI/Grayscale")};

    QuadItem Sprite(const TexturePtr& texture, Vector2 at, float size, int order) const {
        QuadItem q;
        q.texture = texture.get();
        q.transform = Affine2D::TRS(at, 0, {size, size});
        q.rect = {-0.5f, -0.5f, 0.5f, 0.5f};
        q.sortingOrder = order;
        return q;
    }

    void Fill(DrawList& list, int layer, int frame) {
        const float nudge = 0.013f * static_cast<float>(frame % 64);
        switch (layer) {
            case 0: {
                QuadItem photoItem = Sprite(photo, {nudge, 0}, 1.0f, 0);
                photoItem.rect = {-2.6f, -3.47f, 2.6f, 3.47f};  // 600 texels over 520 pixels
                list.Add(photoItem);
                break;
            }
            case 1:
            case 2: {
                const bool bokeh = layer == 2;
                std::mt19937 rng(5);
                std::uniform_real_distribution<float> x(-3.6f, 3.6f), y(-6.4f, 6.4f);
                for (int i = 0; i < (bokeh ? 12 : 300); ++i) {
                    QuadItem q = Sprite(sprite, {x(rng) + nudge, y(rng)}, bokeh ? 6.4f : 1.5f, 1);
                    q.material = &soft;
                    list.Add(q);
                }
                break;
            }
            case 3: {
                list.Add(Sprite(photo, {0, 0}, 7.2f, 0));
                QuadItem backdrop = Sprite(blurred, {0, 0}, 1.0f, 1);
                backdrop.rect = {-3.6f, -6.4f, 3.6f, 6.4f};
                backdrop.material = &grey;
                grey.SetFloat("_EffectAmount", 0.3f + 0.01f * static_cast<float>(frame % 64));
                list.Add(backdrop);
                break;
            }
            case 4:
                for (const float radius : {10.0f, 5.0f}) {
                    GlowItem g;
                    g.center = {nudge, 1.0f};
                    g.radius = radius;
                    g.color = {1.0f, 0.8f, 0.6f, 1.0f};
                    g.intensity = 0.3f + 0.005f * static_cast<float>(frame % 64);
                    g.sortingOrder = 2;
                    list.Add(g);
                }
                break;
        }
    }
};

void Moving(benchmark::State& state) {
    Layers layers;
    CpuRenderDevice device(1, kPictureWidth, kPictureHeight);
    RenderCamera camera;
    camera.target = device.CreateRenderTarget(kPictureWidth, kPictureHeight, 24);
    camera.orthographicSize = kUnitsHigh * 0.5f;
    DrawList list;
    int frame = 0;
    for (auto _ : state) {
        list.Clear();
        layers.Fill(list, static_cast<int>(state.range(0)), frame++);
        device.Render(camera, list);
        benchmark::DoNotOptimize(camera.target->pixels().rgba.data());
    }
}

BENCHMARK(Moving)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace pulsereel
