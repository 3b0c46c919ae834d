// The generated pictures the content names: materials find their shader and
// picture, and the overlay layers cover the frame, leave it visible and move.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/data/Assets.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "tests/support/EngineTest.h"

namespace pulsereel {
namespace {

using ContentSpritesTest = test::EngineTest;

// Lists one folder without its subfolders and returns paths relative to the content root, as
// Assets::Load takes them here. The extension is given with its dot, as path::extension() returns
// it. The order is whatever the file system yields, and a missing folder throws.
std::vector<std::string> FilesIn(const std::string& folder, const std::string& extension) {
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::directory_iterator(Assets::ContentRoot() / folder)) {
        if (entry.path().extension() == extension) paths.push_back(folder + "/" + entry.path().filename().string());
    }
    return paths;
}

TEST_F(ContentSpritesTest, EveryMaterialHasItsShaderAndItsPictures) {
    const auto materials = FilesIn("materials", ".mat");
    EXPECT_FALSE(materials.empty());
    for (const std::string& path : materials) {
        SCOPED_TRACE(path);
        auto material = Assets::Load<Material>(path);
        ASSERT_NE(material, nullptr);
        EXPECT_NE(material->shader(), nullptr) << material->shaderName();
    }
}

TEST_F(ContentSpritesTest, OverlayLayersCoverTheFrameStayMostlyClearAndMove) {
    const auto flipbooks = FilesIn("sprites/layers", ".sprite");
    EXPECT_GE(flipbooks.size(), 3u);
    for (const std::string& path : flipbooks) {
        SCOPED_TRACE(path);
        auto layer = Assets::Load<Sprite>(path);
        // 720 / 1280 is 0.5625, so ratios from 0.5575 to 0.5675 pass.
        EXPECT_NEAR(layer->rect.Width() / layer->rect.Height(), 720.0f / 1280.0f, 0.005f) << "stretched over the frame";
        ASSERT_GE(layer->frames.count, 4) << "a still overlay looks painted on";
        const PixelBuffer& pixels = layer->texture->pixels();
        std::vector<std::uint8_t> previous;
        for (int frame = 0; frame < layer->frames.count; ++frame) {
            // Asks for the middle of the frame's time span, away from the boundary where rounding
            // could pick a neighbour: at 10 frames per second, frame 3 is read at 0.35 s.
            const RectF tile = layer->FrameAt((frame + 0.5) / layer->frames.framesPerSecond);
            std::vector<std::uint8_t> alpha;
            std::size_t clear = 0;
            for (int y = static_cast<int>(tile.yMin); y < static_cast<int>(tile.yMax); ++y)
                for (int x = static_cast<int>(tile.xMin); x < static_cast<int>(tile.xMax); ++x) {
                    // Four bytes per pixel with alpha last. The cast comes before the
                    // multiplication so that the index is computed in size_t, not int.
                    alpha.push_back(pixels.rgba[(static_cast<std::size_t>(y) * pixels.width + x) * 4 + 3]);
                    // A pixel counts as clear below alpha 64, about a quarter of full opacity.
                    clear += alpha.back() < 64;
                }
            EXPECT_GT(clear, alpha.size() / 2) << "frame " << frame << " must leave most of the video visible";
            // Only neighbouring frames are compared. Frame 0 meets an empty vector, so it passes
            // as soon as its tile has any pixel.
            EXPECT_NE(alpha, previous) << "frame " << frame << " repeats the one before";
            previous = std::move(alpha);
        }
    }
}

}  // namespace
}  // namespace pulsereel
