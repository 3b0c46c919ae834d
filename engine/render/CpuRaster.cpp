#include "engine/render/CpuRaster.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <immintrin.h>
#endif

namespace pulsereel::raster {

namespace {

constexpr int kMaxSpan = 256;  // longest run shaded at once (a multiple of 4); longer rows go in pieces
constexpr float kTwoPi = 6.28318530717958647692f;

using Px = std::uint32_t;  // bytes R, G, B, A in memory order

// The per-pixel helpers below must inline into the span loops to be fast.
#define PULSEREEL_HOT [[gnu::always_inline]] inline
#define PULSEREEL_HOT_LAMBDA __attribute__((always_inline))

PULSEREEL_HOT Px Load(const std::uint8_t* p) {
    Px v;
    std::memcpy(&v, p, 4);
    return v;
}
PULSEREEL_HOT void Store(std::uint8_t* p, Px v) { std::memcpy(p, &v, 4); }

// Two 8-bit channels per 32-bit word, each in a 16-bit lane.
constexpr Px kLanes = 0x00FF00FFu;

// Exact round(x * m / 255) per lane for lanes <= 255 and m <= 255.
PULSEREEL_HOT Px MulLanes255(Px lanes, Px m) {
    Px x = lanes * m + 0x00800080u;
    return ((x + ((x >> 8) & kLanes)) >> 8) & kLanes;
}

// Lanes <= 510 saturated to 255.
PULSEREEL_HOT Px SaturateLanes(Px x) {
    const Px over = (x >> 8) & 0x00010001u;
    return (x | (over * 0xFFu)) & kLanes;
}

PULSEREEL_HOT int Mul255(int a, int b) {
    const int x = a * b + 128;
    return (x + (x >> 8)) >> 8;
}

PULSEREEL_HOT Px BlendAlpha(Px s, Px d) {
    const Px sa = s >> 24;
    if (sa == 255) return s;
    if (s == 0) return d;
    const Px inv = 255 - sa;
    const Px lo = SaturateLanes((s & kLanes) + MulLanes255(d & kLanes, inv));
    const Px hi = SaturateLanes(((s >> 8) & kLanes) + MulLanes255((d >> 8) & kLanes, inv));
    return lo | (hi << 8);
}

PULSEREEL_HOT Px BlendAdditive(Px s, Px d) {
    const Px lo = SaturateLanes((s & kLanes) + (d & kLanes));
    const Px g = std::min<Px>(255, ((s >> 8) & 0xFF) + ((d >> 8) & 0xFF));
    return lo | (g << 8) | (d & 0xFF000000u);
}

PULSEREEL_HOT Px BlendSoftAdditive(Px s, Px d) {
    std::uint8_t sp[4], dp[4];
    std::memcpy(sp, &s, 4);
    std::memcpy(dp, &d, 4);
    for (int c = 0; c < 3; ++c) dp[c] = static_cast<std::uint8_t>(std::min(255, dp[c] + Mul255(sp[c], 255 - dp[c])));
    Px out;
    std::memcpy(&out, dp, 4);
    return out;
}

#if defined(__SSE2__)
// Four pixels at a time, with exactly the arithmetic of the scalar helpers.
PULSEREEL_HOT __m128i Load4(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
// The centres of pixels x .. x + 3 of a row: x + 0.5 and on, as the scalar loops compute them.
PULSEREEL_HOT __m128 PixelCentres4(int x) {
    return _mm_add_ps(_mm_cvtepi32_ps(_mm_setr_epi32(x, x + 1, x + 2, x + 3)), _mm_set1_ps(0.5f));
}
PULSEREEL_HOT void Store4(void* p, __m128i v) { _mm_storeu_si128(static_cast<__m128i*>(p), v); }

// round(d * inv / 255) + s per 16-bit lane, for two pixels.
__m128i OverLanes(__m128i s16, __m128i d16) {
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
    const __m128i inv = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
    __m128i x = _mm_add_epi16(_mm_mullo_epi16(d16, inv), _mm_set1_epi16(128));
    x = _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
    return _mm_add_epi16(x, s16);
}

PULSEREEL_HOT void BlendAlpha4(__m128i s, std::uint8_t* dst) {
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i sa = _mm_and_si128(s, alphaMask);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(sa, alphaMask)) == 0xFFFF) {  // all opaque: covers
        Store4(dst, s);
        return;
    }
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, _mm_setzero_si128())) == 0xFFFF) return;  // all empty
    const __m128i zero = _mm_setzero_si128();
    const __m128i d = Load4(dst);
    const __m128i lo = OverLanes(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
    const __m128i hi = OverLanes(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
    Store4(dst, _mm_packus_epi16(lo, hi));
}

PULSEREEL_HOT void BlendAdditive4(__m128i s, std::uint8_t* dst) {
    const __m128i colour = _mm_and_si128(s, _mm_set1_epi32(0x00FFFFFF));
    Store4(dst, _mm_adds_epu8(Load4(dst), colour));
}

// d + round(s * (255 - d) / 255) per 16-bit lane, as Mul255: every step stays below 65536.
PULSEREEL_HOT __m128i SoftLanes(__m128i s16, __m128i d16) {
    __m128i x = _mm_add_epi16(_mm_mullo_epi16(s16, _mm_sub_epi16(_mm_set1_epi16(255), d16)), _mm_set1_epi16(128));
    x = _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
    return _mm_add_epi16(d16, x);
}

PULSEREEL_HOT void BlendSoftAdditive4(__m128i s, std::uint8_t* dst) {
    const __m128i zero = _mm_setzero_si128(), d = Load4(dst);
    const __m128i lit = _mm_packus_epi16(SoftLanes(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)),
                                         SoftLanes(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero)));
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));  // the destination's alpha stays
    Store4(dst, _mm_or_si128(_mm_andnot_si128(alpha, lit), _mm_and_si128(alpha, d)));
}

PULSEREEL_HOT void Blend4(BlendMode mode, __m128i s, std::uint8_t* dst) {
    switch (mode) {
        case BlendMode::Alpha: return BlendAlpha4(s, dst);
        case BlendMode::Additive: return BlendAdditive4(s, dst);
        case BlendMode::SoftAdditive: return BlendSoftAdditive4(s, dst);
    }
}
#endif

#if defined(__SSE2__) && defined(__x86_64__)
// AVX2 where the processor has it: eight pixels per step with exactly the
// arithmetic of the four-pixel helpers.
#define PULSEREEL_AVX2 __attribute__((target("avx2")))
#define PULSEREEL_HOT_AVX2 __attribute__((target("avx2"), always_inline)) inline

std::atomic<bool>& WideVectors() {
    static std::atomic<bool> on{__builtin_cpu_supports("avx2") != 0};
    return on;
}

PULSEREEL_HOT_AVX2 void BlendAdditive8(__m256i s, std::uint8_t* dst) {
    const __m256i colour = _mm256_and_si256(s, _mm256_set1_epi32(0x00FFFFFF));
    const auto d = reinterpret_cast<__m256i*>(dst);
    _mm256_storeu_si256(d, _mm256_adds_epu8(_mm256_loadu_si256(d), colour));
}

// OverLanes for four pixels.
PULSEREEL_HOT_AVX2 __m256i OverLanes8(__m256i s16, __m256i d16) {
    const __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s16, 0xFF), 0xFF);
    const __m256i inv = _mm256_sub_epi16(_mm256_set1_epi16(255), alpha);
    __m256i x = _mm256_add_epi16(_mm256_mullo_epi16(d16, inv), _mm256_set1_epi16(128));
    x = _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), 8);
    return _mm256_add_epi16(x, s16);
}

PULSEREEL_HOT_AVX2 void BlendAlpha8(__m256i s, std::uint8_t* dst) {
    const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const auto d = reinterpret_cast<__m256i*>(dst);
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(s, alphaMask), alphaMask)) == -1) {  // all opaque
        _mm256_storeu_si256(d, s);
        return;
    }
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(s, _mm256_setzero_si256())) == -1) return;  // all empty
    const __m256i zero = _mm256_setzero_si256(), dv = _mm256_loadu_si256(d);
    _mm256_storeu_si256(d, _mm256_packus_epi16(OverLanes8(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(dv, zero)),
                                               OverLanes8(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(dv, zero))));
}

PULSEREEL_HOT_AVX2 __m256i SoftLanes8(__m256i s16, __m256i d16) {
    __m256i x = _mm256_add_epi16(_mm256_mullo_epi16(s16, _mm256_sub_epi16(_mm256_set1_epi16(255), d16)),
                                 _mm256_set1_epi16(128));
    x = _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), 8);
    return _mm256_add_epi16(d16, x);
}

PULSEREEL_HOT_AVX2 void BlendSoftAdditive8(__m256i s, std::uint8_t* dst) {
    const auto d = reinterpret_cast<__m256i*>(dst);
    const __m256i zero = _mm256_setzero_si256(), dv = _mm256_loadu_si256(d);
    const __m256i lit = _mm256_packus_epi16(SoftLanes8(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(dv, zero)),
                                            SoftLanes8(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(dv, zero)));
    const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    _mm256_storeu_si256(d, _mm256_or_si256(_mm256_andnot_si256(alpha, lit), _mm256_and_si256(alpha, dv)));
}

PULSEREEL_HOT_AVX2 void Blend8(BlendMode mode, __m256i s, std::uint8_t* dst) {
    switch (mode) {
        case BlendMode::Alpha: return BlendAlpha8(s, dst);
        case BlendMode::Additive: return BlendAdditive8(s, dst);
        case BlendMode::SoftAdditive: return BlendSoftAdditive8(s, dst);
    }
}

// Whole groups of eight; returns the pixels done.
PULSEREEL_AVX2 int BlendGroups8(BlendMode mode, const Px* src, std::uint8_t* dst, int n) {
    int i = 0;
    for (; i + 8 <= n; i += 8) Blend8(mode, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i)), dst + i * 4);
    return i;
}
#endif

void BlendSpan(BlendMode mode, const Px* src, std::uint8_t* dst, int n) {
    int i = 0;
#if defined(__SSE2__) && defined(__x86_64__)
    if (n >= 8 && WideVectors().load(std::memory_order_relaxed)) i = BlendGroups8(mode, src, dst, n);
#endif
#if defined(__SSE2__)
    for (; i + 4 <= n; i += 4) Blend4(mode, Load4(src + i), dst + i * 4);
#endif
    switch (mode) {
        case BlendMode::Alpha:
            for (; i < n; ++i) Store(dst + i * 4, BlendAlpha(src[i], Load(dst + i * 4)));
            break;
        case BlendMode::Additive:
            for (; i < n; ++i)
                if (src[i] & 0x00FFFFFFu) Store(dst + i * 4, BlendAdditive(src[i], Load(dst + i * 4)));
            break;
        case BlendMode::SoftAdditive:
            for (; i < n; ++i)
                if (src[i] & 0x00FFFFFFu) Store(dst + i * 4, BlendSoftAdditive(src[i], Load(dst + i * 4)));
            break;
    }
}

// Channel c of a pixel.
PULSEREEL_HOT int Ch(Px p, int c) { return static_cast<int>((p >> (8 * c)) & 0xFF); }
// Channels must not be negative.
PULSEREEL_HOT Px Pack(int r, int g, int b, int a) {
    auto cl = [](int v) { return static_cast<Px>(std::min(v, 255)); };
    return cl(r) | (cl(g) << 8) | (cl(b) << 16) | (cl(a) << 24);
}

PULSEREEL_HOT Px MulFactors(Px p, const std::array<std::int32_t, 4>& k) {
    return Pack((Ch(p, 0) * k[0] + 128) >> 8, (Ch(p, 1) * k[1] + 128) >> 8, (Ch(p, 2) * k[2] + 128) >> 8,
                (Ch(p, 3) * k[3] + 128) >> 8);
}

Px ToneTowards(Px p, ToneMode mode, int factor) {
    const int r = Ch(p, 0), g = Ch(p, 1), b = Ch(p, 2), a = Ch(p, 3);
    int tr = r, tg = g, tb = b;
    switch (mode) {
        case ToneMode::None:
            return p;
        case ToneMode::Grayscale:
            tr = tg = tb = (77 * r + 150 * g + 29 * b + 128) >> 8;
            break;
        case ToneMode::Sepia:
            // Premultiplied channels stay below alpha.
            tr = std::min(a, (101 * r + 197 * g + 48 * b + 128) >> 8);
            tg = std::min(a, (89 * r + 176 * g + 43 * b + 128) >> 8);
            tb = std::min(a, (70 * r + 137 * g + 34 * b + 128) >> 8);
            break;
        case ToneMode::Negative:
            tr = std::max(0, a - r), tg = std::max(0, a - g), tb = std::max(0, a - b);
            break;
    }
    auto mix = [factor](int from, int to) { return from + (((to - from) * factor + 128) >> 8); };
    return Pack(mix(r, tr), mix(g, tg), mix(b, tb), a);
}

// Clockwise angle of (dx, dy) (y down) from straight up, as a fraction of a turn.
float TurnFromUp(float dx, float dy) {
    float t = std::atan2(dx, -dy) / kTwoPi;
    if (t < 0.0f) t += 1.0f;
    return t >= 1.0f ? 0.0f : t;
}

