/*
 * Shrinks a picture by averaging blocks of pixels. The constructor maps input columns to output
 * columns and prepares the divisors; AddRow adds a row to the sums and, when a block of rows is
 * complete, FlushRow writes the averages and clears the sums. Sums exist for one output row only,
 * so rows must arrive from top to bottom.
 */
#include "engine/media/RowReducer.h"

namespace pulsereel::media {
namespace {

// Averages divide by a fixed-point reciprocal: sum * 2^40 / count stays below 2^48
// (a sum is at most 255 * count) and the rounding error below 0.05 of a level.
constexpr int kReciprocalShift = 40;
constexpr std::uint64_t kRoundingHalf = std::uint64_t{1} << (kReciprocalShift - 1);

}  // namespace

RowReducer::RowReducer(int inWidth, int inHeight, int outWidth, int outHeight)
    : inWidth_(inWidth), inHeight_(inHeight), column_(inWidth), columnCount_(outWidth, 0), out_(outWidth, outHeight) {
    for (int x = 0; x < inWidth; ++x) {
        // 10 columns into 4 map to 0 0 0 1 1 2 2 2 3 3, giving counts of 3, 2, 3 and 2.
        column_[x] = static_cast<int>(static_cast<std::int64_t>(x) * outWidth / inWidth);
        ++columnCount_[column_[x]];
    }
    sum_.assign(static_cast<std::size_t>(outWidth) * 4, 0);
    // An output row gathers either the fewest input rows or one more.
    fewestRows_ = inHeight / outHeight;
    for (int x = 0; x < outWidth; ++x) {
        for (int extra = 0; extra < 2; ++extra) {
            // Neither output side may exceed the input's: a count of 0 would divide by zero below.
            const std::uint64_t count = static_cast<std::uint64_t>(columnCount_[x]) * (fewestRows_ + extra);
            (extra == 0 ? reciprocalFew_ : reciprocalMore_)
                .push_back(((std::uint64_t{1} << kReciprocalShift) + count / 2) / count);
        }
    }
}

void RowReducer::AddRow(const std::uint8_t* rgba) {
    if (inRow_ >= inHeight_) return;
    for (int x = 0; x < inWidth_; ++x) {
        std::uint64_t* cell = &sum_[static_cast<std::size_t>(column_[x]) * 4];
        const std::uint8_t* pixel = rgba + static_cast<std::size_t>(x) * 4;
        cell[0] += pixel[0];
        cell[1] += pixel[1];
        cell[2] += pixel[2];
        cell[3] += pixel[3];
    }
    ++rowsInSum_;
    ++inRow_;
    // With 10 rows into 4, 3 * 4 / 10 = 1 after the third row ends output row 0; the others end
    // after rows 5, 8 and 10.
    const int nextOutRow = inRow_ == inHeight_
                               ? out_.height
                               : static_cast<int>(static_cast<std::int64_t>(inRow_) * out_.height / inHeight_);
    if (nextOutRow != outRow_) FlushRow();
}

void RowReducer::FlushRow() {
    // Blocks of 3, 2, 3 and 2 rows have fewestRows_ 2, so the first and third use reciprocalMore_.
    const std::vector<std::uint64_t>& reciprocal = rowsInSum_ == fewestRows_ ? reciprocalFew_ : reciprocalMore_;
    std::uint8_t* row = out_.Row(outRow_);
    for (int x = 0; x < out_.width; ++x) {
        std::uint64_t* cell = &sum_[static_cast<std::size_t>(x) * 4];
        for (int c = 0; c < 4; ++c) {
            row[x * 4 + c] = static_cast<std::uint8_t>((cell[c] * reciprocal[x] + kRoundingHalf) >> kReciprocalShift);
            cell[c] = 0;
        }
    }
    rowsInSum_ = 0;
    ++outRow_;
}

}  // namespace pulsereel::media
