/*
 * Renders a prefab off screen and turns the picture into numbers or a contact sheet. The
 * constructor ties a camera to a render target and creates the holder, Place hangs a copy under
 * that holder, and once a frame has been drawn the target's pixels can go to Difference, Mean or a
 * Sheet. The stage takes its device from the current RenderRuntime, so that has to exist first.
 * Sheet and QuadrantSprite share no state with the stage.
 */
#include "tests/support/CompositionStage.h"

#include <cmath>

#include "engine/render/RenderRuntime.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/ImageFixtures.h"

namespace pulsereel::test {

// The size arguments set only the picture's resolution; the camera and the holder keep their fixed
// measures. The orthographic size of 640 is half the holder's height of 1280.
CompositionStage::CompositionStage(int width, int height) {
    target_ = RenderRuntime::Current().device().CreateRenderTarget(width, height, 0);
    auto cameraObject = GameObject::Create("cam");
    cameraObject->transform().localPosition = {0, 0, -10};
    camera_ = cameraObject->AddComponent<Camera>();
    camera_->targetTexture = target_;
    camera_->orthographicSize = 640;
    camera_->cullingMask = 1;
    camera_->clearFlags = CameraClear::SolidColor;
    camera_->backgroundColor = Color::Black();

    holder_ = RectTransform::CreateObject("Theme");
    auto& rect = static_cast<RectTransform&>(holder_->transform());
    rect.sizeDelta = {720, 1280};
    holder_->AddComponent<Canvas>()->renderMode = CanvasRenderMode::WorldSpace;
}

// Zero offsets put the copy's edges on its anchors, and the position and scale are then reset so
// that values saved in the prefab cannot shift or resize it.
Handle<GameObject> CompositionStage::Place(ObjectTemplate& prefab) {
    Handle<GameObject> copy = Instantiate(prefab, {}, Quaternion::Identity(), &holder_->transform());
    auto& rect = static_cast<RectTransform&>(copy->transform());
    rect.SetOffsetMin({0, 0});
    rect.SetOffsetMax({0, 0});
    rect.localPosition = {0, 0, 0};
    rect.localScale = {1, 1, 1};
    return copy;
}

// Every fourth byte is alpha and is skipped, hence the divisor of three quarters of the byte
// count. Two pixels have 8 bytes and 6 colour channels, so a single channel that is off by 60
// gives 60 / 6 = 10. The loop runs over the size of `a`, so `b` must be at least as large, and an
// empty `a` gives 0 / 0.
double CompositionStage::Difference(const PixelBuffer& a, const PixelBuffer& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.rgba.size(); ++i)
        if (i % 4 != 3) sum += std::abs(static_cast<int>(a.rgba[i]) - static_cast<int>(b.rgba[i]));
    return sum / (static_cast<double>(a.rgba.size()) * 3 / 4);
}

// The box is half open: column x1 and row y1 are left out, so 0, 0, 10, 20 averages 200 pixels. It
// must lie inside the picture and hold at least one pixel, as the count is the divisor.
std::array<double, 3> CompositionStage::Mean(const PixelBuffer& p, int x0, int y0, int x1, int y1) {
    std::array<double, 3> sum{};
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            for (int c = 0; c < 3; ++c) sum[c] += p.Row(y)[x * 4 + c];
    const double count = static_cast<double>(x1 - x0) * (y1 - y0);
    return {sum[0] / count, sum[1] / count, sum[2] / count};
}

Sheet::Sheet(int columns, int rows, int cellWidth, int cellHeight)
    : cellWidth_(cellWidth), cellHeight_(cellHeight), pixels_(columns * cellWidth, rows * cellHeight) {}

void Sheet::Put(int column, int row, const PixelBuffer& picture) {
    // The factor comes from the width alone and serves both axes: a 720 x 1280 picture in 180 x
    // 320 cells gives 4, so each output channel averages 16 samples. The picture must be at least
    // as wide as the cell, or the factor is 0, and at least factor times the cell height tall. A
    // remainder at the right or bottom edge is not sampled.
    const int factor = picture.width / cellWidth_;
    for (int y = 0; y < cellHeight_; ++y)
        for (int x = 0; x < cellWidth_; ++x) {
            std::uint8_t* out = pixels_.Row(row * cellHeight_ + y) + (column * cellWidth_ + x) * 4;
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int dy = 0; dy < factor; ++dy)
                    for (int dx = 0; dx < factor; ++dx) sum += picture.Row(y * factor + dy)[(x * factor + dx) * 4 + c];
                out[c] = static_cast<std::uint8_t>(sum / (factor * factor));
            }
        }
}

std::shared_ptr<Sprite> QuadrantSprite(int width, int height, std::uint32_t topLeft, std::uint32_t topRight,
                                       std::uint32_t bottomLeft, std::uint32_t bottomRight) {
    auto texture = std::make_shared<Texture>(QuadrantPicture(width, height, {topLeft, topRight, bottomLeft, bottomRight}));
    return std::make_shared<Sprite>(Sprite::FromTexture(std::move(texture)));
}

}  // namespace pulsereel::test