bool InsideFill(const Quad& q, float u, float v) {
    float dist = 0.0f;
    switch (q.fill) {
        case FillMethod::None:
            return true;
        case FillMethod::Horizontal:
            dist = q.fillOrigin == 0 ? u : 1.0f - u;
            break;
        case FillMethod::Vertical:
            dist = q.fillOrigin == 0 ? 1.0f - v : v;
            break;
        case FillMethod::Radial360: {
            static constexpr float kOriginTurn[4] = {0.5f, 0.25f, 0.0f, 0.75f};  // bottom, right, top, left
            float t = TurnFromUp(u - 0.5f, v - 0.5f) - kOriginTurn[q.fillOrigin & 3];
            if (t < 0.0f) t += 1.0f;
            if (!q.fillClockwise) t = t == 0.0f ? 0.0f : 1.0f - t;
            dist = t;
            break;
        }
    }
    return dist < q.fillAmount;
}

// The pixels of each row inside a quad: an estimate from the quad's edges, in
// double precision and linear in the row, confirmed or corrected by the exact
// per-pixel test (u and v in [0, 1), in float).
class RowSpanner {
public:
    explicit RowSpanner(const Quad& q) : q_(q) {
        EdgesOf(q.toUv.a, q.toUv.b, q.toUv.c, uEdges_);
        EdgesOf(q.toUv.d, q.toUv.e, q.toUv.f, vEdges_);
    }

    // The pixels [lo, hi) of row y inside both the quad and the area; false when none.
    bool Span(const IRect& area, int y, int& lo, int& hi) const;

private:
    // Where a*(x + 0.5) + b*py + c reaches 0 and 1 (the first pixel past each is
    // floor(edge) + 1), as first + step * py; a flat coordinate (a = 0) bounds
    // nothing along the row and is tested per row instead.
    struct Edges {
        bool flat = false;
        double lowFirst = 0, lowStep = 0, highFirst = 0, highStep = 0;
    };
    static void EdgesOf(float a, float b, float c, Edges& e) {
        if (a == 0.0f) {
            e.flat = true;
            return;
        }
        const double inv = 1.0 / a, step = -static_cast<double>(b) * inv;
        const double at0 = -static_cast<double>(c) * inv - 0.5, at1 = (1.0 - static_cast<double>(c)) * inv - 0.5;
        e = a > 0.0f ? Edges{false, at0, step, at1, step} : Edges{false, at1, step, at0, step};
    }
    // The first pixel past an edge; far edges are clamped well beyond any picture.
    static int PastEdge(double edge) {
        constexpr double kFar = 1 << 29;
        return static_cast<int>(std::clamp(edge, -kFar, kFar) + 2 * kFar) - static_cast<int>(2 * kFar) + 1;
    }
    static void Narrow(const Edges& e, double py, int& lo, int& hi) {
        if (e.flat) return;
        lo = std::max(lo, PastEdge(e.lowFirst + e.lowStep * py));
        hi = std::min(hi, PastEdge(e.highFirst + e.highStep * py));
    }

    const Quad& q_;
    Edges uEdges_, vEdges_;
};

PULSEREEL_HOT bool RowSpanner::Span(const IRect& area, int y, int& lo, int& hi) const {
    const Quad& q = q_;
    const float py = static_cast<float>(y) + 0.5f;
    const float uRow = q.toUv.b * py + q.toUv.c, vRow = q.toUv.e * py + q.toUv.f;
    if ((uEdges_.flat && !(uRow >= 0.0f && uRow < 1.0f)) || (vEdges_.flat && !(vRow >= 0.0f && vRow < 1.0f))) return false;
    lo = area.x0, hi = area.x1;
    Narrow(uEdges_, static_cast<double>(y) + 0.5, lo, hi);
    Narrow(vEdges_, static_cast<double>(y) + 0.5, lo, hi);
    lo = std::clamp(lo, area.x0, area.x1);
    hi = std::clamp(hi, lo, area.x1);
#if defined(__SSE2__)
    // The estimate is almost always exact: confirm it with one test of the
    // pixels on both sides of both ends (the same float arithmetic as below).
    if (lo < hi) {
        const __m128 fx = _mm_add_ps(_mm_cvtepi32_ps(_mm_setr_epi32(lo - 1, lo, hi - 1, hi)), _mm_set1_ps(0.5f));
        const __m128 u = _mm_add_ps(_mm_mul_ps(_mm_set1_ps(q.toUv.a), fx), _mm_set1_ps(uRow));
        const __m128 v = _mm_add_ps(_mm_mul_ps(_mm_set1_ps(q.toUv.d), fx), _mm_set1_ps(vRow));
        const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f);
        const __m128 in = _mm_and_ps(_mm_and_ps(_mm_cmpge_ps(u, zero), _mm_cmplt_ps(u, one)),
                                     _mm_and_ps(_mm_cmpge_ps(v, zero), _mm_cmplt_ps(v, one)));
        const int m = _mm_movemask_ps(in);
        const bool loExact = (m & 2) && (lo == area.x0 || !(m & 1));
        const bool hiExact = (m & 4) && (hi == area.x1 || !(m & 8));
        if (loExact && hiExact) return true;
    }
#endif
    auto inside = [&](int x) {
        const float fx = static_cast<float>(x) + 0.5f;
        const float u = q.toUv.a * fx + uRow, v = q.toUv.d * fx + vRow;
        return u >= 0.0f && u < 1.0f && v >= 0.0f && v < 1.0f;
    };
    if (lo == hi) {
        // An empty estimate may still sit next to one inside pixel.
        if (lo > area.x0 && inside(lo - 1)) --lo;
        else if (hi < area.x1 && inside(hi)) ++hi;
        else return false;
    }
    while (lo > area.x0 && inside(lo - 1)) --lo;
    while (lo < hi && !inside(lo)) ++lo;
    while (hi < area.x1 && inside(hi)) ++hi;
    while (hi > lo && !inside(hi - 1)) --hi;
    return lo < hi;
}

#if defined(__SSE2__)
// The same weighting in 16-bit lanes: both rows and all four channels at once.
PULSEREEL_HOT Px Bilinear(const std::uint8_t* p00, std::ptrdiff_t right, std::ptrdiff_t down, Px fx, Px fy) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i rows = _mm_unpacklo_epi8(
        _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(Load(p00))), _mm_cvtsi32_si128(static_cast<int>(Load(p00 + down)))),
        zero);  // left texels of both rows
    const __m128i rowsRight = _mm_unpacklo_epi8(
        _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(Load(p00 + right))),
                           _mm_cvtsi32_si128(static_cast<int>(Load(p00 + down + right)))),
        zero);
    const __m128i wx = _mm_set1_epi16(static_cast<short>(fx)), wx1 = _mm_set1_epi16(static_cast<short>(256 - fx));
    const __m128i round = _mm_set1_epi16(128);
    // left * (256 - fx) + right * fx <= 255 * 256: fits an unsigned 16-bit lane.
    const __m128i h = _mm_srli_epi16(
        _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(rows, wx1), _mm_mullo_epi16(rowsRight, wx)), round), 8);
    const __m128i bottom = _mm_unpackhi_epi64(h, h);
    const __m128i wy = _mm_set1_epi16(static_cast<short>(fy)), wy1 = _mm_set1_epi16(static_cast<short>(256 - fy));
    const __m128i v = _mm_srli_epi16(
        _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(h, wy1), _mm_mullo_epi16(bottom, wy)), round), 8);
    return static_cast<Px>(_mm_cvtsi128_si32(_mm_packus_epi16(v, zero)));
}
#else
// x * w / 256 with rounding, per lane; w in 0..256.
PULSEREEL_HOT Px LerpLanes(Px a, Px b, Px w) {
    const Px lo = (((a & kLanes) * (256 - w) + (b & kLanes) * w + 0x00800080u) >> 8) & kLanes;
    const Px hi = ((((a >> 8) & kLanes) * (256 - w) + ((b >> 8) & kLanes) * w + 0x00800080u) >> 8) & kLanes;
    return lo | (hi << 8);
}

PULSEREEL_HOT Px Bilinear(const std::uint8_t* p00, std::ptrdiff_t right, std::ptrdiff_t down, Px fx, Px fy) {
    const Px top = LerpLanes(Load(p00), Load(p00 + right), fx);
    if (fy == 0) return top;
    return LerpLanes(top, LerpLanes(Load(p00 + down), Load(p00 + down + right), fx), fy);
}
#endif

#if defined(__SSE2__)
PULSEREEL_HOT __m128i Clamp32(__m128i v, __m128i lo, __m128i hi) {
    const __m128i aboveLo = _mm_cmpgt_epi32(v, lo);
    v = _mm_or_si128(_mm_and_si128(aboveLo, v), _mm_andnot_si128(aboveLo, lo));
    const __m128i belowHi = _mm_cmplt_epi32(v, hi);
    return _mm_or_si128(_mm_and_si128(belowHi, v), _mm_andnot_si128(belowHi, hi));
}

// Four samples at once with exactly the result of Bilinear on the clamped
// positions. Positions, clamping and texel addresses go in 32-bit lanes; each
// pixel then reads its two texel pairs with one load per row. A position clamped
// onto the last column (row) has weight 0 on its outer neighbour: reading the
// pair one texel left (up) with the whole weight on the second texel gives the
// same sample without reading outside the sprite.
class GroupSampler {
public:
    explicit GroupSampler(const Quad& q)
        : base_(q.texels->rgba.data()),
          stride_(static_cast<std::ptrdiff_t>(q.texels->width) * 4),
          sMin_(_mm_set1_epi32(q.clampX0 << 16)), sMax_(_mm_set1_epi32(q.clampX1 << 16)),
          tMin_(_mm_set1_epi32(q.clampY0 << 16)), tMax_(_mm_set1_epi32(q.clampY1 << 16)),
          lastX_(_mm_set1_epi32(q.clampX1)), lastY_(_mm_set1_epi32(q.clampY1)),
          toIndex_(_mm_set1_epi32(1 | (q.texels->width << 16))) {}

    // The lanes hold positions of up to 2^14 texels (positions are clamped, so
    // only the 32-bit range matters) and texel columns and rows as 16-bit pairs.
    static bool Suits(const Quad& q) {
        constexpr int kMaxLaneSide = 32767;
        return q.clampX1 >= 1 && q.clampY1 >= 1 && q.texels->width <= kMaxLaneSide && q.texels->height <= kMaxLaneSide;
    }
    static bool Fits(std::int64_t position) {
        constexpr std::int64_t kLaneLimit = std::int64_t{1} << 30;
        return position > -kLaneLimit && position < kLaneLimit;
    }

    // Samples at 16.16 positions (s, t) per lane.
    PULSEREEL_HOT __m128i Sample4(__m128i s, __m128i t) const {
        const __m128i sc = Clamp32(s, sMin_, sMax_), tc = Clamp32(t, tMin_, tMax_);
        const __m128i onLastX = _mm_cmpeq_epi32(_mm_srai_epi32(sc, 16), lastX_);
        const __m128i onLastY = _mm_cmpeq_epi32(_mm_srai_epi32(tc, 16), lastY_);
        const __m128i xi = _mm_add_epi32(_mm_srai_epi32(sc, 16), onLastX);
        const __m128i yi = _mm_add_epi32(_mm_srai_epi32(tc, 16), onLastY);
        const __m128i frac = _mm_set1_epi32(255), whole = _mm_set1_epi32(256), whole2 = _mm_set1_epi32(256 | (256 << 16));
        auto twice = [](__m128i w) { return _mm_or_si128(w, _mm_slli_epi32(w, 16)); };  // both 16-bit halves
        const __m128i fx = twice(_mm_add_epi32(_mm_and_si128(_mm_srli_epi32(sc, 8), frac), _mm_and_si128(onLastX, whole)));
        const __m128i fy = twice(_mm_add_epi32(_mm_and_si128(_mm_srli_epi32(tc, 8), frac), _mm_and_si128(onLastY, whole)));
        const __m128i fx1 = _mm_sub_epi16(whole2, fx), fy1 = _mm_sub_epi16(whole2, fy);
        // Texel indices are taken from the register: a store and reload would wait on store forwarding.
        const __m128i index = _mm_madd_epi16(_mm_or_si128(xi, _mm_slli_epi32(yi, 16)), toIndex_);
        const __m128i v0 = One<0>(index, fx, fx1, fy, fy1), v1 = One<1>(index, fx, fx1, fy, fy1);
        const __m128i v2 = One<2>(index, fx, fx1, fy, fy1), v3 = One<3>(index, fx, fx1, fy, fy1);
        return _mm_packus_epi16(_mm_unpacklo_epi64(v0, v1), _mm_unpacklo_epi64(v2, v3));
    }

private:
    // The sample of lane k in 16-bit lanes 0..3.
    template <int k>
    PULSEREEL_HOT __m128i One(__m128i index, __m128i fx, __m128i fx1, __m128i fy, __m128i fy1) const {
        constexpr int kLane = k * 0x55;  // lane k into every lane
        const __m128i wx = _mm_shuffle_epi32(fx, kLane), wx1 = _mm_shuffle_epi32(fx1, kLane);
        const __m128i wy = _mm_shuffle_epi32(fy, kLane), wy1 = _mm_shuffle_epi32(fy1, kLane);
        const std::uint8_t* p = base_ + static_cast<std::ptrdiff_t>(_mm_cvtsi128_si32(_mm_shuffle_epi32(index, kLane))) * 4;
        const __m128i zero = _mm_setzero_si128(), round = _mm_set1_epi16(128);
        const __m128i pairs = _mm_unpacklo_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)),
                                                 _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + stride_)));
        const __m128i left = _mm_unpacklo_epi8(pairs, zero), right = _mm_unpackhi_epi8(pairs, zero);  // both rows
        const __m128i h = _mm_srli_epi16(
            _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(left, wx1), _mm_mullo_epi16(right, wx)), round), 8);
        const __m128i bottom = _mm_unpackhi_epi64(h, h);
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(h, wy1), _mm_mullo_epi16(bottom, wy)), round), 8);
    }

    const std::uint8_t* base_;
    std::ptrdiff_t stride_;
    __m128i sMin_, sMax_, tMin_, tMax_, lastX_, lastY_, toIndex_;
};

