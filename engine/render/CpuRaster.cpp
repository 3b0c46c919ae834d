#include "engine/render/CpuRaster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pulsereel::raster {

namespace {

constexpr int kMaxSpan = 256;  // longest run shaded at once (a multiple of 4); longer rows go in pieces
constexpr int kShortSpan = 24;  // spans up to this long sample without the edge test (small particles)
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
__m128i Load4(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
void Store4(void* p, __m128i v) { _mm_storeu_si128(static_cast<__m128i*>(p), v); }

// round(d * inv / 255) + s per 16-bit lane, for two pixels.
__m128i OverLanes(__m128i s16, __m128i d16) {
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
    const __m128i inv = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
    __m128i x = _mm_add_epi16(_mm_mullo_epi16(d16, inv), _mm_set1_epi16(128));
    x = _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
    return _mm_add_epi16(x, s16);
}

void BlendAlpha4(const Px* src, std::uint8_t* dst) {
    const __m128i s = Load4(src);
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

void BlendAdditive4(const Px* src, std::uint8_t* dst) {
    const __m128i colour = _mm_and_si128(Load4(src), _mm_set1_epi32(0x00FFFFFF));
    Store4(dst, _mm_adds_epu8(Load4(dst), colour));
}
#endif

void BlendSpan(BlendMode mode, const Px* src, std::uint8_t* dst, int n) {
    int i = 0;
#if defined(__SSE2__)
    if (mode == BlendMode::Alpha)
        for (; i + 4 <= n; i += 4) BlendAlpha4(src + i, dst + i * 4);
    if (mode == BlendMode::Additive)
        for (; i + 4 <= n; i += 4) BlendAdditive4(src + i, dst + i * 4);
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

// floor() without a library call (the default x86-64 target has no rounding instruction).
PULSEREEL_HOT double FloorD(double v) {
    const double t = static_cast<double>(static_cast<long long>(v));
    return t > v ? t - 1.0 : t;
}

// [lo, hi) narrowed to an estimate of the pixels x whose a*(x+0.5) + rowTerm
// lies in [0, 1), given inv = 1/a. The estimate is off by a pixel at most; the
// exact test in DrawQuad settles the ends.
PULSEREEL_HOT void NarrowToUnit(float a, float inv, float rowTerm, int& lo, int& hi) {
    if (a == 0.0f) {
        if (!(rowTerm >= 0.0f && rowTerm < 1.0f)) hi = lo;
        return;
    }
    double t0 = -static_cast<double>(rowTerm) * inv, t1 = (1.0 - static_cast<double>(rowTerm)) * inv;
    if (t0 > t1) std::swap(t0, t1);
    t0 = std::clamp(t0, -1.0e9, 1.0e9), t1 = std::clamp(t1, -1.0e9, 1.0e9);
    lo = std::max(lo, static_cast<int>(FloorD(t0 - 0.5)) + 1);
    hi = std::min(hi, static_cast<int>(FloorD(t1 - 0.5)) + 1);
}

// The pixels [lo, hi) of row y inside both the quad and the area; false when none.
bool RowSpan(const Quad& q, const IRect& area, int y, int& lo, int& hi) {
    const float py = static_cast<float>(y) + 0.5f;
    const float uRow = q.toUv.b * py + q.toUv.c, vRow = q.toUv.e * py + q.toUv.f;
    lo = area.x0, hi = area.x1;
    NarrowToUnit(q.toUv.a, q.invA, uRow, lo, hi);
    NarrowToUnit(q.toUv.d, q.invD, vRow, lo, hi);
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

// Bilinear samples of pixels x0 .. x0 + n - 1 of row y. Sample positions are
// 16.16 fixed point stepped from the row's pixel 0, so a pixel's sample does not
// depend on where its span starts.
void SampleSpan(const Quad& q, int y, int x0, int n, Px* px) {
    const Affine2D& m = q.toTexel;
    const double py = static_cast<double>(y) + 0.5;
    auto fixed = [](double v) { return static_cast<std::int64_t>(std::clamp(v, -1.0e12, 1.0e12) * 65536.0); };
    const std::int64_t sStep = fixed(m.a), tStep = fixed(m.d);
    std::int64_t s = fixed(m.b * py + m.c + m.a * 0.5 - 0.5) + sStep * x0;
    std::int64_t t = fixed(m.e * py + m.f + m.d * 0.5 - 0.5) + tStep * x0;
    const std::uint8_t* base = q.texels->rgba.data();
    const auto stride = static_cast<std::ptrdiff_t>(q.texels->width) * 4;
    // Texel footprints inside the sprite rectangle need no clamping. Positions are
    // linear in i, so a run is inside when its two ends are; typically only the
    // first and last pixels of a span reach past the edge.
    auto insideAt = [&](int i) {
        const std::int64_t si = (s + sStep * i) >> 16, ti = (t + tStep * i) >> 16;
        return si >= q.clampX0 && si + 1 <= q.clampX1 && ti >= q.clampY0 && ti + 1 <= q.clampY1;
    };
    // Clamped to the sprite rectangle: a position past an edge samples the edge
    // texel alone (weight 0 on its outer neighbour, which is never read). Inside
    // the rectangle this is exactly the unclamped sample.
    const std::int64_t sMin = static_cast<std::int64_t>(q.clampX0) << 16, sMax = static_cast<std::int64_t>(q.clampX1) << 16;
    const std::int64_t tMin = static_cast<std::int64_t>(q.clampY0) << 16, tMax = static_cast<std::int64_t>(q.clampY1) << 16;
    auto clamped = [&](int i) PULSEREEL_HOT_LAMBDA {
        const std::int64_t si = std::clamp(s + sStep * i, sMin, sMax), ti = std::clamp(t + tStep * i, tMin, tMax);
        const auto xi = static_cast<int>(si >> 16), yi = static_cast<int>(ti >> 16);
        const std::uint8_t* p = base + static_cast<std::ptrdiff_t>(yi) * stride + xi * 4;
        px[i] = Bilinear(p, xi < q.clampX1 ? 4 : 0, yi < q.clampY1 ? stride : 0, static_cast<Px>((si >> 8) & 255),
                         static_cast<Px>((ti >> 8) & 255));
    };
    // Short spans (small particles) clamp every pixel: cheaper than branching on
    // which of their pixels reach the edge.
    if (n <= kShortSpan) {
        for (int i = 0; i < n; ++i) clamped(i);
        return;
    }
    int a = 0, b = n;
    if (!(insideAt(0) && insideAt(n - 1))) {
        a = 1, b = n - 1;
        if (b <= a || !(insideAt(a) && insideAt(b - 1))) a = b = n;
    }
    for (int i = 0; i < a; ++i) clamped(i);
    std::int64_t si = s + sStep * a, ti = t + tStep * a;
    for (int i = a; i < b; ++i, si += sStep, ti += tStep) {
        const std::uint8_t* p = base + static_cast<std::ptrdiff_t>(ti >> 16) * stride + (si >> 16) * 4;
        px[i] = Bilinear(p, 4, stride, static_cast<Px>((si >> 8) & 255), static_cast<Px>((ti >> 8) & 255));
    }
    for (int i = b; i < n; ++i) clamped(i);
}

std::array<float, 4> DiagonalAt(const Quad& q, float u, float v) {
    std::array<float, 4> c{};
    const float tu = std::clamp(u + q.gOffU, 0.0f, 1.0f), tv = std::clamp(v + q.gOffV, 0.0f, 1.0f);
    for (int i = 0; i < 4; ++i) {
        const float top = q.gColors[0][i] + (q.gColors[1][i] - q.gColors[0][i]) * tu;
        const float bottom = q.gColors[2][i] + (q.gColors[3][i] - q.gColors[2][i]) * tu;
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

// px[i] * k / 256 per channel.
void TintSpan(Px* px, int n, const std::array<std::int32_t, 4>& k) {
    int i = 0;
#if defined(__SSE2__)
    // (c * k + 128) >> 8 from the high and low halves of (c << 8) * k: exact for any k < 65536.
    const __m128i zero = _mm_setzero_si128();
    const __m128i kk = _mm_setr_epi16(static_cast<short>(k[0]), static_cast<short>(k[1]), static_cast<short>(k[2]),
                                      static_cast<short>(k[3]), static_cast<short>(k[0]), static_cast<short>(k[1]),
                                      static_cast<short>(k[2]), static_cast<short>(k[3]));
    auto mul = [&](__m128i c16) {
        const __m128i a = _mm_slli_epi16(c16, 8);
        return _mm_add_epi16(_mm_mulhi_epu16(a, kk), _mm_srli_epi16(_mm_mullo_epi16(a, kk), 15));
    };
    for (; i + 4 <= n; i += 4) {
        const __m128i p = Load4(px + i);
        Store4(px + i, _mm_packus_epi16(mul(_mm_unpacklo_epi8(p, zero)), mul(_mm_unpackhi_epi8(p, zero))));
    }
#endif
    for (; i < n; ++i) px[i] = MulFactors(px[i], k);
}

// Everything after sampling, in order: fill, tint, gradient, light, grey, tone.
void ShadeSpan(const Quad& q, const Lighting& lighting, int x0, int y, int n, Px* px) {
    const float py = static_cast<float>(y) + 0.5f;
    auto centre = [x0](int i) { return static_cast<float>(x0 + i) + 0.5f; };
    if (q.fill != FillMethod::None) {
        for (int i = 0; i < n; ++i) {
            const float fx = centre(i);
            if (!InsideFill(q, q.toUv.a * fx + q.toUv.b * py + q.toUv.c, q.toUv.d * fx + q.toUv.e * py + q.toUv.f))
                px[i] = 0;
        }
    }
    // Tinting past n only touches the spare end of the span buffer (a multiple of 4 long).
    if (!q.shade.identity) TintSpan(px, (n + 3) & ~3, q.shade.k);
    if (!q.gRamp.empty()) {
        // The ramp step is linear in the pixel position: 16.16 fixed point from the
        // row's pixel 0, so it does not depend on where the span starts.
        constexpr double kSteps = kGradientSteps - 1;
        const double ta = (static_cast<double>(q.gu) * q.toUv.a + static_cast<double>(q.gv) * q.toUv.d) * kSteps;
        const double tRow = (q.gu * (q.toUv.b * static_cast<double>(py) + q.toUv.c) +
                             q.gv * (q.toUv.e * static_cast<double>(py) + q.toUv.f) + q.g0) * kSteps;
        auto fixed = [](double v) { return static_cast<std::int64_t>(std::clamp(v, -1.0e12, 1.0e12) * 65536.0); };
        const std::int64_t stepPerPixel = fixed(ta);
        std::int64_t position = fixed(tRow + ta * 0.5 + 0.5) + stepPerPixel * x0;
        const bool white = !q.texels && q.shade.identity;  // the ramp's own colours, ready made
        for (int i = 0; i < n; ++i, position += stepPerPixel) {
            const int step = static_cast<int>(std::clamp<std::int64_t>(position >> 16, 0, kGradientSteps - 1));
            if (white) {
                if (px[i]) px[i] = q.gRampWhite[step];
            } else {
                px[i] = MulFactors(px[i], q.gRamp[step]);
            }
        }
    } else if (q.gradient) {
        for (int i = 0; i < n; ++i) {
            const float fx = centre(i);
            px[i] = Scale(px[i], DiagonalAt(q, q.toUv.a * fx + q.toUv.b * py + q.toUv.c,
                                            q.toUv.d * fx + q.toUv.e * py + q.toUv.f));
        }
    }
    if (q.shade.lit)
        for (int i = 0; i < n; ++i) px[i] = Scale(px[i], LightAt(lighting, centre(i), py));
    if (q.shade.grayAmount > 0)
        for (int i = 0; i < n; ++i) px[i] = ToneTowards(px[i], ToneMode::Grayscale, q.shade.grayAmount);
    if (q.shade.tone != ToneMode::None)
        for (int i = 0; i < n; ++i) px[i] = ToneTowards(px[i], q.shade.tone, q.shade.toneFactor);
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

void DrawQuad(const Quad& q, const IRect& strip, PixelBuffer& target, const Lighting& lighting) {
    const IRect area = q.bounds.Intersect(strip);
    if (area.Empty()) return;
    const bool needsShade = !q.shade.identity || q.shade.lit || q.shade.grayAmount > 0 ||
                            q.shade.tone != ToneMode::None || q.fill != FillMethod::None || q.gradient;
    Px px[kMaxSpan + 4];  // room to pad a span to whole groups of four
    for (int y = area.y0; y < area.y1; ++y) {
        int lo = 0, hi = 0;
        if (!RowSpan(q, area, y, lo, hi)) continue;
        for (int x0 = lo; x0 < hi; x0 += kMaxSpan) {
            const int n = std::min(kMaxSpan, hi - x0);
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
            if (needsShade) ShadeSpan(q, lighting, x0, y, n, px);
            // Short spans blend whole groups of four where the strip has room: empty
            // pixels change nothing in any blend mode, and the strip is this thread's.
            const int padded = std::min((n + 3) & ~3, area.x1 - x0);
            px[n] = px[n + 1] = px[n + 2] = 0;
            BlendSpan(q.shade.blend, px, target.Row(y) + static_cast<std::ptrdiff_t>(x0) * 4, padded);
        }
    }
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

void DrawGlow(const Glow& g, const IRect& strip, PixelBuffer& target) {
    const IRect area = g.bounds.Intersect(strip);
    if (area.Empty()) return;
    Px px[kMaxSpan];
    const float inv = 1.0f / g.radius2;
    for (int y = area.y0; y < area.y1; ++y) {
        const float dy = static_cast<float>(y) + 0.5f - g.cy;
        for (int x0 = area.x0; x0 < area.x1; x0 += kMaxSpan) {
            const int n = std::min(kMaxSpan, area.x1 - x0);
            for (int i = 0; i < n; ++i) {
                const float dx = static_cast<float>(x0 + i) + 0.5f - g.cx;
                const float fall = 1.0f - (dx * dx + dy * dy) * inv;
                if (fall <= 0.0f) {
                    px[i] = 0;
                    continue;
                }
                const float w = fall * fall;
                px[i] = Pack(static_cast<int>(g.color[0] * w + 0.5f), static_cast<int>(g.color[1] * w + 0.5f),
                             static_cast<int>(g.color[2] * w + 0.5f), 0);
            }
            BlendSpan(BlendMode::Additive, px, target.Row(y) + static_cast<std::ptrdiff_t>(x0) * 4, n);
        }
    }
}

}  // namespace pulsereel::raster
