#include "engine/recorder/ColourConverter.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/recorder/RecorderError.h"

namespace pulsereel {
namespace {

// BT.709 from full-range RGB: Y spans 16..235, Cb and Cr 16..240 around 128.
constexpr double kRed = 0.2126, kBlue = 0.0722;
constexpr double kLumaScale = 219.0 / 255.0, kChromaScale = 224.0 / 255.0;
// Coefficients carry 14 fraction bits; chroma ones apply to the sum of a 2x2
// block, so chroma results carry 16.
constexpr int kLumaShift = 14, kChromaShift = 16;
constexpr double kOne = 1 << kLumaShift;

constexpr std::int16_t Fixed(double v) { return static_cast<std::int16_t>(v < 0 ? v * kOne - 0.5 : v * kOne + 0.5); }

struct Coefficients {
    std::int16_t r, g, b;
};

// Green takes what rounding left over, so white is exactly 235 and greys have no colour.
constexpr Coefficients LumaCoefficients() {
    const std::int16_t r = Fixed(kLumaScale * kRed), b = Fixed(kLumaScale * kBlue);
    return {r, static_cast<std::int16_t>(Fixed(kLumaScale) - r - b), b};
}
constexpr Coefficients BlueDifference() {
    const std::int16_t r = Fixed(-kChromaScale * kRed / (2 * (1 - kBlue))), b = Fixed(kChromaScale * 0.5);
    return {r, static_cast<std::int16_t>(-r - b), b};
}
constexpr Coefficients RedDifference() {
    const std::int16_t r = Fixed(kChromaScale * 0.5), b = Fixed(-kChromaScale * kBlue / (2 * (1 - kRed)));
    return {r, static_cast<std::int16_t>(-r - b), b};
}

constexpr Coefficients kY = LumaCoefficients(), kCb = BlueDifference(), kCr = RedDifference();
constexpr int kLumaOffset = (16 << kLumaShift) + (1 << (kLumaShift - 1));        // offset and rounding
constexpr int kChromaOffset = (128 << kChromaShift) + (1 << (kChromaShift - 1));

std::atomic<bool>& Vectors() {
    static std::atomic<bool> on{true};
    return on;
}

std::uint8_t Luma(const std::uint8_t* p) {
    return static_cast<std::uint8_t>(
        std::clamp((kY.r * p[0] + kY.g * p[1] + kY.b * p[2] + kLumaOffset) >> kLumaShift, 0, 255));
}

std::uint8_t Chroma(const Coefficients& k, const int sum[3]) {
    return static_cast<std::uint8_t>(
        std::clamp((k.r * sum[0] + k.g * sum[1] + k.b * sum[2] + kChromaOffset) >> kChromaShift, 0, 255));
}

struct Rows {
    const std::uint8_t* top;
    const std::uint8_t* bottom;  // the top row again at an odd picture's last row
    std::uint8_t* lumaTop;
    std::uint8_t* lumaBottom;    // null when there is no second row
    std::uint8_t* cb;
    std::uint8_t* cr;
    int width;
};

// Luma of pixels [x0, width) and chroma of blocks [x0 / 2, ...), x0 even.
void ConvertTail(const Rows& r, int x0) {
    for (int x = x0; x < r.width; ++x) {
        r.lumaTop[x] = Luma(r.top + x * 4);
        if (r.lumaBottom) r.lumaBottom[x] = Luma(r.bottom + x * 4);
    }
    for (int x = x0; x < r.width; x += 2) {
        const int right = std::min(x + 1, r.width - 1);  // an odd last column pairs with itself
        int sum[3];
        for (int c = 0; c < 3; ++c)
            sum[c] = r.top[x * 4 + c] + r.top[right * 4 + c] + r.bottom[x * 4 + c] + r.bottom[right * 4 + c];
        r.cb[x / 2] = Chroma(kCb, sum);
        r.cr[x / 2] = Chroma(kCr, sum);
    }
}

#if defined(__SSE2__)
__m128i CoefficientLanes(const Coefficients& k) { return _mm_setr_epi16(k.r, k.g, k.b, 0, k.r, k.g, k.b, 0); }

// From madd results [p0 rg, p0 b, p1 rg, p1 b] of two registers, the four whole dot products.
__m128i PairSums(__m128i lo, __m128i hi) {
    const __m128 l = _mm_castsi128_ps(lo), h = _mm_castsi128_ps(hi);
    return _mm_add_epi32(_mm_castps_si128(_mm_shuffle_ps(l, h, _MM_SHUFFLE(2, 0, 2, 0))),
                         _mm_castps_si128(_mm_shuffle_ps(l, h, _MM_SHUFFLE(3, 1, 3, 1))));
}

// Sixteen luma bytes of the row; the integer arithmetic of Luma.
void Luma16(const std::uint8_t* rgba, __m128i k, std::uint8_t* out) {
    const __m128i zero = _mm_setzero_si128(), offset = _mm_set1_epi32(kLumaOffset);
    __m128i y[4];
    for (int j = 0; j < 4; ++j) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rgba + j * 16));
        const __m128i dot = PairSums(_mm_madd_epi16(_mm_unpacklo_epi8(p, zero), k), _mm_madd_epi16(_mm_unpackhi_epi8(p, zero), k));
        y[j] = _mm_srai_epi32(_mm_add_epi32(dot, offset), kLumaShift);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                     _mm_packus_epi16(_mm_packs_epi32(y[0], y[1]), _mm_packs_epi32(y[2], y[3])));
}

