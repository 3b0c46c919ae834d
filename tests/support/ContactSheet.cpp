/*
 * Builds one large picture out of reduced ones, and sprites with four coloured quadrants. Put
 * leaves the scaling to content::Reduced and only copies the result into its place on the sheet.
 */
#include "tests/support/ContactSheet.h"

#include <cstring>

#include "tests/support/ImageFixtures.h"
#include "tools/content/composition/CompositionStage.h"

namespace pulsereel::test {

Sheet::Sheet(int columns, int rows, int cellWidth, int cellHeight)
    : cellWidth_(cellWidth), cellHeight_(cellHeight), pixels_(columns * cellWidth, rows * cellHeight) {}

void Sheet::Put(int column, int row, const PixelBuffer& picture) {
    // The copy below takes cellHeight_ rows of cellWidth_ pixels, so the reduced picture must have
    // that size. Rows go one by one because a cell is only a slice of the wider sheet row: with
    // 180-pixel cells, column 2 starts at byte 2 * 180 * 4 = 1440.
    const PixelBuffer cell = content::Reduced(picture, cellWidth_, cellHeight_);
    for (int y = 0; y < cellHeight_; ++y)
        std::memcpy(pixels_.Row(row * cellHeight_ + y) + column * cellWidth_ * 4, cell.Row(y),
                    static_cast<std::size_t>(cellWidth_) * 4);
}

std::shared_ptr<Sprite> QuadrantSprite(int width, int height, std::uint32_t topLeft, std::uint32_t topRight,
                                       std::uint32_t bottomLeft, std::uint32_t bottomRight) {
    auto texture = std::make_shared<Texture>(QuadrantPicture(width, height, {topLeft, topRight, bottomLeft, bottomRight}));
    return std::make_shared<Sprite>(Sprite::FromTexture(std::move(texture)));
}

}  // namespace pulsereel::test
