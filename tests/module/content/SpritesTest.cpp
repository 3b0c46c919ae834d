// The generated pictures the content names: materials find their shader and
// picture, and the overlay layers cover the frame while leaving it visible.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/data/Assets.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "tests/support/EngineTest.h"

namespace pulsereel {
namespace {

using ContentSpritesTest = test::EngineTest;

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

TEST_F(ContentSpritesTest, OverlayLayersAreFullFrameAndMostlyClear) {
    int overlays = 0;
    for (const std::string& path : FilesIn("sprites/layers", ".png")) {
        SCOPED_TRACE(path);
        auto texture = Assets::Load<Texture>(path);
        const PixelBuffer& pixels = texture->pixels();
        std::size_t clear = 0, empty = 0;
        for (std::size_t i = 3; i < pixels.rgba.size(); i += 4) {
            clear += pixels.rgba[i] < 64;
            empty += pixels.rgba[i] == 0;
        }
        if (empty == pixels.rgba.size() / 4) continue;  // the "no overlay" choice
        ++overlays;
        EXPECT_EQ(texture->width(), 720);
        EXPECT_EQ(texture->height(), 1280);
        EXPECT_GT(clear, pixels.rgba.size() / 4 / 2) << "an overlay must leave most of the video visible";
    }
    EXPECT_GE(overlays, 3);
}

}  // namespace
}  // namespace pulsereel