// Eight chroma bytes of one kind from four registers of two block sums each.
void Chroma8(const __m128i blocks[4], __m128i k, std::uint8_t* out) {
    const __m128i offset = _mm_set1_epi32(kChromaOffset);
    const __m128i c0 = _mm_srai_epi32(
        _mm_add_epi32(PairSums(_mm_madd_epi16(blocks[0], k), _mm_madd_epi16(blocks[1], k)), offset), kChromaShift);
    const __m128i c1 = _mm_srai_epi32(
        _mm_add_epi32(PairSums(_mm_madd_epi16(blocks[2], k), _mm_madd_epi16(blocks[3], k)), offset), kChromaShift);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(_mm_packs_epi32(c0, c1), _mm_setzero_si128()));
}

// Whole groups of sixteen pixels; returns the pixels done.
int ConvertGroups(const Rows& r) {
    const __m128i zero = _mm_setzero_si128(), ky = CoefficientLanes(kY);
    const __m128i kcb = CoefficientLanes(kCb), kcr = CoefficientLanes(kCr);
    int x = 0;
    for (; x + 16 <= r.width; x += 16) {
        Luma16(r.top + x * 4, ky, r.lumaTop + x);
        if (r.lumaBottom) Luma16(r.bottom + x * 4, ky, r.lumaBottom + x);
        __m128i blocks[4];  // the sums of pixel pairs 2j, 2j + 1 of both rows, two blocks per register
        for (int j = 0; j < 4; ++j) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r.top + (x + j * 4) * 4));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r.bottom + (x + j * 4) * 4));
            const __m128i lo = _mm_add_epi16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero));
            const __m128i hi = _mm_add_epi16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero));
            blocks[j] = _mm_add_epi16(_mm_unpacklo_epi64(lo, hi), _mm_unpackhi_epi64(lo, hi));
        }
        Chroma8(blocks, kcb, r.cb + x / 2);
        Chroma8(blocks, kcr, r.cr + x / 2);
    }
    return x;
}
#endif

}  // namespace

ColourConverter::ColourConverter(int width, int height) : width_(width), height_(height) {
    if (width < 1 || height < 1) throw RecorderError("a recording needs a picture of at least one pixel");
}

void ColourConverter::UseVectors(bool on) { Vectors() = on; }

void ColourConverter::ToI420(const PixelBuffer& frame, AVFrame& picture) {
    const bool vectors = Vectors().load(std::memory_order_relaxed);
    for (int y = 0; y < frame.height; y += 2) {
        const bool pair = y + 1 < frame.height;
        const Rows rows{frame.Row(y),
                        frame.Row(pair ? y + 1 : y),
                        picture.data[0] + static_cast<std::ptrdiff_t>(y) * picture.linesize[0],
                        pair ? picture.data[0] + static_cast<std::ptrdiff_t>(y + 1) * picture.linesize[0] : nullptr,
                        picture.data[1] + static_cast<std::ptrdiff_t>(y / 2) * picture.linesize[1],
                        picture.data[2] + static_cast<std::ptrdiff_t>(y / 2) * picture.linesize[2],
                        frame.width};
        int done = 0;
#if defined(__SSE2__)
        if (vectors) done = ConvertGroups(rows);
#else
        (void)vectors;
#endif
        ConvertTail(rows, done);
    }
}

FramePtr ColourConverter::Convert(const PixelBuffer& frame, FramePtr reuse) const {
    FramePtr picture = reuse && av_frame_is_writable(reuse.get()) ? std::move(reuse) : NewPicture();
    ToI420(frame, *picture);
    return picture;
}

FramePtr ColourConverter::NewPicture() const {
    FramePtr picture = AllocateFrame();
    picture->format = AV_PIX_FMT_YUV420P;
    picture->width = width_;
    picture->height = height_;
    picture->color_range = AVCOL_RANGE_MPEG;
    picture->colorspace = AVCOL_SPC_BT709;
    picture->color_primaries = AVCOL_PRI_BT709;
    picture->color_trc = AVCOL_TRC_BT709;
    CheckAv(av_frame_get_buffer(picture.get(), 0), "out of memory for a picture");
    return picture;
}

}  // namespace pulsereel