// Positions start + i * step for lanes i = 0..3, and the step of a group, wrapped
// to 32 bits: lanes past the checked range may wrap, but are never used.
PULSEREEL_HOT __m128i Steps4(std::int64_t start, std::int64_t step) {
    auto lane = [&](int i) { return static_cast<std::int32_t>(start + step * i); };
    return _mm_setr_epi32(lane(0), lane(1), lane(2), lane(3));
}
#endif

// 16.16 sample position of pixel x0 of row y and its step per pixel, stepped
// from the row's pixel 0 so that a pixel's sample does not depend on where its
// span starts.
struct RowPositions {
    std::int64_t s, t, sStep, tStep;
};

PULSEREEL_HOT RowPositions PositionsAt(const Quad& q, int y, int x0) {
    const Affine2D& m = q.toTexel;
    const double py = static_cast<double>(y) + 0.5;
    auto fixed = [](double v) { return static_cast<std::int64_t>(std::clamp(v, -1.0e12, 1.0e12) * 65536.0); };
    const std::int64_t sStep = fixed(m.a), tStep = fixed(m.d);
    return {fixed(m.b * py + m.c + m.a * 0.5 - 0.5) + sStep * x0, fixed(m.e * py + m.f + m.d * 0.5 - 0.5) + tStep * x0,
            sStep, tStep};
}

#if defined(__SSE2__)
// Sprites drawn far larger than their texels (soft bokeh, glows): axis-aligned,
// so one texel row pair serves a whole pixel row. The pair is blended vertically
// once per texel, and each pixel only blends the two texels beside it. Bilinear
// blends across first; the other order rounds differently, by at most one step
// of 255 a channel.
constexpr float kMagnified = 0.5001f;  // texels per pixel at most: twice the size, with room for rounding
constexpr int kMaxMagnifiedWidth = 1024;  // texels a row can hold on the stack

std::atomic<bool>& MagnifiedPath() {
    static std::atomic<bool> on{true};
    return on;
}

bool DrawsMagnified(const Quad& q) {
    return q.toTexel.b == 0.0f && q.toTexel.d == 0.0f && std::fabs(q.toTexel.a) <= kMagnified &&
           std::fabs(q.toTexel.e) <= kMagnified && q.clampX1 > q.clampX0 && q.texels->width <= kMaxMagnifiedWidth &&
           MagnifiedPath().load(std::memory_order_relaxed);
}

// Texels [c0, c1] of the row pair at 16.16 row position t, blended vertically.
void BlendTexelRows(const Quad& q, std::int64_t t, int c0, int c1, Px* row) {
    const std::int64_t tc = std::clamp(t, std::int64_t{q.clampY0} << 16, std::int64_t{q.clampY1} << 16);
    const auto yi = static_cast<int>(tc >> 16);
    const Px* top = reinterpret_cast<const Px*>(q.texels->Row(yi)) + c0;
    const int n = c1 - c0 + 1;
    if (yi == q.clampY1) {  // the last row: its texels alone
        std::memcpy(row, top, static_cast<std::size_t>(n) * 4);
        return;
    }
    const Px* bottom = reinterpret_cast<const Px*>(q.texels->Row(yi + 1)) + c0;
    const auto fy = static_cast<Px>((tc >> 8) & 255);
    const __m128i wy = _mm_set1_epi16(static_cast<short>(fy)), wy1 = _mm_set1_epi16(static_cast<short>(256 - fy));
    const __m128i zero = _mm_setzero_si128(), round = _mm_set1_epi16(128);
    auto lerp = [&](__m128i a, __m128i b) {
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(a, wy1), _mm_mullo_epi16(b, wy)), round), 8);
    };
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i a = Load4(top + i), b = Load4(bottom + i);
        Store4(row + i, _mm_packus_epi16(lerp(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero)),
                                         lerp(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero))));
    }
    for (; i < n; ++i)
        row[i] = static_cast<Px>(_mm_cvtsi128_si32(_mm_packus_epi16(
            lerp(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(top[i])), zero),
                 _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(bottom[i])), zero)),
            zero)));
}

// One pixel from its texel pair at `pair`: left * (256 - fx) + right * fx, rounded, in 32-bit lanes.
PULSEREEL_HOT __m128i AcrossPair(const Px* pair, __m128i weights) {
    const __m128i t = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(pair)), _mm_setzero_si128());
    const __m128i channelPairs = _mm_unpacklo_epi16(t, _mm_unpackhi_epi64(t, t));  // left and right of each channel
    return _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(channelPairs, weights), _mm_set1_epi32(128)), 8);
}

#if defined(__x86_64__)
// Texels past a blended row that a group of eight may load (and never uses).
constexpr int kMagnifiedSlack = 8;

// MagnifiedSpan's pixels from i on, eight at a time with the same arithmetic:
// the eight pixels' pairs lie within eight texels of the row, loaded at once and
// picked per lane. Returns the pixels done.
PULSEREEL_AVX2 int MagnifiedGroups8(const Quad& q, const Px* row, int c0, const RowPositions& at, int n, Px* px) {
    const __m256i lo = _mm256_set1_epi32(q.clampX0 << 16), hi = _mm256_set1_epi32(q.clampX1 << 16);
    const __m256i last = _mm256_set1_epi32(q.clampX1), first = _mm256_set1_epi32(c0);
    const __m256i frac = _mm256_set1_epi32(255), whole = _mm256_set1_epi32(256), whole16 = _mm256_set1_epi16(256);
    const __m256i zero = _mm256_setzero_si256(), round = _mm256_set1_epi16(128), one = _mm256_set1_epi32(1);
    __m256i sv = _mm256_setr_m128i(Steps4(at.s, at.sStep), Steps4(at.s + 4 * at.sStep, at.sStep));
    const __m256i step8 = _mm256_set1_epi32(static_cast<std::int32_t>(8 * at.sStep));
    int i = 0;
    for (; i + 8 <= n; i += 8, sv = _mm256_add_epi32(sv, step8)) {
        const __m256i sc = _mm256_min_epi32(_mm256_max_epi32(sv, lo), hi);
        const __m256i onLast = _mm256_cmpeq_epi32(_mm256_srai_epi32(sc, 16), last);
        const __m256i index = _mm256_sub_epi32(_mm256_add_epi32(_mm256_srai_epi32(sc, 16), onLast), first);
        // Columns run one way along a row: the first and last pixels hold the extremes.
        const int a = _mm256_cvtsi256_si32(index), b = _mm256_extract_epi32(index, 7);
        const int from = std::min(a, b);
        if (std::max(a, b) - from > kMagnifiedSlack - 2) break;
        const __m256i texels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + from));
        const __m256i left = _mm256_sub_epi32(index, _mm256_set1_epi32(from));
        const __m256i l = _mm256_permutevar8x32_epi32(texels, left);
        const __m256i r = _mm256_permutevar8x32_epi32(texels, _mm256_add_epi32(left, one));
        __m256i fx = _mm256_add_epi32(_mm256_and_si256(_mm256_srli_epi32(sc, 8), frac), _mm256_and_si256(onLast, whole));
        fx = _mm256_or_si256(fx, _mm256_slli_epi32(fx, 16));
        // left * (256 - fx) + right * fx + 128 <= 65408: the 32-bit sums fit 16-bit lanes.
        const __m256i wLo = _mm256_unpacklo_epi32(fx, fx), wHi = _mm256_unpackhi_epi32(fx, fx);
        const __m256i sLo = _mm256_srli_epi16(
            _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(l, zero), _mm256_sub_epi16(whole16, wLo)),
                                              _mm256_mullo_epi16(_mm256_unpacklo_epi8(r, zero), wLo)),
                             round),
            8);
        const __m256i sHi = _mm256_srli_epi16(
            _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(l, zero), _mm256_sub_epi16(whole16, wHi)),
                                              _mm256_mullo_epi16(_mm256_unpackhi_epi8(r, zero), wHi)),
                             round),
            8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(px + i), _mm256_packus_epi16(sLo, sHi));
    }
    return i;
}
#endif

// Samples of pixels x0 .. x0 + n - 1 of row y (px has room for n rounded up to
// four); false when the positions do not fit the lanes.
bool MagnifiedSpan(const Quad& q, int y, int x0, int n, Px* px) {
    RowPositions at = PositionsAt(q, y, x0);
    const std::int64_t groupsEnd = (n + 3) & ~3;
    if (!GroupSampler::Fits(at.s) || !GroupSampler::Fits(at.sStep) || !GroupSampler::Fits(at.s + at.sStep * groupsEnd))
        return false;
    const std::int64_t sMin = std::int64_t{q.clampX0} << 16, sMax = std::int64_t{q.clampX1} << 16;
    const std::int64_t sA = std::clamp(at.s, sMin, sMax), sB = std::clamp(at.s + at.sStep * (groupsEnd - 1), sMin, sMax);
    const int c1 = std::min(static_cast<int>(std::max(sA, sB) >> 16) + 1, q.clampX1);
    const int c0 = std::min(static_cast<int>(std::min(sA, sB) >> 16), c1 - 1);
    Px row[kMaxMagnifiedWidth + 1 + kMagnifiedSlack];
    BlendTexelRows(q, at.t, c0, c1, row);
    // Positions clamped as GroupSampler clamps them: on the last column, the pair
    // one texel left with the whole weight on its right texel.
    int i = 0;
#if defined(__x86_64__)
    if (n >= 8 && WideVectors().load(std::memory_order_relaxed)) {
        std::fill_n(row + (c1 - c0 + 1), kMagnifiedSlack, Px{0});
        i = MagnifiedGroups8(q, row, c0, at, n, px);
    }
#endif
    const __m128i lo = _mm_set1_epi32(q.clampX0 << 16), hi = _mm_set1_epi32(q.clampX1 << 16);
    const __m128i last = _mm_set1_epi32(q.clampX1), first = _mm_set1_epi32(c0);
    __m128i sv = Steps4(at.s + at.sStep * i, at.sStep);
    const __m128i step4 = _mm_set1_epi32(static_cast<std::int32_t>(4 * at.sStep));
    for (; i < n; i += 4, sv = _mm_add_epi32(sv, step4)) {
        const __m128i sc = Clamp32(sv, lo, hi);
        const __m128i onLast = _mm_cmpeq_epi32(_mm_srai_epi32(sc, 16), last);
        const __m128i index = _mm_sub_epi32(_mm_add_epi32(_mm_srai_epi32(sc, 16), onLast), first);
        const __m128i fx = _mm_add_epi32(_mm_and_si128(_mm_srli_epi32(sc, 8), _mm_set1_epi32(255)),
                                         _mm_and_si128(onLast, _mm_set1_epi32(256)));
        const __m128i weights = _mm_or_si128(_mm_sub_epi32(_mm_set1_epi32(256), fx), _mm_slli_epi32(fx, 16));
        auto lane = [&](__m128i v, int k) {
            return _mm_cvtsi128_si32(k == 0 ? v : k == 1 ? _mm_shuffle_epi32(v, 0x55) : k == 2 ? _mm_shuffle_epi32(v, 0xAA) : _mm_shuffle_epi32(v, 0xFF));
        };
        auto sample = [&](int k) { return AcrossPair(row + lane(index, k), _mm_set1_epi32(lane(weights, k))); };
        Store4(px + i, _mm_packus_epi16(_mm_packs_epi32(sample(0), sample(1)), _mm_packs_epi32(sample(2), sample(3))));
    }
    return true;
}
#endif

#if defined(__SSE2__) && defined(__x86_64__)
void SampleGroupsWide(const Quad& q, const RowPositions& at, int n, Px* px);
#endif

