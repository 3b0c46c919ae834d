#pragma once
// Shrinks a picture while it is decoded, one row at a time, by averaging the input
// pixels that fall into each output pixel (an area filter), so a large photo never
// has to exist at full size in memory. Works on premultiplied RGBA8.

#include <cstdint>
#include <vector>

#include "engine/render/Texture.h"

namespace pulsereel::media {

class RowReducer {
public:
    /// The output is never larger than the input in either direction, and smaller in one.
    RowReducer(int inWidth, int inHeight, int outWidth, int outHeight);

    /// Rows arrive top to bottom, inWidth * 4 bytes each, inHeight of them.
    void AddRow(const std::uint8_t* rgba);
    PixelBuffer Take() { return std::move(out_); }

private:
    void FlushRow();

    int inWidth_;
    int inHeight_;
    int inRow_ = 0;
    int outRow_ = 0;
    int rowsInSum_ = 0;
    std::vector<int> column_;              ///< output column of each input column
    std::vector<std::uint32_t> columnCount_;  ///< input columns per output column
    std::vector<std::uint64_t> sum_;       ///< running channel sums of the output row being built
    int fewestRows_ = 1;                   ///< input rows of the shortest output row
    std::vector<std::uint64_t> reciprocalFew_;   ///< per output column, for fewestRows_ rows
    std::vector<std::uint64_t> reciprocalMore_;  ///< per output column, for one row more
    PixelBuffer out_;
};

}  // namespace pulsereel::media
