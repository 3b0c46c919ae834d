#pragma once
// The depth-0 pass of a composition for tests: a 720 x 1280 holder on a world
// canvas at the origin, seen by an orthographic camera (size 640, layer 0 only)
// that draws into an off-screen picture. Themes and transitions are placed
// under the holder filling it, as the screens place them.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/data/ObjectTemplate.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Sprite.h"

namespace pulsereel::test {

class CompositionStage {
public:
    CompositionStage(int width = 720, int height = 1280);

    /// A copy of the template filling the holder.
    Handle<GameObject> Place(ObjectTemplate& prefab);
    const PixelBuffer& pixels() const { return target_->pixels(); }
    /// Mean absolute difference per channel between two pictures of the same size, 0..255.
    static double Difference(const PixelBuffer& a, const PixelBuffer& b);
    /// Mean colour (r, g, b) over a box given in frame pixels (top-left origin).
    static std::array<double, 3> Mean(const PixelBuffer& p, int x0, int y0, int x1, int y1);

private:
    RenderTargetPtr target_;
    Handle<Camera> camera_;
    Handle<GameObject> holder_;
};

/// A contact sheet: pictures reduced by a whole factor, placed in a grid.
class Sheet {
public:
    Sheet(int columns, int rows, int cellWidth, int cellHeight);
    /// Puts `picture`, reduced to the cell size by averaging, into the cell.
    void Put(int column, int row, const PixelBuffer& picture);
    const PixelBuffer& pixels() const { return pixels_; }

private:
    int cellWidth_, cellHeight_;
    PixelBuffer pixels_;
};

/// A picture of `width` x `height` whose four quadrants have the given colours
/// (top-left, top-right, bottom-left, bottom-right), as a sprite.
std::shared_ptr<Sprite> QuadrantSprite(int width, int height, std::uint32_t topLeft, std::uint32_t topRight,
                                       std::uint32_t bottomLeft, std::uint32_t bottomRight);

}  // namespace pulsereel::test
