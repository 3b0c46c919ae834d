#pragma once
// Pictures for the tests that draw content through the composition stage
// (tools/content/composition): a contact sheet to look at, and photos whose
// four quadrants differ so framing and cropping show.

#include <cstdint>
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace pulsereel::test {

/// A contact sheet: pictures reduced by averaging, placed in a grid.
class Sheet {
public:
    Sheet(int columns, int rows, int cellWidth, int cellHeight);
    /// Puts `picture`, reduced to the cell size, into the cell.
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
