// Whole scenes compared with committed reference pictures, within a small
// tolerance. PULSEREEL_UPDATE_REFERENCES=1 rewrites the references; a mismatch
// leaves the picture drawn beside the test binary for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "RenderFixture.h"
#include "Showcase.h"
#include "engine/render/PngFile.h"

namespace pulsereel::test {
namespace {

// Largest channel difference allowed (straight alpha, after a PNG round trip).
constexpr int kTolerance = 2;

void CompareWithReference(const PixelBuffer& picture, const std::string& name) {
    const std::string path = PULSEREEL_SOURCE_DIR "/tests/engine/render/reference/" + name;
    if (std::getenv("PULSEREEL_UPDATE_REFERENCES")) {
        ASSERT_TRUE(SavePng(picture, path));
    }
    const std::optional<PixelBuffer> reference = ReadPicture(path);
    ASSERT_TRUE(reference) << path;
    ASSERT_EQ(reference->width, picture.width);
    ASSERT_EQ(reference->height, picture.height);
    const PixelBuffer a = Unpremultiplied(picture), b = Unpremultiplied(*reference);
    int worst = 0;
    for (std::size_t i = 0; i < a.rgba.size(); ++i)
        if (a.rgba[i + 3 - i % 4] > 0)  // colour under zero alpha is not kept
            worst = std::max(worst, std::abs(a.rgba[i] - b.rgba[i]));
    if (worst > kTolerance) SavePng(picture, (std::filesystem::current_path() / ("actual_" + name)).string());
    EXPECT_LE(worst, kTolerance) << name;
}

TEST(Reference, ShowcaseScene) {
    Showcase showcase;
    ASSERT_TRUE(showcase.font);
    CpuRenderDevice device(4, 8, 8);
    DrawList list;
    showcase.Fill(list);
    RenderCamera camera = ShowcaseCamera(device.CreateRenderTarget(160, 240, 0));
    device.Render(camera, list);
    CompareWithReference(device.ReadPixels(*camera.target), "showcase.png");
}

TEST(Reference, TextAlignmentWrappingAndTransparentEdges) {
    std::unique_ptr<Font> font = LoadBundledFont();
    ASSERT_TRUE(font);
    CpuRenderDevice device(2, 8, 8);
    RenderCamera camera;
    camera.target = device.CreateRenderTarget(240, 160, 0);
    camera.orthographicSize = 80;  // one unit per pixel, origin in the centre
    camera.background = {0, 0, 0, 0};  // transparent: glyph edges show their alpha
    DrawList list;
    const TextAnchor anchors[3] = {TextAnchor::UpperLeft, TextAnchor::MiddleCenter, TextAnchor::LowerRight};
    for (int i = 0; i < 3; ++i) {
        QuadItem box;
        box.rect = {-115, 75 - 50.0f * i - 45, 115, 75 - 50.0f * i};
        box.color = {0.2f, 0.3f, 0.6f, 0.5f};
        list.Add(box);
        TextItem t;
        t.font = font.get();
        t.text = i == 1 ? "Centred words wrap inside their box" : i == 0 ? "Left top, 14 px" : "Right bottom";
        t.rect = box.rect;
        t.fontSize = i == 1 ? 17 : 14;
        t.alignment = anchors[i];
        t.color = i == 2 ? Color{1, 0.8f, 0.2f, 1} : Color{1, 1, 1, 1};
        t.lineSpacing = 0.9f;
        list.Add(t);
    }
    TextItem turned;
    turned.font = font.get();
    turned.text = "turned";
    turned.transform = Affine2D::TRS({80, -50}, 20, {1, 1});
    turned.rect = {-40, -10, 40, 10};
    turned.fontSize = 12;
    turned.alignment = TextAnchor::MiddleCenter;
    list.Add(turned);
    device.Render(camera, list);
    CompareWithReference(device.ReadPixels(*camera.target), "text.png");
}

}  // namespace
}  // namespace pulsereel::test