// Bilinear samples of pixels x0 .. x0 + n - 1 of row y, clamped to the sprite
// rectangle: a position past an edge samples the edge texel alone (weight 0 on
// its outer neighbour, which is never read). px has room for n rounded up to
// whole groups of four.
void SampleSpan(const Quad& q, int y, int x0, int n, Px* px) {
#if defined(__SSE2__)
    if (DrawsMagnified(q) && MagnifiedSpan(q, y, x0, n, px)) return;
#endif
    const auto [s, t, sStep, tStep] = PositionsAt(q, y, x0);
#if defined(__SSE2__)
    const std::int64_t groupsEnd = (n + 3) & ~3;
    if (GroupSampler::Suits(q) && GroupSampler::Fits(s) && GroupSampler::Fits(t) && GroupSampler::Fits(sStep) &&
        GroupSampler::Fits(tStep) && GroupSampler::Fits(s + sStep * groupsEnd) && GroupSampler::Fits(t + tStep * groupsEnd)) {
#if defined(__x86_64__)
        if (WideVectors().load(std::memory_order_relaxed)) return SampleGroupsWide(q, {s, t, sStep, tStep}, n, px);
#endif
        const GroupSampler sampler(q);
        __m128i sv = Steps4(s, sStep), tv = Steps4(t, tStep);
        const __m128i sStep4 = _mm_set1_epi32(static_cast<std::int32_t>(4 * sStep));
        const __m128i tStep4 = _mm_set1_epi32(static_cast<std::int32_t>(4 * tStep));
        for (int i = 0; i < n; i += 4, sv = _mm_add_epi32(sv, sStep4), tv = _mm_add_epi32(tv, tStep4))
            Store4(px + i, sampler.Sample4(sv, tv));
        return;
    }
#endif
    const std::uint8_t* base = q.texels->rgba.data();
    const auto stride = static_cast<std::ptrdiff_t>(q.texels->width) * 4;
    const std::int64_t sMin = static_cast<std::int64_t>(q.clampX0) << 16, sMax = static_cast<std::int64_t>(q.clampX1) << 16;
    const std::int64_t tMin = static_cast<std::int64_t>(q.clampY0) << 16, tMax = static_cast<std::int64_t>(q.clampY1) << 16;
    for (int i = 0; i < n; ++i) {
        const std::int64_t si = std::clamp(s + sStep * i, sMin, sMax), ti = std::clamp(t + tStep * i, tMin, tMax);
        const auto xi = static_cast<int>(si >> 16), yi = static_cast<int>(ti >> 16);
        const std::uint8_t* p = base + static_cast<std::ptrdiff_t>(yi) * stride + xi * 4;
        px[i] = Bilinear(p, xi < q.clampX1 ? 4 : 0, yi < q.clampY1 ? stride : 0, static_cast<Px>((si >> 8) & 255),
                         static_cast<Px>((ti >> 8) & 255));
    }
}

std::array<float, 4> DiagonalAt(const Gradient& g, float u, float v) {
    std::array<float, 4> c{};
    const float tu = std::clamp(u + g.offU, 0.0f, 1.0f), tv = std::clamp(v + g.offV, 0.0f, 1.0f);
    for (int i = 0; i < 4; ++i) {
        const float top = g.colors[0][i] + (g.colors[1][i] - g.colors[0][i]) * tu;
        const float bottom = g.colors[2][i] + (g.colors[3][i] - g.colors[2][i]) * tu;
        c[i] = top + (bottom - top) * tv;
    }
    return c;
}

Px Scale(Px p, const std::array<float, 4>& f) {
    auto ch = [&](int c) { return static_cast<int>(std::max(0.0f, static_cast<float>(Ch(p, c)) * f[c] + 0.5f)); };
    return Pack(ch(0), ch(1), ch(2), ch(3));
}

std::array<float, 4> LightAt(const Lighting& lighting, float x, float y) {
    std::array<float, 4> f{lighting.ambient[0], lighting.ambient[1], lighting.ambient[2], 1.0f};
    for (const Light& l : lighting.lights) {
        const float dx = x - l.x, dy = y - l.y;
        const float fall = 1.0f - (dx * dx + dy * dy) * l.invRange2;
        if (fall <= 0.0f) continue;
        const float w = fall * fall;
        for (int c = 0; c < 3; ++c) f[c] += l.color[c] * w;
    }
    return f;
}

}  // namespace

Px WhiteTimes(const std::array<std::int32_t, 4>& k) { return MulFactors(0xFFFFFFFFu, k); }

namespace {

#if defined(__SSE2__)
// Four pixels times 8.8 factors: (c * k + 128) >> 8 from the high and low halves
// of (c << 8) * k, exact for any k < 65536.
class Tint4 {
public:
    explicit Tint4(const std::array<std::int32_t, 4>& k)
        : k_(_mm_setr_epi16(static_cast<short>(k[0]), static_cast<short>(k[1]), static_cast<short>(k[2]),
                            static_cast<short>(k[3]), static_cast<short>(k[0]), static_cast<short>(k[1]),
                            static_cast<short>(k[2]), static_cast<short>(k[3]))) {}
    PULSEREEL_HOT __m128i operator()(__m128i p) const {
        const __m128i zero = _mm_setzero_si128();
        return _mm_packus_epi16(Mul(_mm_unpacklo_epi8(p, zero)), Mul(_mm_unpackhi_epi8(p, zero)));
    }

private:
    PULSEREEL_HOT __m128i Mul(__m128i c16) const {
        const __m128i a = _mm_slli_epi16(c16, 8);
        return _mm_add_epi16(_mm_mulhi_epu16(a, k_), _mm_srli_epi16(_mm_mullo_epi16(a, k_), 15));
    }
    __m128i k_;
};
#endif

#if defined(__SSE2__) && defined(__x86_64__)
class WideTint {
public:
    PULSEREEL_AVX2 explicit WideTint(const std::array<std::int32_t, 4>& k)
        : k_(_mm256_set1_epi64x(static_cast<long long>(
              static_cast<std::uint64_t>(k[0] & 0xFFFF) | static_cast<std::uint64_t>(k[1] & 0xFFFF) << 16 |
              static_cast<std::uint64_t>(k[2] & 0xFFFF) << 32 | static_cast<std::uint64_t>(k[3] & 0xFFFF) << 48))) {}
    PULSEREEL_HOT_AVX2 __m256i operator()(__m256i p) const {
        const __m256i zero = _mm256_setzero_si256();
        return _mm256_packus_epi16(Mul(_mm256_unpacklo_epi8(p, zero)), Mul(_mm256_unpackhi_epi8(p, zero)));
    }

private:
    PULSEREEL_HOT_AVX2 __m256i Mul(__m256i c16) const {
        const __m256i a = _mm256_slli_epi16(c16, 8);
        return _mm256_add_epi16(_mm256_mulhi_epu16(a, k_), _mm256_srli_epi16(_mm256_mullo_epi16(a, k_), 15));
    }
    __m256i k_;
};

// TintSpan's groups, eight pixels at a time; returns the pixels done.
PULSEREEL_AVX2 int TintGroups8(Px* px, int n, const std::array<std::int32_t, 4>& k) {
    const WideTint tint(k);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const auto at = reinterpret_cast<__m256i*>(px + i);
        _mm256_storeu_si256(at, tint(_mm256_loadu_si256(at)));
    }
    return i;
}
#endif

// px[i] * k / 256 per channel.
void TintSpan(Px* px, int n, const std::array<std::int32_t, 4>& k) {
    int i = 0;
#if defined(__SSE2__) && defined(__x86_64__)
    if (n >= 8 && WideVectors().load(std::memory_order_relaxed)) i = TintGroups8(px, n, k);
#endif
#if defined(__SSE2__)
    const Tint4 tint(k);
    for (; i + 4 <= n; i += 4) Store4(px + i, tint(Load4(px + i)));
#endif
    for (; i < n; ++i) px[i] = MulFactors(px[i], k);
}

#if defined(__SSE2__) && defined(__x86_64__)
PULSEREEL_HOT_AVX2 __m256 PixelCentres8(int x) {
    return _mm256_add_ps(_mm256_cvtepi32_ps(_mm256_setr_epi32(x, x + 1, x + 2, x + 3, x + 4, x + 5, x + 6, x + 7)),
                         _mm256_set1_ps(0.5f));
}

// Channel `shift` of eight pixels times f, rounded and clamped to 0..255, in place.
template <int shift>
PULSEREEL_HOT_AVX2 __m256i ScaledChannel8(__m256i p, __m256 f) {
    const __m256 c = _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(p, shift), _mm256_set1_epi32(0xFF)));
    const __m256 v = _mm256_min_ps(_mm256_max_ps(_mm256_add_ps(_mm256_mul_ps(c, f), _mm256_set1_ps(0.5f)), _mm256_setzero_ps()),
                                   _mm256_set1_ps(255.0f));
    return _mm256_slli_epi32(_mm256_cvttps_epi32(v), shift);
}

// LightSpan's groups, eight pixels at a time with the same operations per lane; returns the pixels done.
PULSEREEL_AVX2 int LightGroups8(const Lighting& lighting, int x0, float py, int n, Px* px) {
    const __m256 zero = _mm256_setzero_ps(), one = _mm256_set1_ps(1.0f), y = _mm256_set1_ps(py);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256 x = PixelCentres8(x0 + i);
        __m256 fr = _mm256_set1_ps(lighting.ambient[0]), fg = _mm256_set1_ps(lighting.ambient[1]),
               fb = _mm256_set1_ps(lighting.ambient[2]);
        for (const Light& l : lighting.lights) {
            const __m256 dx = _mm256_sub_ps(x, _mm256_set1_ps(l.x)), dy = _mm256_sub_ps(y, _mm256_set1_ps(l.y));
            const __m256 fall = _mm256_sub_ps(
                one, _mm256_mul_ps(_mm256_add_ps(_mm256_mul_ps(dx, dx), _mm256_mul_ps(dy, dy)), _mm256_set1_ps(l.invRange2)));
            const __m256 w = _mm256_and_ps(_mm256_mul_ps(fall, fall), _mm256_cmp_ps(fall, zero, _CMP_GT_OQ));
            fr = _mm256_add_ps(fr, _mm256_mul_ps(_mm256_set1_ps(l.color[0]), w));
            fg = _mm256_add_ps(fg, _mm256_mul_ps(_mm256_set1_ps(l.color[1]), w));
            fb = _mm256_add_ps(fb, _mm256_mul_ps(_mm256_set1_ps(l.color[2]), w));
        }
        const auto at = reinterpret_cast<__m256i*>(px + i);
        const __m256i p = _mm256_loadu_si256(at);
        const __m256i alpha = _mm256_andnot_si256(_mm256_set1_epi32(0x00FFFFFF), p);
        _mm256_storeu_si256(at, _mm256_or_si256(_mm256_or_si256(ScaledChannel8<0>(p, fr), ScaledChannel8<8>(p, fg)),
                                                _mm256_or_si256(ScaledChannel8<16>(p, fb), alpha)));
    }
    return i;
}
#endif

// px[i] lit at its centre: LightAt then Scale, eight or four pixels at a time with
// the same operations in the same order, so the result does not depend on the path taken.
void LightSpan(const Lighting& lighting, int x0, float py, int n, Px* px) {
    int i = 0;
#if defined(__SSE2__) && defined(__x86_64__)
    if (n >= 8 && WideVectors().load(std::memory_order_relaxed)) i = LightGroups8(lighting, x0, py, n, px);
#endif
#if defined(__SSE2__)
    const __m128 half = _mm_set1_ps(0.5f), zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f), top = _mm_set1_ps(255.0f);
    const __m128 y = _mm_set1_ps(py);
    const __m128i byte = _mm_set1_epi32(0xFF);
    auto channel = [&](__m128i p, int shift, __m128 f) {
        const __m128 c = _mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(p, shift), byte));
        const __m128 v = _mm_min_ps(_mm_max_ps(_mm_add_ps(_mm_mul_ps(c, f), half), zero), top);
        return _mm_slli_epi32(_mm_cvttps_epi32(v), shift);
    };
    for (; i + 4 <= n; i += 4) {
        const __m128 x = PixelCentres4(x0 + i);
        __m128 fr = _mm_set1_ps(lighting.ambient[0]), fg = _mm_set1_ps(lighting.ambient[1]),
               fb = _mm_set1_ps(lighting.ambient[2]);
        for (const Light& l : lighting.lights) {
            const __m128 dx = _mm_sub_ps(x, _mm_set1_ps(l.x)), dy = _mm_sub_ps(y, _mm_set1_ps(l.y));
            const __m128 fall =
                _mm_sub_ps(one, _mm_mul_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)), _mm_set1_ps(l.invRange2)));
            const __m128 w = _mm_and_ps(_mm_mul_ps(fall, fall), _mm_cmpgt_ps(fall, zero));
            fr = _mm_add_ps(fr, _mm_mul_ps(_mm_set1_ps(l.color[0]), w));
            fg = _mm_add_ps(fg, _mm_mul_ps(_mm_set1_ps(l.color[1]), w));
            fb = _mm_add_ps(fb, _mm_mul_ps(_mm_set1_ps(l.color[2]), w));
        }
        const __m128i p = Load4(px + i);
        const __m128i alpha = _mm_andnot_si128(_mm_set1_epi32(0x00FFFFFF), p);
        Store4(px + i, _mm_or_si128(_mm_or_si128(channel(p, 0, fr), channel(p, 8, fg)),
                                    _mm_or_si128(channel(p, 16, fb), alpha)));
    }
