// Light never bleaches a photo: under the brightest templates and themes, on the
// beats of a kick song, a bright photo keeps its picture instead of turning white.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/Time.h"
#include "tests/support/KickSong.h"
#include "tools/content/composition/CompositionStage.h"

namespace pulsereel {
namespace {

/// A bright phone photo without any white of its own: a pale sky over a sunlit
/// beach, every channel between 150 and 235.
TexturePtr BrightBeach() {
    PixelBuffer pixels(content::kFrameWidth, content::kFrameHeight);
    for (int y = 0; y < pixels.height; ++y) {
        const float v = static_cast<float>(y) / pixels.height;
        for (int x = 0; x < pixels.width; ++x) {
            std::uint8_t* p = pixels.Row(y) + x * 4;
            const float u = static_cast<float>(x) / pixels.width;
            const bool sky = v < 0.55f;
            p[0] = static_cast<std::uint8_t>(sky ? 170 + 50 * v + 10 * u : 235 - 20 * u);
            p[1] = static_cast<std::uint8_t>(sky ? 205 + 30 * v : 215 - 25 * v);
            p[2] = static_cast<std::uint8_t>(sky ? 235 - 10 * u : 150 + 20 * u);
            p[3] = 255;
        }
    }
    auto texture = std::make_shared<Texture>(std::move(pixels));
    texture->opaque = true;
    return texture;
}

struct Box {
    int x0, y0, x1, y1;  ///< frame pixels, top-left origin
};
constexpr Box kWholeFrame{0, 0, content::kFrameWidth, content::kFrameHeight};
/// Inside every theme's photo window: the photo, not the theme's own white trim.
constexpr Box kThemeWindow{160, 340, 560, 800};

/// The share of the box at full white (every channel 250 or more).
double WhiteShare(const PixelBuffer& p, const Box& box) {
    std::size_t white = 0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x) {
            const std::uint8_t* px = p.Row(y) + x * 4;
            white += std::min({px[0], px[1], px[2]}) >= 250 ? 1 : 0;
        }
    return static_cast<double>(white) / ((box.x1 - box.x0) * (box.y1 - box.y0));
}

/// The most of the box any frame turns white over two beats of 120 BPM kicks (at 1 and 1.5 s).
double MostWhite(const std::string& templatePath, const std::string& background, const Box& box) {
    content::Composition composition({templatePath, background, {BrightBeach()}, test::MakeKickSong({.seconds = 3}), 80});
    composition.RunUntil(0.95);
    double most = 0;
    while (true) {
        composition.Step();
        most = std::max(most, WhiteShare(composition.Picture(), box));
        if (Time::GameTime() > 1.65) break;
    }
    return most;
}

TEST(LightLimitTest, NoBeatTurnsMoreThanATinyShareOfABrightPhotoWhite) {
    const char* const templates[] = {"prefabs/templates/18_BirthdayGlow.prefab", "prefabs/templates/11_HeartHalo.prefab",
                                     "prefabs/templates/20_DiscoLights.prefab", "prefabs/templates/22_SpringBloom.prefab",
                                     "prefabs/templates/26_Fireworks.prefab", "prefabs/templates/31_NorthernLights.prefab"};
    for (const char* path : templates) {
        const double white = MostWhite(path, "", kWholeFrame);
        std::printf("%s: %.2f %% white at most\n", path, white * 100);
        EXPECT_LE(white, 0.02) << path;
    }
    for (const char* path : {"prefabs/themes/52_GoldenHour.prefab", "prefabs/themes/55_MintGarden.prefab"}) {
        const double white = MostWhite("", path, kThemeWindow);
        std::printf("%s: %.2f %% white at most\n", path, white * 100);
        EXPECT_LE(white, 0.02) << path;
    }
}

}  // namespace
}  // namespace pulsereel