#endif
    for (; i < n; ++i) px[i] = Scale(px[i], LightAt(lighting, static_cast<float>(x0 + i) + 0.5f, py));
}

#if defined(__SSE2__)
// From madd results [p0 rg, p0 b, p1 rg, p1 b] of two registers, the four whole dot products.
PULSEREEL_HOT __m128i PairSums(__m128i lo, __m128i hi) {
    const __m128 l = _mm_castsi128_ps(lo), h = _mm_castsi128_ps(hi);
    return _mm_add_epi32(_mm_castps_si128(_mm_shuffle_ps(l, h, _MM_SHUFFLE(2, 0, 2, 0))),
                         _mm_castps_si128(_mm_shuffle_ps(l, h, _MM_SHUFFLE(3, 1, 3, 1))));
}

// Two pixels' channels (16-bit lanes) moved toward their grey (each pixel's grey
// in its four lanes) by factor / 256, alpha kept: from + ((to - from) * f + 128) >> 8
// in 32 bits, as the scalar mix.
PULSEREEL_HOT __m128i TowardsGrey2(__m128i c16, __m128i grey16, __m128i factorAndRound) {
    const __m128i diff = _mm_sub_epi16(grey16, c16);
    const __m128i one = _mm_set1_epi16(1);
    const __m128i lo = _mm_srai_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(diff, one), factorAndRound), 8);
    const __m128i hi = _mm_srai_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(diff, one), factorAndRound), 8);
    const __m128i colourLanes = _mm_setr_epi16(-1, -1, -1, 0, -1, -1, -1, 0);
    return _mm_add_epi16(c16, _mm_and_si128(_mm_packs_epi32(lo, hi), colourLanes));
}
#endif

#if defined(__SSE2__) && defined(__x86_64__)
// PairSums and TowardsGrey2 in each half of a register: the same lanes, twice.
PULSEREEL_HOT_AVX2 __m256i PairSums8(__m256i lo, __m256i hi) {
    const __m256 l = _mm256_castsi256_ps(lo), h = _mm256_castsi256_ps(hi);
    return _mm256_add_epi32(_mm256_castps_si256(_mm256_shuffle_ps(l, h, _MM_SHUFFLE(2, 0, 2, 0))),
                            _mm256_castps_si256(_mm256_shuffle_ps(l, h, _MM_SHUFFLE(3, 1, 3, 1))));
}

PULSEREEL_HOT_AVX2 __m256i TowardsGrey4(__m256i c16, __m256i grey16, __m256i factorAndRound) {
    const __m256i diff = _mm256_sub_epi16(grey16, c16);
    const __m256i one = _mm256_set1_epi16(1);
    const __m256i lo = _mm256_srai_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(diff, one), factorAndRound), 8);
    const __m256i hi = _mm256_srai_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(diff, one), factorAndRound), 8);
    const __m256i colourLanes = _mm256_set1_epi64x(0x0000FFFFFFFFFFFFLL);
    return _mm256_add_epi16(c16, _mm256_and_si256(_mm256_packs_epi32(lo, hi), colourLanes));
}

// GreySpan's groups, eight pixels at a time with the same lanes; returns the pixels done.
PULSEREEL_AVX2 int GreyGroups8(Px* px, int n, int amount) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i weights = _mm256_set1_epi64x(0x0000001D0096004DLL);  // 77, 150, 29, 0
    const __m256i factorAndRound = _mm256_set1_epi32(amount | (128 << 16));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const auto at = reinterpret_cast<__m256i*>(px + i);
        const __m256i p = _mm256_loadu_si256(at);
        const __m256i lo = _mm256_unpacklo_epi8(p, zero), hi = _mm256_unpackhi_epi8(p, zero);
        const __m256i grey = _mm256_srai_epi32(
            _mm256_add_epi32(PairSums8(_mm256_madd_epi16(lo, weights), _mm256_madd_epi16(hi, weights)), _mm256_set1_epi32(128)), 8);
        const __m256i grey16 = _mm256_packs_epi32(grey, grey);
        const __m256i pairs = _mm256_unpacklo_epi16(grey16, grey16);
        _mm256_storeu_si256(at, _mm256_packus_epi16(TowardsGrey4(lo, _mm256_unpacklo_epi32(pairs, pairs), factorAndRound),
                                                    TowardsGrey4(hi, _mm256_unpackhi_epi32(pairs, pairs), factorAndRound)));
    }
    return i;
}
#endif

// ToneTowards(p, Grayscale, amount) for each pixel, eight or four at a time with its arithmetic.
void GreySpan(Px* px, int n, int amount) {
    int i = 0;
#if defined(__SSE2__) && defined(__x86_64__)
    if (n >= 8 && WideVectors().load(std::memory_order_relaxed)) i = GreyGroups8(px, n, amount);
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i weights = _mm_setr_epi16(77, 150, 29, 0, 77, 150, 29, 0);
    const __m128i factorAndRound = _mm_set1_epi32(amount | (128 << 16));
    for (; i + 4 <= n; i += 4) {
        const __m128i p = Load4(px + i);
        const __m128i lo = _mm_unpacklo_epi8(p, zero), hi = _mm_unpackhi_epi8(p, zero);
        const __m128i grey = _mm_srai_epi32(
            _mm_add_epi32(PairSums(_mm_madd_epi16(lo, weights), _mm_madd_epi16(hi, weights)), _mm_set1_epi32(128)), 8);
        const __m128i grey16 = _mm_packs_epi32(grey, grey);     // g0 g1 g2 g3 g0 g1 g2 g3
        const __m128i pairs = _mm_unpacklo_epi16(grey16, grey16);  // g0 g0 g1 g1 g2 g2 g3 g3
        Store4(px + i, _mm_packus_epi16(TowardsGrey2(lo, _mm_unpacklo_epi32(pairs, pairs), factorAndRound),
                                        TowardsGrey2(hi, _mm_unpackhi_epi32(pairs, pairs), factorAndRound)));
    }
#endif
    for (; i < n; ++i) px[i] = ToneTowards(px[i], ToneMode::Grayscale, amount);
}

// Grey then tone: what comes after the light.
void GreyAndTone(const Quad& q, int n, Px* px) {
    if (q.shade.grayAmount > 0) GreySpan(px, n, q.shade.grayAmount);
    if (q.shade.tone == ToneMode::Grayscale) GreySpan(px, n, q.shade.toneFactor);
    else if (q.shade.tone != ToneMode::None)
        for (int i = 0; i < n; ++i) px[i] = ToneTowards(px[i], q.shade.tone, q.shade.toneFactor);
}

// Empties the pixels the fill hides.
void FillSpan(const Quad& q, int x0, int y, int n, Px* px) {
    if (q.fill == FillMethod::None) return;
    const float py = static_cast<float>(y) + 0.5f;
    for (int i = 0; i < n; ++i) {
        if (px[i] == 0) continue;  // empty either way: spares the radial fill's angle
        const float fx = static_cast<float>(x0 + i) + 0.5f;
        if (!InsideFill(q, q.toUv.a * fx + q.toUv.b * py + q.toUv.c, q.toUv.d * fx + q.toUv.e * py + q.toUv.f))
            px[i] = 0;
    }
}

// What comes after the fill and before the lights, in order: tint, gradient, and
// for an unlit quad grey and tone. Every step is a function of each pixel's colour
// and position alone.
void ShadeFilled(const Quad& q, int x0, int y, int n, Px* px) {
    const float py = static_cast<float>(y) + 0.5f;
    auto centre = [x0](int i) { return static_cast<float>(x0 + i) + 0.5f; };
    // Tinting past n only touches the spare end of the span buffer (a multiple of 4 long).
    if (!q.shade.identity) TintSpan(px, (n + 3) & ~3, q.shade.k);
    const Gradient* g = q.gradient.get();
    if (g && !g->ramp.empty()) {
        // The ramp step is linear in the pixel position: 16.16 fixed point from the
        // row's pixel 0, so it does not depend on where the span starts.
        constexpr double kSteps = kGradientSteps - 1;
        const double ta = (static_cast<double>(g->gu) * q.toUv.a + static_cast<double>(g->gv) * q.toUv.d) * kSteps;
        const double tRow = (g->gu * (q.toUv.b * static_cast<double>(py) + q.toUv.c) +
                             g->gv * (q.toUv.e * static_cast<double>(py) + q.toUv.f) + g->g0) * kSteps;
        auto fixed = [](double v) { return static_cast<std::int64_t>(std::clamp(v, -1.0e12, 1.0e12) * 65536.0); };
        const std::int64_t stepPerPixel = fixed(ta);
        std::int64_t position = fixed(tRow + ta * 0.5 + 0.5) + stepPerPixel * x0;
        const bool white = !q.texels && q.shade.identity;  // the ramp's own colours, ready made
        for (int i = 0; i < n; ++i, position += stepPerPixel) {
            const int step = static_cast<int>(std::clamp<std::int64_t>(position >> 16, 0, kGradientSteps - 1));
            if (white) {
                if (px[i]) px[i] = g->rampWhite[step];
            } else {
                px[i] = MulFactors(px[i], g->ramp[step]);
            }
        }
    } else if (g) {
        for (int i = 0; i < n; ++i) {
            const float fx = centre(i);
            px[i] = Scale(px[i], DiagonalAt(*g, q.toUv.a * fx + q.toUv.b * py + q.toUv.c,
                                            q.toUv.d * fx + q.toUv.e * py + q.toUv.f));
        }
    }
    if (!q.shade.lit) GreyAndTone(q, n, px);
}

// Everything after sampling that does not depend on the lights.
void ShadeBeforeLight(const Quad& q, int x0, int y, int n, Px* px) {
    FillSpan(q, x0, y, n, px);
    ShadeFilled(q, x0, y, n, px);
}

// The rest for a lit quad: light, grey, tone.
void ShadeFromLight(const Quad& q, const Lighting& lighting, int x0, int y, int n, Px* px) {
    LightSpan(lighting, x0, static_cast<float>(y) + 0.5f, n, px);
    GreyAndTone(q, n, px);
}

bool NeedsShade(const Quad& q) {
    return !q.shade.identity || q.shade.lit || q.shade.grayAmount > 0 || q.shade.tone != ToneMode::None ||
           q.fill != FillMethod::None || q.gradient;
}

// Pixels x0 .. x0 + n - 1 of row y up to the light: texels or white, then the
// shading that does not depend on the lights. px has room for n rounded up to
// whole groups of four.
void SourceSpan(const Quad& q, int y, int x0, int n, Px* px) {
    if (!q.texels) {
        std::fill_n(px, n, 0xFFFFFFFFu);
    } else if (q.direct) {
        const int ty = std::clamp(y + q.dy, q.clampY0, q.clampY1);
        const std::uint8_t* row = q.texels->Row(ty);
        if (x0 + q.dx >= q.clampX0 && x0 + n - 1 + q.dx <= q.clampX1)
            std::memcpy(px, row + static_cast<std::ptrdiff_t>(x0 + q.dx) * 4, static_cast<std::size_t>(n) * 4);
        else
            for (int i = 0; i < n; ++i)
                px[i] = Load(row + static_cast<std::ptrdiff_t>(std::clamp(x0 + i + q.dx, q.clampX0, q.clampX1)) * 4);
    } else {
        SampleSpan(q, y, x0, n, px);
    }
    if (NeedsShade(q)) ShadeBeforeLight(q, x0, y, n, px);
}

// Blends pixels x0 .. x0 + n - 1 of row y; px has room for n rounded up to four.
// Short spans blend whole groups of four where the area has room: empty pixels
// change nothing in any blend mode, and the strip is this thread's.
void BlendPadded(const Quad& q, const IRect& area, int y, int x0, int n, Px* px, PixelBuffer& target) {
    const int padded = std::min((n + 3) & ~3, area.x1 - x0);
    for (int i = n; i < ((n + 3) & ~3); ++i) px[i] = 0;
    BlendSpan(q.shade.blend, px, target.Row(y) + static_cast<std::ptrdiff_t>(x0) * 4, padded);
}

}  // namespace

void BlendPixel(BlendMode mode, const std::uint8_t* src, std::uint8_t* dst) {
    const Px s = Load(src);
    BlendSpan(mode, &s, dst, 1);
}

void Fill(const IRect& area, PixelBuffer& target, std::array<std::uint8_t, 4> color) {
    Px v;
    std::memcpy(&v, color.data(), 4);
    for (int y = area.y0; y < area.y1; ++y) {
        std::uint8_t* row = target.Row(y) + static_cast<std::ptrdiff_t>(area.x0) * 4;
        std::fill_n(reinterpret_cast<Px*>(row), area.x1 - area.x0, v);  // rows are 4-byte aligned
    }
}

namespace {

// Pixels [lo, hi) of row y, in pieces of at most kMaxSpan: texels or white, then
// the shading, then the blend.
void DrawRow(const Quad& q, const Lighting& lighting, const IRect& area, int y, int lo, int hi, PixelBuffer& target) {
    Px px[kMaxSpan + 4];  // room to pad a span to whole groups of four
    for (int x0 = lo; x0 < hi; x0 += kMaxSpan) {
        const int n = std::min(kMaxSpan, hi - x0);
        SourceSpan(q, y, x0, n, px);
        if (q.shade.lit) ShadeFromLight(q, lighting, x0, y, n, px);
        BlendPadded(q, area, y, x0, n, px, target);
    }
}

#if defined(__SSE2__)
// The row's 16.16 positions from pixel lo, when they fit the sampler's lanes for
// n pixels rounded up to whole groups of four.
PULSEREEL_HOT bool LanePositions(const Quad& q, int y, int lo, int n, RowPositions& at) {
    at = PositionsAt(q, y, lo);
    const std::int64_t groupsEnd = (n + 3) & ~3;
    return GroupSampler::Fits(at.s) && GroupSampler::Fits(at.t) && GroupSampler::Fits(at.sStep) &&
           GroupSampler::Fits(at.tStep) && GroupSampler::Fits(at.s + at.sStep * groupsEnd) &&
           GroupSampler::Fits(at.t + at.tStep * groupsEnd);
}

// Pixels i .. n - 1 of a row starting at dst (pixel lo), four at a time: sampled,
// tinted and blended in registers.
PULSEREEL_HOT void SampledGroups(const Quad& q, const GroupSampler& sampler, const Tint4& tint, const IRect& area,
                                 const RowPositions& at, int lo, int n, int i, std::uint8_t* dst) {
    __m128i sv = Steps4(at.s + at.sStep * i, at.sStep), tv = Steps4(at.t + at.tStep * i, at.tStep);
    const __m128i sStep4 = _mm_set1_epi32(static_cast<std::int32_t>(4 * at.sStep));
    const __m128i tStep4 = _mm_set1_epi32(static_cast<std::int32_t>(4 * at.tStep));
    const BlendMode mode = q.shade.blend;
    auto shaded = [&]() PULSEREEL_HOT_LAMBDA {
        const __m128i p = sampler.Sample4(sv, tv);
        return q.shade.identity ? p : tint(p);
    };
    dst += static_cast<std::ptrdiff_t>(i) * 4;
    for (; i + 4 <= n; i += 4, dst += 16, sv = _mm_add_epi32(sv, sStep4), tv = _mm_add_epi32(tv, tStep4)) {
        Blend4(mode, shaded(), dst);
    }
    if (i == n) return;
    // The last group: pixels past the span are emptied, which changes nothing in
    // any blend mode; past the area's end they are not written at all.
    const __m128i keep = _mm_cmplt_epi32(_mm_setr_epi32(0, 1, 2, 3), _mm_set1_epi32(n - i));
    const __m128i p = _mm_and_si128(shaded(), keep);
    if (lo + i + 4 <= area.x1) {
        Blend4(mode, p, dst);
    } else {
        Px px[4];
        Store4(px, p);
        BlendSpan(q.shade.blend, px, dst, n - i);
    }
}

// The whole work of a sampled quad shaded by a tint alone (every particle), row
// by row; rows whose positions do not fit the lanes go the general way.
void DrawSampledQuad(const Quad& q, const IRect& area, PixelBuffer& target, const Lighting& lighting) {
    const RowSpanner spanner(q);
    const GroupSampler sampler(q);
    const Tint4 tint(q.shade.k);
    for (int y = area.y0; y < area.y1; ++y) {
        int lo = 0, hi = 0;
        RowPositions at;
        if (!spanner.Span(area, y, lo, hi)) continue;
        if (LanePositions(q, y, lo, hi - lo, at))
            SampledGroups(q, sampler, tint, area, at, lo, hi - lo, 0, target.Row(y) + static_cast<std::ptrdiff_t>(lo) * 4);
        else
            DrawRow(q, lighting, area, y, lo, hi, target);
    }
}
#endif

#if defined(__SSE2__) && defined(__x86_64__)
// Sampling with AVX2: eight pixels per step, two per register, with exactly the
// arithmetic of GroupSampler and Tint4.

class WideSampler {
public:
    PULSEREEL_AVX2 explicit WideSampler(const Quad& q)
        : base_(q.texels->rgba.data()),
          stride_(static_cast<std::ptrdiff_t>(q.texels->width) * 4),
          sMin_(_mm256_set1_epi32(q.clampX0 << 16)), sMax_(_mm256_set1_epi32(q.clampX1 << 16)),
          tMin_(_mm256_set1_epi32(q.clampY0 << 16)), tMax_(_mm256_set1_epi32(q.clampY1 << 16)),
          lastX_(_mm256_set1_epi32(q.clampX1)), lastY_(_mm256_set1_epi32(q.clampY1)),
          toIndex_(_mm256_set1_epi32(1 | (q.texels->width << 16))) {}

    PULSEREEL_HOT_AVX2 __m256i Sample8(__m256i s, __m256i t) const {
        const __m256i sc = _mm256_min_epi32(_mm256_max_epi32(s, sMin_), sMax_);
        const __m256i tc = _mm256_min_epi32(_mm256_max_epi32(t, tMin_), tMax_);
        const __m256i onLastX = _mm256_cmpeq_epi32(_mm256_srai_epi32(sc, 16), lastX_);
        const __m256i onLastY = _mm256_cmpeq_epi32(_mm256_srai_epi32(tc, 16), lastY_);
        const __m256i xi = _mm256_add_epi32(_mm256_srai_epi32(sc, 16), onLastX);
        const __m256i yi = _mm256_add_epi32(_mm256_srai_epi32(tc, 16), onLastY);
        const __m256i frac = _mm256_set1_epi32(255), whole = _mm256_set1_epi32(256);
        const __m256i fx = Twice(_mm256_add_epi32(_mm256_and_si256(_mm256_srli_epi32(sc, 8), frac), _mm256_and_si256(onLastX, whole)));
        const __m256i fy = Twice(_mm256_add_epi32(_mm256_and_si256(_mm256_srli_epi32(tc, 8), frac), _mm256_and_si256(onLastY, whole)));
        const __m256i whole2 = _mm256_set1_epi32(256 | (256 << 16));
        const __m256i fx1 = _mm256_sub_epi16(whole2, fx), fy1 = _mm256_sub_epi16(whole2, fy);
        const __m256i index = _mm256_madd_epi16(_mm256_or_si256(xi, _mm256_slli_epi32(yi, 16)), toIndex_);
        // Register halves hold pixels k and k + 4; packing restores the order.
        const __m256i v0 = Two<0>(index, fx, fx1, fy, fy1), v1 = Two<1>(index, fx, fx1, fy, fy1);
        const __m256i v2 = Two<2>(index, fx, fx1, fy, fy1), v3 = Two<3>(index, fx, fx1, fy, fy1);
        return _mm256_packus_epi16(_mm256_unpacklo_epi64(v0, v1), _mm256_unpacklo_epi64(v2, v3));
    }

private:
    static PULSEREEL_HOT_AVX2 __m256i Twice(__m256i w) { return _mm256_or_si256(w, _mm256_slli_epi32(w, 16)); }

    PULSEREEL_HOT_AVX2 __m128i Pairs(std::int32_t index) const {
        const std::uint8_t* p = base_ + static_cast<std::ptrdiff_t>(index) * 4;
        return _mm_unpacklo_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)),
                                  _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + stride_)));
    }

    // Samples of pixels k and k + 4, each in 16-bit lanes 0..3 of its half.
    template <int k>
    PULSEREEL_HOT_AVX2 __m256i Two(__m256i index, __m256i fx, __m256i fx1, __m256i fy, __m256i fy1) const {
        constexpr int kLane = k * 0x55;
        const __m256i lanes = _mm256_shuffle_epi32(index, kLane);
        const __m256i pairs = _mm256_inserti128_si256(_mm256_castsi128_si256(Pairs(_mm256_cvtsi256_si32(lanes))),
                                                      Pairs(_mm_cvtsi128_si32(_mm256_extracti128_si256(lanes, 1))), 1);
        const __m256i zero = _mm256_setzero_si256(), round = _mm256_set1_epi16(128);
        const __m256i left = _mm256_unpacklo_epi8(pairs, zero), right = _mm256_unpackhi_epi8(pairs, zero);
        const __m256i wx = _mm256_shuffle_epi32(fx, kLane), wx1 = _mm256_shuffle_epi32(fx1, kLane);
        const __m256i wy = _mm256_shuffle_epi32(fy, kLane), wy1 = _mm256_shuffle_epi32(fy1, kLane);
        const __m256i h = _mm256_srli_epi16(
            _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(left, wx1), _mm256_mullo_epi16(right, wx)), round), 8);
        const __m256i bottom = _mm256_unpackhi_epi64(h, h);
        return _mm256_srli_epi16(
            _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(h, wy1), _mm256_mullo_epi16(bottom, wy)), round), 8);
    }

    const std::uint8_t* base_;
    std::ptrdiff_t stride_;
    __m256i sMin_, sMax_, tMin_, tMax_, lastX_, lastY_, toIndex_;
};


// SampleSpan's groups for positions that fit the lanes: eight at a time, then four.
PULSEREEL_AVX2 void SampleGroupsWide(const Quad& q, const RowPositions& at, int n, Px* px) {
    const WideSampler wide(q);
    __m256i sv = _mm256_setr_m128i(Steps4(at.s, at.sStep), Steps4(at.s + 4 * at.sStep, at.sStep));
    __m256i tv = _mm256_setr_m128i(Steps4(at.t, at.tStep), Steps4(at.t + 4 * at.tStep, at.tStep));
    const __m256i sStep8 = _mm256_set1_epi32(static_cast<std::int32_t>(8 * at.sStep));
    const __m256i tStep8 = _mm256_set1_epi32(static_cast<std::int32_t>(8 * at.tStep));
    int i = 0;
    for (; i + 8 <= n; i += 8, sv = _mm256_add_epi32(sv, sStep8), tv = _mm256_add_epi32(tv, tStep8))
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(px + i), wide.Sample8(sv, tv));
    if (i == n) return;
    const GroupSampler sampler(q);
    for (; i < n; i += 4) Store4(px + i, sampler.Sample4(Steps4(at.s + at.sStep * i, at.sStep), Steps4(at.t + at.tStep * i, at.tStep)));
}

PULSEREEL_AVX2 void DrawSampledQuadWide(const Quad& q, const IRect& area, PixelBuffer& target, const Lighting& lighting) {
    const RowSpanner spanner(q);
    const GroupSampler sampler(q);
    const Tint4 tint(q.shade.k);
    const WideSampler wide(q);
    const WideTint wideTint(q.shade.k);
    const BlendMode mode = q.shade.blend;
    for (int y = area.y0; y < area.y1; ++y) {
        int lo = 0, hi = 0;
        RowPositions at;
        if (!spanner.Span(area, y, lo, hi)) continue;
        const int n = hi - lo;
        if (!LanePositions(q, y, lo, n, at)) {
            DrawRow(q, lighting, area, y, lo, hi, target);
            continue;
        }
        std::uint8_t* dst = target.Row(y) + static_cast<std::ptrdiff_t>(lo) * 4;
        __m256i sv = _mm256_setr_m128i(Steps4(at.s, at.sStep), Steps4(at.s + 4 * at.sStep, at.sStep));
        __m256i tv = _mm256_setr_m128i(Steps4(at.t, at.tStep), Steps4(at.t + 4 * at.tStep, at.tStep));
        const __m256i sStep8 = _mm256_set1_epi32(static_cast<std::int32_t>(8 * at.sStep));
        const __m256i tStep8 = _mm256_set1_epi32(static_cast<std::int32_t>(8 * at.tStep));
        int i = 0;
        for (; i + 8 <= n; i += 8, sv = _mm256_add_epi32(sv, sStep8), tv = _mm256_add_epi32(tv, tStep8)) {
            __m256i p = wide.Sample8(sv, tv);
            if (!q.shade.identity) p = wideTint(p);
            Blend8(mode, p, dst + static_cast<std::ptrdiff_t>(i) * 4);
        }
        SampledGroups(q, sampler, tint, area, at, lo, n, i, dst);
    }
}

#endif

#if defined(__SSE2__)
// Row by row: samples, tint, blend; rows whose positions do not fit go the general way.
void DrawMagnifiedQuad(const Quad& q, const IRect& area, PixelBuffer& target, const Lighting& lighting) {
    const RowSpanner spanner(q);
    Px px[kMaxSpan + 4];
    for (int y = area.y0; y < area.y1; ++y) {
        int lo = 0, hi = 0;
        if (!spanner.Span(area, y, lo, hi)) continue;
        for (int x0 = lo; x0 < hi; x0 += kMaxSpan) {
            const int n = std::min(kMaxSpan, hi - x0);
            if (!MagnifiedSpan(q, y, x0, n, px)) {
                DrawRow(q, lighting, area, y, x0, x0 + n, target);
                continue;
            }
            if (!q.shade.identity) TintSpan(px, (n + 3) & ~3, q.shade.k);
            const int padded = std::min((n + 3) & ~3, area.x1 - x0);
            for (int i = n; i < padded; ++i) px[i] = 0;
            BlendSpan(q.shade.blend, px, target.Row(y) + static_cast<std::ptrdiff_t>(x0) * 4, padded);
        }
    }
}
#endif

}  // namespace

void UseMagnifiedSprites(bool on) {
#if defined(__SSE2__)
    MagnifiedPath() = on;
#else
    (void)on;
#endif
}

void UseWideVectors(bool on) {
#if defined(__SSE2__) && defined(__x86_64__)
    WideVectors() = on && __builtin_cpu_supports("avx2");
#else
    (void)on;
#endif
}

bool CoversOpaquely(const Quad& q, const IRect& area) {
    if (!q.texels || !q.opaqueTexels || q.shade.blend != BlendMode::Alpha || q.shade.k[3] != kFixedOne ||
        q.fill != FillMethod::None || q.gradient)
        return false;
    if (area.Empty() || area.x0 < q.bounds.x0 || area.y0 < q.bounds.y0 || area.x1 > q.bounds.x1 || area.y1 > q.bounds.y1)
        return false;
    // The quad is a parallelogram: the area lies inside when its corner pixel centres do.
    constexpr float kInside = 1e-4f;
    for (const float x : {static_cast<float>(area.x0) + 0.5f, static_cast<float>(area.x1) - 0.5f})
        for (const float y : {static_cast<float>(area.y0) + 0.5f, static_cast<float>(area.y1) - 0.5f}) {
            const float u = q.toUv.a * x + q.toUv.b * y + q.toUv.c, v = q.toUv.d * x + q.toUv.e * y + q.toUv.f;
            if (!(u > kInside && u < 1.0f - kInside && v > kInside && v < 1.0f - kInside)) return false;
        }
    return true;
}

namespace {
std::atomic<bool>& CoveredColumnsUsed() {
    static std::atomic<bool> on{true};
    return on;
}
}  // namespace

void UseCoveredColumns(bool on) { CoveredColumnsUsed() = on; }

IRect CoveredColumns(const Quad& q, const IRect& strip) {
    constexpr int kFewestColumns = 16;  // fewer save little
    if (!CoveredColumnsUsed().load(std::memory_order_relaxed)) return {};
    if (q.bounds.y0 > strip.y0 || q.bounds.y1 < strip.y1 || q.bounds.x1 - q.bounds.x0 < kFewestColumns + 2) return {};
    IRect columns{std::max(q.bounds.x0, strip.x0), strip.y0, std::min(q.bounds.x1, strip.x1), strip.y1};
    // The edge columns of a quad that does not end on a pixel edge are partly outside it.
    for (int inset = 0; inset < 2 && !columns.Empty(); ++inset, ++columns.x0, --columns.x1)
        if (columns.x1 - columns.x0 >= kFewestColumns && CoversOpaquely(q, columns)) return columns;
    return {};
}

std::array<IRect, 2> OutsideColumns(const IRect& area, const IRect& hidden) {
    if (hidden.Empty()) return {area, IRect{}};
    return {IRect{area.x0, area.y0, std::min(area.x1, hidden.x0), area.y1},
            IRect{std::max(area.x0, hidden.x1), area.y0, area.x1, area.y1}};
}

void DrawQuad(const Quad& q, const IRect& strip, PixelBuffer& target, const Lighting& lighting) {
    const IRect area = q.bounds.Intersect(strip);
    if (area.Empty()) return;
#if defined(__SSE2__)
    const bool tintOnly = !q.shade.lit && q.shade.grayAmount == 0 && q.shade.tone == ToneMode::None &&
                          q.fill == FillMethod::None && !q.gradient;
    if (q.texels && !q.direct && tintOnly && GroupSampler::Suits(q)) {
        if (DrawsMagnified(q)) return DrawMagnifiedQuad(q, area, target, lighting);
#if defined(__x86_64__)
        if (WideVectors().load(std::memory_order_relaxed)) return DrawSampledQuadWide(q, area, target, lighting);
#endif
        return DrawSampledQuad(q, area, target, lighting);
    }
#endif
    const RowSpanner spanner(q);
    for (int y = area.y0; y < area.y1; ++y) {
        int lo = 0, hi = 0;
        if (spanner.Span(area, y, lo, hi)) DrawRow(q, lighting, area, y, lo, hi, target);
    }
}

void PiecesOf(const Quad& q, const IRect& strip, std::vector<RowPiece>& pieces) {
    pieces.clear();
    const IRect area = q.bounds.Intersect(strip);
    if (area.Empty()) return;
    const RowSpanner spanner(q);
    for (int y = area.y0; y < area.y1; ++y) {
        int lo = 0, hi = 0;
        if (!spanner.Span(area, y, lo, hi)) continue;
        for (int x0 = lo; x0 < hi; x0 += kMaxSpan) pieces.push_back({y, x0, std::min(kMaxSpan, hi - x0)});
    }
}

void SamplePiece(const Quad& q, const RowPiece& piece, std::uint32_t* px) {
    SampleSpan(q, piece.y, piece.x0, piece.n, px);
    FillSpan(q, piece.x0, piece.y, piece.n, px);
    for (int i = piece.n; i < PaddedLength(piece.n); ++i) px[i] = 0;
}

bool ShadesSamples(const Quad& q) {
    return !q.shade.identity || q.gradient || (!q.shade.lit && (q.shade.grayAmount > 0 || q.shade.tone != ToneMode::None));
}

void ShadeSamples(const Quad& q, const RowPiece& piece, std::uint32_t* px) {
    ShadeFilled(q, piece.x0, piece.y, piece.n, px);
    for (int i = piece.n; i < PaddedLength(piece.n); ++i) px[i] = 0;
}

void BlendPiece(const Quad& q, const RowPiece& piece, const IRect& strip, const Lighting& lighting,
                const std::uint32_t* shaded, PixelBuffer& target) {
    const IRect area = q.bounds.Intersect(strip);
    if (!q.shade.lit) {
        const int padded = std::min(PaddedLength(piece.n), area.x1 - piece.x0);
        BlendSpan(q.shade.blend, shaded, target.Row(piece.y) + static_cast<std::ptrdiff_t>(piece.x0) * 4, padded);
        return;
    }
    Px px[kMaxSpan + 4];
    std::memcpy(px, shaded, static_cast<std::size_t>(piece.n) * 4);
    ShadeFromLight(q, lighting, piece.x0, piece.y, piece.n, px);
    BlendPadded(q, area, piece.y, piece.x0, piece.n, px, target);
}

namespace {

float SegmentDistance(const std::array<float, 4>& s, float x, float y) {
    const float vx = s[2] - s[0], vy = s[3] - s[1];
    const float wx = x - s[0], wy = y - s[1];
    const float len2 = vx * vx + vy * vy;
    float t = len2 > 0.0f ? (wx * vx + wy * vy) / len2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const float dx = wx - t * vx, dy = wy - t * vy;
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

void DrawLine(const Line& l, const IRect& strip, PixelBuffer& target) {
    const IRect area = l.bounds.Intersect(strip);
    if (area.Empty()) return;
    // Only the segments that can reach this area are tested per pixel.
    std::vector<const std::array<float, 4>*> near;
    const float reach = l.halfWidth + 1.0f;
    for (const auto& s : l.segments) {
        if (std::min(s[0], s[2]) - reach > static_cast<float>(area.x1) || std::max(s[0], s[2]) + reach < static_cast<float>(area.x0) ||
            std::min(s[1], s[3]) - reach > static_cast<float>(area.y1) || std::max(s[1], s[3]) + reach < static_cast<float>(area.y0))
            continue;
        near.push_back(&s);
    }
    if (near.empty()) return;
    const float thin = std::min(1.0f, l.halfWidth * 2.0f);  // lines under a pixel wide draw fainter
    Px px[kMaxSpan];
    for (int y = area.y0; y < area.y1; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        for (int x0 = area.x0; x0 < area.x1; x0 += kMaxSpan) {
            const int n = std::min(kMaxSpan, area.x1 - x0);
            for (int i = 0; i < n; ++i) {
                const float fx = static_cast<float>(x0 + i) + 0.5f;
                float d = 1e30f;
                for (const auto* s : near) d = std::min(d, SegmentDistance(*s, fx, py));
                const float cover = std::clamp(l.halfWidth + 0.5f - d, 0.0f, 1.0f) * thin;
                const int c = static_cast<int>(cover * 256.0f + 0.5f);
                auto part = [c](std::int32_t k) { return (k * c + 128) >> 8; };
                px[i] = c == 0 ? 0
                               : MulFactors(0xFFFFFFFFu, {part(l.shade.k[0]), part(l.shade.k[1]), part(l.shade.k[2]),
                                                          part(l.shade.k[3])});
            }
            BlendSpan(l.shade.blend, px, target.Row(y) + static_cast<std::ptrdiff_t>(x0) * 4, n);
        }
    }
}

namespace {

#if defined(__SSE2__) && defined(__x86_64__)
PULSEREEL_HOT_AVX2 __m256i GlowChannel8(__m256 c, __m256 w) {
    return _mm256_cvttps_epi32(_mm256_min_ps(_mm256_add_ps(_mm256_mul_ps(c, w), _mm256_set1_ps(0.5f)), _mm256_set1_ps(255.0f)));
}

// GlowSpan's groups, eight pixels at a time with the same operations per lane; returns the pixels done.
PULSEREEL_AVX2 int GlowGroups8(const Glow& g, float inv, float dy2, int x0, int n, Px* px) {
    const __m256 one = _mm256_set1_ps(1.0f), zero = _mm256_setzero_ps();
    const __m256 cx = _mm256_set1_ps(g.cx), invV = _mm256_set1_ps(inv), dy2V = _mm256_set1_ps(dy2);
    const __m256 r = _mm256_set1_ps(g.color[0]), gr = _mm256_set1_ps(g.color[1]), b = _mm256_set1_ps(g.color[2]);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256 dx = _mm256_sub_ps(PixelCentres8(x0 + i), cx);
        const __m256 fall = _mm256_sub_ps(one, _mm256_mul_ps(_mm256_add_ps(_mm256_mul_ps(dx, dx), dy2V), invV));
        const __m256 w = _mm256_mul_ps(fall, fall);
        const __m256i packed = _mm256_or_si256(_mm256_or_si256(GlowChannel8(r, w), _mm256_slli_epi32(GlowChannel8(gr, w), 8)),
                                               _mm256_slli_epi32(GlowChannel8(b, w), 16));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(px + i),
                            _mm256_and_si256(packed, _mm256_castps_si256(_mm256_cmp_ps(fall, zero, _CMP_GT_OQ))));
    }
    return i;
}
#endif

// Pixels x0 .. x0 + n - 1 of a glow's row, whose squared distance in y is dy2.
void GlowSpan(const Glow& g, float inv, float dy2, int x0, int n, Px* px) {
    int i = 0;
#if defined(__SSE2__) && defined(__x86_64__)
    if (n >= 8 && WideVectors().load(std::memory_order_relaxed)) i = GlowGroups8(g, inv, dy2, x0, n, px);
#endif
#if defined(__SSE2__)
    // Four at a time with the scalar loop's operations in its order.
    const __m128 half = _mm_set1_ps(0.5f), one = _mm_set1_ps(1.0f), zero = _mm_setzero_ps(), top = _mm_set1_ps(255.0f);
    const __m128 cx = _mm_set1_ps(g.cx), invV = _mm_set1_ps(inv), dy2V = _mm_set1_ps(dy2);
    const __m128 r = _mm_set1_ps(g.color[0]), gr = _mm_set1_ps(g.color[1]), b = _mm_set1_ps(g.color[2]);
    auto channel = [&](__m128 c, __m128 w) { return _mm_cvttps_epi32(_mm_min_ps(_mm_add_ps(_mm_mul_ps(c, w), half), top)); };
    for (; i + 4 <= n; i += 4) {
        const __m128 dx = _mm_sub_ps(PixelCentres4(x0 + i), cx);
        const __m128 fall = _mm_sub_ps(one, _mm_mul_ps(_mm_add_ps(_mm_mul_ps(dx, dx), dy2V), invV));
        const __m128 w = _mm_mul_ps(fall, fall);
        const __m128i packed = _mm_or_si128(_mm_or_si128(channel(r, w), _mm_slli_epi32(channel(gr, w), 8)),
                                            _mm_slli_epi32(channel(b, w), 16));
        Store4(px + i, _mm_and_si128(packed, _mm_castps_si128(_mm_cmpgt_ps(fall, zero))));
    }
#endif
    for (; i < n; ++i) {
        const float dx = static_cast<float>(x0 + i) + 0.5f - g.cx;
        const float fall = 1.0f - (dx * dx + dy2) * inv;
        if (fall <= 0.0f) {
            px[i] = 0;
            continue;
        }
        const float w = fall * fall;
        px[i] = Pack(static_cast<int>(g.color[0] * w + 0.5f), static_cast<int>(g.color[1] * w + 0.5f),
                     static_cast<int>(g.color[2] * w + 0.5f), 0);
    }
}

// Glows so wide that their brightness barely bends over two pixels (a theme's
// screen-sized lights): the brightness is worked out once per 2x2 pixels, on a
// grid fixed to the picture, and spread bilinearly in 16-bit integers straight
// into the blend. Spreading misses by about half the bend over two pixels times
// the colour, at most 4 c / r^2 steps of 255 at the rim where the bend is
// steepest, so only glows where that stays under a quarter step take it.
constexpr float kHalfGlowMaxMiss = 0.25f;
constexpr int kHalfGlowOne = 8192;  // brightness 1 on the half grid; three samples and one more still fit 16 bits

std::atomic<bool>& HalfGlowPath() {
    static std::atomic<bool> on{true};
    return on;
}

bool DrawsAtHalfResolution(const Glow& g) {
    const float brightest = std::max({g.color[0], g.color[1], g.color[2]});
    return g.radius2 * kHalfGlowMaxMiss >= 4.0f * brightest && HalfGlowPath().load(std::memory_order_relaxed);
}

// Half-grid samples sit at the corners shared by four pixels: sample (i, j) at
// (2i + 1, 2j + 1). Fills count samples from i0, count a multiple of four.
void HalfGlowRow(const Glow& g, float inv, int j, int i0, int count, std::uint16_t* out) {
    const float dy = static_cast<float>(2 * j + 1) - g.cy;
    const float dy2 = dy * dy;
#if defined(__SSE2__)
    const __m128 cx = _mm_set1_ps(g.cx), invV = _mm_set1_ps(inv), dy2V = _mm_set1_ps(dy2), one = _mm_set1_ps(1.0f);
    const __m128 scale = _mm_set1_ps(static_cast<float>(kHalfGlowOne)), half = _mm_set1_ps(0.5f);
    for (int k = 0; k < count; k += 4) {
        const int x = 2 * (i0 + k) + 1;
        const __m128 dx = _mm_sub_ps(_mm_cvtepi32_ps(_mm_setr_epi32(x, x + 2, x + 4, x + 6)), cx);
        const __m128 fall = _mm_max_ps(_mm_setzero_ps(), _mm_sub_ps(one, _mm_mul_ps(_mm_add_ps(_mm_mul_ps(dx, dx), dy2V), invV)));
        const __m128i w = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(_mm_mul_ps(fall, fall), scale), half));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + k), _mm_packs_epi32(w, w));  // w <= 8192
    }
#else
    for (int k = 0; k < count; ++k) {
        const float dx = static_cast<float>(2 * (i0 + k) + 1) - g.cx;
        const float fall = std::max(0.0f, 1.0f - (dx * dx + dy2) * inv);
        out[k] = static_cast<std::uint16_t>(fall * fall * static_cast<float>(kHalfGlowOne) + 0.5f);
    }
#endif
}

// A quarter of the way from a to b, rounded: (3a + b + 2) / 4 for count values, a multiple of eight.
void QuarterTowards(const std::uint16_t* a, const std::uint16_t* b, int count, std::uint16_t* out) {
#if defined(__SSE2__)
    for (int k = 0; k < count; k += 8) {
        const __m128i av = Load4(a + k);
        const __m128i sum = _mm_add_epi16(_mm_add_epi16(_mm_add_epi16(av, av), av), _mm_add_epi16(Load4(b + k), _mm_set1_epi16(2)));
        Store4(out + k, _mm_srli_epi16(sum, 2));
    }
#else
    for (int k = 0; k < count; ++k) out[k] = static_cast<std::uint16_t>((3 * a[k] + b[k] + 2) >> 2);
#endif
}

// Spreads samples m[0 .. count) over 2 count pixels: pixel 2k lies a quarter of
// the way from m[k] to m[k - 1], pixel 2k + 1 from m[k] to m[k + 1]; m[-1] and
// m[count] must be readable, count a multiple of eight.
void SpreadAcross(const std::uint16_t* m, int count, std::uint16_t* out) {
#if defined(__SSE2__)
    for (int k = 0; k < count; k += 8) {
        const __m128i mv = Load4(m + k), three = _mm_add_epi16(_mm_add_epi16(mv, mv), _mm_add_epi16(mv, _mm_set1_epi16(2)));
        const __m128i even = _mm_srli_epi16(_mm_add_epi16(three, Load4(m + k - 1)), 2);
        const __m128i odd = _mm_srli_epi16(_mm_add_epi16(three, Load4(m + k + 1)), 2);
        Store4(out + 2 * k, _mm_unpacklo_epi16(even, odd));
        Store4(out + 2 * k + 8, _mm_unpackhi_epi16(even, odd));
    }
#else
    for (int k = 0; k < count; ++k) {
        out[2 * k] = static_cast<std::uint16_t>((3 * m[k] + m[k - 1] + 2) >> 2);
        out[2 * k + 1] = static_cast<std::uint16_t>((3 * m[k] + m[k + 1] + 2) >> 2);
    }
#endif
}

// The glow's colour, 16 per step of 255, for two pixels' 16-bit lanes (alpha 0, so the picture's alpha stays).
std::array<std::uint16_t, 8> HalfGlowColour(const Glow& g) {
    std::array<std::uint16_t, 8> c{};
    for (int ch = 0; ch < 3; ++ch)
        c[ch] = c[ch + 4] = static_cast<std::uint16_t>(std::min(g.color[ch], 4095.0f) * 16.0f + 0.5f);
    return c;
}

// round(colour x brightness) from mulhi's floor of twice it, capped at 255 as the exact glow is.
PULSEREEL_HOT int HalfGlowChannel(int colour16, int w) { return std::min(255, (((colour16 * w) >> 16) + 1) >> 1); }

#if defined(__SSE2__)
PULSEREEL_HOT __m128i HalfGlowLanes(__m128i colour, __m128i w) {
    const __m128i twice = _mm_mulhi_epu16(colour, w);
    return _mm_min_epi16(_mm_srli_epi16(_mm_add_epi16(twice, _mm_set1_epi16(1)), 1), _mm_set1_epi16(255));
}
#endif

#if defined(__SSE2__) && defined(__x86_64__)
PULSEREEL_HOT_AVX2 __m256i HalfGlowLanes8(__m256i colour, __m256i w) {
    const __m256i twice = _mm256_mulhi_epu16(colour, w);
    return _mm256_min_epi16(_mm256_srli_epi16(_mm256_add_epi16(twice, _mm256_set1_epi16(1)), 1), _mm256_set1_epi16(255));
}

// BlendHalfGlow's groups of eight; returns the pixels done.
PULSEREEL_AVX2 int BlendHalfGlowGroups8(const std::array<std::uint16_t, 8>& colour, const std::uint16_t* w,
                                        std::uint8_t* dst, int n) {
    const __m256i c = _mm256_broadcastsi128_si256(Load4(colour.data())), zero = _mm256_setzero_si256();
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        // Each pixel's brightness over its four lanes, in the order unpacking a row of eight gives them.
        const __m128i wv = Load4(w + i);
        const __m256i pairs = _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_unpacklo_epi16(wv, wv)),
                                                      _mm_unpackhi_epi16(wv, wv), 1);
        const auto d = reinterpret_cast<__m256i*>(dst + i * 4);
        const __m256i dv = _mm256_loadu_si256(d);
        const __m256i lo = SoftLanes8(HalfGlowLanes8(c, _mm256_unpacklo_epi32(pairs, pairs)), _mm256_unpacklo_epi8(dv, zero));
        const __m256i hi = SoftLanes8(HalfGlowLanes8(c, _mm256_unpackhi_epi32(pairs, pairs)), _mm256_unpackhi_epi8(dv, zero));
        _mm256_storeu_si256(d, _mm256_packus_epi16(lo, hi));
    }
    return i;
}
#endif

// Soft-adds the colour times brightness w[0 .. n) onto n pixels, with the same
// bytes whatever the vector width.
void BlendHalfGlow(const std::array<std::uint16_t, 8>& colour, const std::uint16_t* w, std::uint8_t* dst, int n) {
    int i = 0;
#if defined(__SSE2__) && defined(__x86_64__)
    if (n >= 8 && WideVectors().load(std::memory_order_relaxed)) i = BlendHalfGlowGroups8(colour, w, dst, n);
#endif
#if defined(__SSE2__)
    const __m128i c = Load4(colour.data()), zero = _mm_setzero_si128();
    for (; i + 4 <= n; i += 4) {
        const __m128i pairs = _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(w + i)),
                                                 _mm_loadl_epi64(reinterpret_cast<const __m128i*>(w + i)));
        const __m128i d = Load4(dst + i * 4);
        const __m128i lo = SoftLanes(HalfGlowLanes(c, _mm_unpacklo_epi32(pairs, pairs)), _mm_unpacklo_epi8(d, zero));
        const __m128i hi = SoftLanes(HalfGlowLanes(c, _mm_unpackhi_epi32(pairs, pairs)), _mm_unpackhi_epi8(d, zero));
        Store4(dst + i * 4, _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i) {
        const Px s = Pack(HalfGlowChannel(colour[0], w[i]), HalfGlowChannel(colour[1], w[i]),
                          HalfGlowChannel(colour[2], w[i]), 0);
        Store(dst + i * 4, BlendSoftAdditive(s, Load(dst + i * 4)));
    }
}

void DrawGlowAtHalfResolution(const Glow& g, const IRect& area, PixelBuffer& target) {
    const float inv = 1.0f / g.radius2;
    // Samples from i0, one left of the area's first pixel, to past its last with
    // room for whole groups of eight spread from anywhere inside.
    const int i0 = (area.x0 >> 1) - 1;
    const int count = (((area.x1 + 1) >> 1) + 1 - i0 + 8 + 7) & ~7;
    std::vector<std::uint16_t> samples(3 * static_cast<std::size_t>(count));
    std::uint16_t* const held[2] = {samples.data(), samples.data() + count};
    std::uint16_t* const mixed = samples.data() + 2 * count;
    int heldRow[2] = {INT32_MIN, INT32_MIN};
    const auto halfRow = [&](int j) {
        if (heldRow[j & 1] != j) HalfGlowRow(g, inv, j, i0, count, held[j & 1]), heldRow[j & 1] = j;
        return held[j & 1];
    };
    const std::array<std::uint16_t, 8> colour = HalfGlowColour(g);
    std::uint16_t w[kMaxSpan + 16];
    for (int y = area.y0; y < area.y1; ++y) {
        // Spreading reaches samples a pixel and a half up or down, whose chord may be wider.
        const float dy = std::max(0.0f, std::fabs(static_cast<float>(y) + 0.5f - g.cy) - 1.5f);
        const float dy2 = dy * dy;
        if (dy2 >= g.radius2) continue;
        const double chord = std::sqrt(static_cast<double>(g.radius2) - dy2) + 2.0;
        const auto edge = [](double x) { return static_cast<int>(std::clamp(x, -1.0e9, 1.0e9)); };
        const int lo = std::max(area.x0, edge(std::floor(g.cx - chord)));
        const int hi = std::min(area.x1, edge(std::ceil(g.cx + chord)));
        if (lo >= hi) continue;
        // Row y's centre lies a quarter of the way from the nearer half row to the farther.
        const int top = (y - 1) >> 1;
        const int nearer = (y & 1) ? top : top + 1, farther = (y & 1) ? top + 1 : top;
        const std::uint16_t* nearRow = halfRow(nearer);
        QuarterTowards(nearRow, halfRow(farther), count, mixed);
        for (int x0 = lo & ~1; x0 < hi; x0 += kMaxSpan) {  // pieces start at even pixels
            const int end = std::min(x0 + kMaxSpan, hi), first = std::max(x0, lo);
            SpreadAcross(mixed + (x0 >> 1) - i0, (((end - x0 + 1) >> 1) + 7) & ~7, w);
            BlendHalfGlow(colour, w + (first - x0), target.Row(y) + static_cast<std::ptrdiff_t>(first) * 4, end - first);
        }
    }
}

}  // namespace

void UseHalfResolutionGlows(bool on) { HalfGlowPath() = on; }

void DrawGlow(const Glow& g, const IRect& strip, PixelBuffer& target) {
    const IRect area = g.bounds.Intersect(strip);
    if (area.Empty()) return;
    if (DrawsAtHalfResolution(g)) return DrawGlowAtHalfResolution(g, area, target);
    Px px[kMaxSpan];
    const float inv = 1.0f / g.radius2;
    for (int y = area.y0; y < area.y1; ++y) {
        const float dy = static_cast<float>(y) + 0.5f - g.cy;
        const float dy2 = dy * dy;
        if (dy2 >= g.radius2) continue;
        // Only the row's chord of the circle can light up; two pixels of slack on each side.
        const double chord = std::sqrt(static_cast<double>(g.radius2) - dy2) + 2.0;
        const auto edge = [](double x) { return static_cast<int>(std::clamp(x, -1.0e9, 1.0e9)); };
        const int lo = std::max(area.x0, edge(std::floor(g.cx - chord)));
        const int hi = std::min(area.x1, edge(std::ceil(g.cx + chord)));
        for (int x0 = lo; x0 < hi; x0 += kMaxSpan) {
            const int n = std::min(kMaxSpan, hi - x0);
            GlowSpan(g, inv, dy2, x0, n, px);
            // A glow brightens with a shoulder, as the additive particles do.
            BlendSpan(BlendMode::SoftAdditive, px, target.Row(y) + static_cast<std::ptrdiff_t>(x0) * 4, n);
        }
    }
}

}  // namespace pulsereel::raster
