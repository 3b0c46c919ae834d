/*
 * Turns a camera and a draw list into pixels on the CPU, working in horizontal strips spread over
 * worker threads. Render maps world units to picture pixels, sorts the visible entries, and
 * converts them into raster quads, lines and glows whose order is recorded in one list of refs.
 * Quad items only reserve a slot at first and are worked out in parallel; Bin then hands each
 * strip the refs that touch it, and the strips are drawn in parallel. The steps must run in that
 * order, because binning reads the bounds that the preparation writes, and drawing reads the bins.
 * Frame is scratch state reused by successive Render calls, while Memories holds what each strip
 * remembers between frames, so unchanged content can be restored instead of drawn again.
 */
#include "engine/render/CpuRenderDevice.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <thread>

#include "engine/core/Cores.h"
#include "engine/core/Log.h"
#include "engine/render/CpuRaster.h"
#include "engine/render/ShadedQuadMemory.h"
#include "engine/render/ShaderRegistry.h"
#include "engine/render/StripMemory.h"
#include "engine/render/TextLayout.h"

namespace pulsereel {

namespace {

using raster::IRect;

// More threads than this only add contention: a 1280 row picture has 80 strips.
constexpr int kMaxThreads = 64;
// Quad items prepared per job: enough to outweigh handing out the job.
constexpr std::size_t kQuadsPerJob = 256;
// A line drawing with more points is cut: the renderer tests every nearby
// segment per pixel, and our content's lines have tens of points.
constexpr std::size_t kMaxLinePoints = 10000;

bool Finite(const Affine2D& m) {
    return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
           std::isfinite(m.e) && std::isfinite(m.f);
}

// Converting a double outside int's range is undefined in C++, so huge coordinates are pulled in
// to a billion either way first. That also leaves room for the small additions made to bounds
// later.
int ClampToInt(double v) { return static_cast<int>(std::clamp(v, -1.0e9, 1.0e9)); }

// Smallest whole-pixel rectangle around the points, grown by margin on each side. Rounding goes
// outward and the result is half-open: points from x 3.2 to 7.0 with no margin give [3, 7), so
// pixel 7 is left out.
IRect BoundsOf(const Vector2* points, std::size_t count, float margin) {
    double x0 = 1e30, y0 = 1e30, x1 = -1e30, y1 = -1e30;
    for (std::size_t i = 0; i < count; ++i) {
        x0 = std::min<double>(x0, points[i].x), x1 = std::max<double>(x1, points[i].x);
        y0 = std::min<double>(y0, points[i].y), y1 = std::max<double>(y1, points[i].y);
    }
    return {ClampToInt(std::floor(x0 - margin)), ClampToInt(std::floor(y0 - margin)),
            ClampToInt(std::ceil(x1 + margin)), ClampToInt(std::ceil(y1 + margin))};
}

std::array<float, 4> Premultiplied(const Color& c) { return {c.r * c.a, c.g * c.a, c.b * c.a, c.a}; }

// Rounds to the nearest 8.8 step by adding a half before truncating: 0.5 becomes 128.5 and then
// 128. Negative values become 0 and large ones stop at kMaxFactor.
int ToFixed(float v) { return static_cast<int>(std::clamp(v * raster::kFixedOne + 0.5f, 0.0f, float(raster::kMaxFactor))); }

// What an item's material contributes to its shading.
raster::Shade ShadeFor(const Material* material, const Color& vertexColor) {
    // Text passes no material, and a material may have no shader; both take blend mode and colour
    // operation from the registry's fallback.
    const Shader* shader = material && material->shader() ? material->shader() : &ShaderRegistry::Fallback();
    raster::Shade s;
    s.blend = shader->blend;
    Color tint = vertexColor;
    // The doubling makes a tint colour of 0.5 neutral, since 0.5 * 2 = 1. That is also the value
    // used when there is no material, so the vertex colour then passes unchanged.
    if (shader->op == ColorOp::ParticleTint) {
        tint = tint * (material ? material->GetColor("_TintColor") : Color{0.5f, 0.5f, 0.5f, 0.5f}) * 2.0f;
    } else if (material) {
        tint = tint * material->GetColor("_Color");
    }
    // Premultiplied after the colours are combined, so the final alpha scales all three channels
    // once. White at alpha 0.5 gives 128 in all four factors.
    const auto k = Premultiplied(tint);
    for (int i = 0; i < 4; ++i) s.k[i] = ToFixed(k[i]);
    // Tested on the rounded factors, so a tint that differs from white by less than the
    // fixed-point step can show still counts as identity.
    s.identity = std::all_of(s.k.begin(), s.k.end(), [](int v) { return v == raster::kFixedOne; });
    s.lit = shader->op == ColorOp::Lit;
    if (shader->op == ColorOp::Grayscale)
        s.grayAmount = ToFixed(std::clamp(material ? material->GetFloat("_EffectAmount") : 0.0f, 0.0f, 1.0f));
    return s;
}

}  // namespace

// Everything prepared for one camera's picture. Render fills it on the calling thread, apart from
// the quad slots, and DrawStrip then reads it from many threads through a const method. The
// vectors are emptied rather than freed, so later frames reuse their room.
struct CpuRenderDevice::Frame {
    enum class Kind : std::uint8_t { Quad, Line, Glow };
    struct Ref {
        Kind kind;
        std::uint32_t index;
    };
    // Drawing order, back to front. The sequence is the entry's index in the draw list, so no two
    // keys are equal: std::sort, which is not stable, still gives one definite order, and Render
    // uses the same number to find the entry again.
    struct Key {
        int sortingOrder;
        std::uint32_t hierarchyOrder;
        std::uint32_t sequence;
        bool operator<(const Key& o) const {
            if (sortingOrder != o.sortingOrder) return sortingOrder < o.sortingOrder;
            if (hierarchyOrder != o.hierarchyOrder) return hierarchyOrder < o.hierarchyOrder;
            return sequence < o.sequence;
        }
    };

    std::vector<Key> order;
    std::vector<raster::Quad> quads;
    std::vector<raster::Line> lines;
    std::vector<raster::Glow> glows;
    // One entry per drawn item, in drawing order across the three kinds; index points into the
    // vector for that kind. The bins store positions in this list.
    std::vector<Ref> refs;
    // Holds an index into quads instead of a pointer, because quads can still reallocate while
    // later items and glyphs are added. The item pointer refers to the caller's draw list, which
    // must stay unchanged until the slots are filled.
    struct QuadSlot {
        const QuadItem* item;
        IRect clip;
        std::uint32_t quad;
    };
    std::vector<QuadSlot> quadSlots;
    // Per strip, the positions in refs of the items touching it, in ascending and therefore
    // drawing order.
    std::vector<std::vector<std::uint32_t>> bins;
    TextLayoutCache layouts;  // kept from frame to frame: texts are laid out when they change
    // Glyph quads point straight into these textures' pixels, so the references are held until the
    // next Reset, well after the strips are drawn.
    std::vector<std::shared_ptr<const Texture>> keepAlive;  // glyphs whose layout the cache may drop mid-frame

    raster::Lighting lighting;
    int strips = 0;
    IRect full;
    Affine2D worldToPixel;
    float pixelsPerUnit = 1.0f;
    const PixelBuffer* targetPixels = nullptr;
    bool warnedSelfSample = false;

    void Reset() {
        order.clear();
        quads.clear();
        lines.clear();
        glows.clear();
        refs.clear();
        quadSlots.clear();
        keepAlive.clear();
        lighting.lights.clear();
        warnedSelfSample = false;
    }

    // The clip in pixels, holding those whose centres lie inside. Edges at 2.3 and 5.6 give
    // ceil(1.8) = 2 and ceil(5.1) = 6, so pixels 2 to 5. Two clips sharing an edge therefore
    // neither overlap nor leave a gap. The min and max are needed because y changes direction
    // between world and picture.
    IRect ClipFor(const DrawOrder& item) const {
        if (!item.clipped) return full;
        const Vector2 a = worldToPixel.Apply({item.clip.xMin, item.clip.yMin});
        const Vector2 b = worldToPixel.Apply({item.clip.xMax, item.clip.yMax});
        const IRect r{ClampToInt(std::ceil(std::min(a.x, b.x) - 0.5)), ClampToInt(std::ceil(std::min(a.y, b.y) - 0.5)),
                      ClampToInt(std::ceil(std::max(a.x, b.x) - 0.5)), ClampToInt(std::ceil(std::max(a.y, b.y) - 0.5))};
        return r.Intersect(full);
    }

    // False for a texture that is the picture being drawn (warned about once).
    bool Samplable(const Texture* texture) {
        // Compares the pixel buffers' addresses, so it also catches a different texture object
        // over the same pixels. No texture at all is fine: such a quad is white.
        if (!texture || &texture->pixels() != targetPixels) return true;
        if (!warnedSelfSample) Log::Warning("Render: a picture cannot show itself while it is drawn; skipped");
        warnedSelfSample = true;
        return false;
    }

    // Prepares a quad at once on the calling thread; glyphs come this way. The ref is added after
    // MakeQuad succeeds, so an invisible glyph leaves no entry. The empty texRect stands for the
    // whole texture, and the null effects skip fill, tone and gradient.
    void AddQuad(const Affine2D& uvToPixel, const Texture* texture, const raster::Shade& shade, const IRect& clip) {
        if (!Samplable(texture)) return;
        raster::Quad q;
        if (!MakeQuad(uvToPixel, texture, {}, shade, clip, nullptr, q)) return;
        refs.push_back({Kind::Quad, static_cast<std::uint32_t>(quads.size())});
        quads.push_back(std::move(q));
    }

    // The quad in picture pixels; false when nothing of it is drawn. Reads only
    // the item and the camera's mapping, so many run at once.
    static bool MakeQuad(const Affine2D& uvToPixel, const Texture* texture, RectF texRect, const raster::Shade& shade,
                         const IRect& clip, const QuadItem* effects, raster::Quad& q) {
        if (!Finite(uvToPixel)) return false;
        q.toUv = uvToPixel.Inverse();
        // A quad squashed to a line or a point has no inverse mapping, which shows here as a
        // linear part of zeros.
        if (q.toUv.a == 0.0f && q.toUv.b == 0.0f && q.toUv.d == 0.0f && q.toUv.e == 0.0f) return false;  // singular
        const Vector2 corners[4] = {uvToPixel.Apply({0, 0}), uvToPixel.Apply({1, 0}), uvToPixel.Apply({0, 1}),
                                   uvToPixel.Apply({1, 1})};
        q.bounds = BoundsOf(corners, 4, 0.0f).Intersect(clip);
        if (q.bounds.Empty()) return false;
        // A fully transparent tint draws nothing in any blend mode (a faded-out photo, say).
        if (shade.k == std::array<std::int32_t, 4>{} && shade.tone == ToneMode::None) return false;
        q.shade = shade;
        if (texture) {
            const PixelBuffer& pb = texture->pixels();
            if (pb.width <= 0 || pb.height <= 0 || texture->width() <= 0 || texture->height() <= 0) return false;
            if (texRect.Empty())
                texRect = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
            // The texture's stated size can differ from that of its pixels, and texRect is given
            // in the stated size. For a texture 200 wide held in 100 texels, a rect from 50 to 150
            // becomes 25 to 75.
            const float sx = static_cast<float>(pb.width) / static_cast<float>(texture->width());
            const float sy = static_cast<float>(pb.height) / static_cast<float>(texture->height());
            const RectF t{texRect.xMin * sx, texRect.yMin * sy, texRect.xMax * sx, texRect.yMax * sy};
            q.texels = &pb;
            q.texelsStamp = texture->stamp();
            q.opaqueTexels = texture->opaque;
            q.toTexel = Affine2D{t.Width(), 0, t.xMin, 0, t.Height(), t.yMin} * q.toUv;
            // The last texel is inclusive, hence the minus one: a rect from 25 to 75 gives limits
            // 25 and 74, and one ending at 74.3 also stops at 74. The upper limit is held at or
            // above the lower one, so a sliver of a rect still has one texel.
            q.clampX0 = std::clamp(static_cast<int>(std::floor(t.xMin)), 0, pb.width - 1);
            q.clampY0 = std::clamp(static_cast<int>(std::floor(t.yMin)), 0, pb.height - 1);
            q.clampX1 = std::clamp(static_cast<int>(std::ceil(t.xMax)) - 1, q.clampX0, pb.width - 1);
            q.clampY1 = std::clamp(static_cast<int>(std::ceil(t.yMax)) - 1, q.clampY0, pb.height - 1);
            // Reads q.bounds and q.toTexel, so both must be set by now.
            DetectDirect(q);
        }
        return !effects || ApplyEffects(*effects, q);
    }

    // One texel per pixel when the texel mapping is a whole-texel shift across
    // the item's whole area (a sampling error under 1/512 texel).
    static void DetectDirect(raster::Quad& q) {
        // The difference between the mapping and a plain shift is linear in x and y, so it is
        // largest at a corner; testing the four corner pixel centres covers the whole area. A
        // scale of 1.0001 drifts by about 0.01 texel over 100 pixels, more than the 0.002 allowed,
        // and is refused.
        const Affine2D& m = q.toTexel;
        const float dxf = std::round(m.c), dyf = std::round(m.f);
        const float xs[2] = {static_cast<float>(q.bounds.x0) + 0.5f, static_cast<float>(q.bounds.x1) - 0.5f};
        const float ys[2] = {static_cast<float>(q.bounds.y0) + 0.5f, static_cast<float>(q.bounds.y1) - 0.5f};
        constexpr float kTolerance = 1.0f / 512.0f;
        for (float x : xs)
            for (float y : ys) {
                const float es = m.a * x + m.b * y + m.c - (x + dxf);
                const float et = m.d * x + m.e * y + m.f - (y + dyf);
                if (std::fabs(es) > kTolerance || std::fabs(et) > kTolerance) return;
            }
        // Keeps the conversion to int, and the later sum of pixel and shift, within range.
        if (std::fabs(dxf) > 1e8f || std::fabs(dyf) > 1e8f) return;
        q.direct = true;
        q.dx = static_cast<int>(dxf);
        q.dy = static_cast<int>(dyf);
    }

    // Adds the item's fill, tone and gradient to a quad whose geometry is done. False means the
    // fill leaves nothing to draw, in which case the caller discards the quad although its bounds
    // are already set.
    static bool ApplyEffects(const QuadItem& item, raster::Quad& q) {
        const float amount = std::isfinite(item.fill.amount) ? std::clamp(item.fill.amount, 0.0f, 1.0f) : 0.0f;
        if (item.fill.method != FillMethod::None) {
            if (amount <= 0.0f) return false;
            // A full fill is left as None, so the quad is treated as an ordinary one and can still
            // count as covering what lies under it.
            if (amount < 1.0f) {
                q.fill = item.fill.method;
                q.fillOrigin = std::clamp(item.fill.origin, 0, 3);
                q.fillAmount = amount;
                q.fillClockwise = item.fill.clockwise;
            }
        }
        if (item.tone.mode != ToneMode::None) {
            q.shade.tone = item.tone.mode;
            q.shade.toneFactor = ToFixed(std::clamp(item.tone.factor, 0.0f, 1.0f));
            // A factor that rounds to zero would change nothing: 0.001 * 256 + 0.5 truncates to 0.
            // Dropping the mode spares the shading step.
            if (q.shade.toneFactor == 0) q.shade.tone = ToneMode::None;
        }
        const GradientEffect& g = item.gradient;
        if (g.enabled) {
            q.gradient = std::make_unique<raster::Gradient>();
            raster::Gradient& r = *q.gradient;
            r.colors = {Premultiplied(g.color1), Premultiplied(g.color2), Premultiplied(g.color3),
                        Premultiplied(g.color4)};
            // Non-finite parts become 0, and the limit of 16 matches kMaxFactor, the largest
            // brightness the fixed-point factors can hold.
            for (auto& color : r.colors)
                for (float& v : color) v = std::isfinite(v) ? std::clamp(v, 0.0f, 16.0f) : 0.0f;
            // The ramp stays empty here, and that is how the drawing code tells a diagonal
            // gradient from a linear one.
            if (g.direction == GradientDirection::Diagonal) {
                r.offU = g.offset2;
                r.offV = g.offset;
            } else {
                // The angle turns a direction that points down the quad at 0 degrees. Vertical
                // therefore runs from color1 at the top to color2 at the bottom, and at -90
                // degrees du is 1, so Horizontal runs from left to right.
                const float degrees = g.direction == GradientDirection::Horizontal ? -90.0f
                                      : g.direction == GradientDirection::Vertical ? 0.0f
                                                                                   : g.rotation;
                const double rad = static_cast<double>(degrees) * 3.14159265358979323846 / 180.0;
                const auto du = static_cast<float>(-std::sin(rad)), dv = static_cast<float>(std::cos(rad));
                const float w = std::fabs(item.rect.Width()), h = std::fabs(item.rect.Height());
                // The rect's extent along the gradient direction; dividing by it makes t run
                // exactly from 0 to 1 between opposite corners. For a rect of 200 by 100 at 45
                // degrees, gu is -0.667, gv 0.333 and g0 0.667, so t is 0 at the top right, 1 at
                // the bottom left and 0.5 in the middle.
                const float den = std::fabs(du) * w + std::fabs(dv) * h;
                if (den > 0.0f) {
                    r.gu = w * du / den;
                    r.gv = h * dv / den;
                }
                r.g0 = 0.5f + g.offset - 0.5f * (r.gu + r.gv);
                r.ramp.resize(raster::kGradientSteps);
                r.rampWhite.resize(raster::kGradientSteps);
                for (int i = 0; i < raster::kGradientSteps; ++i) {
                    // Divided by one less than the number of steps, so the last entry has t = 1
                    // and holds color2 itself.
                    const float t = static_cast<float>(i) / (raster::kGradientSteps - 1);
                    for (int c = 0; c < 4; ++c)
                        r.ramp[i][c] = ToFixed(r.colors[0][c] + (r.colors[1][c] - r.colors[0][c]) * t);
                    r.rampWhite[i] = raster::WhiteTimes(r.ramp[i]);
                }
            }
        }
        return true;
    }

    // Lays the text out in picture pixels at its final size, then adds one quad per glyph stroke.
    // Working at the final size means glyph bitmaps need no scaling when the text is not rotated
    // or stretched.
    void AddText(const TextItem& item, const IRect& clip) {
        if (!item.font || item.text.empty()) return;
        const Affine2D local = worldToPixel * item.transform;
        // Pixels per local unit, from the change in area. For unequal scales it is their geometric
        // mean, and toPixel below carries the remaining stretch.
        const float scale = std::sqrt(std::fabs(local.Determinant()));
        if (!std::isfinite(scale) || !(scale > 0.0f) || !std::isfinite(item.fontSize)) return;
        const float size = item.fontSize * scale;
        // Text under half a pixel high is skipped; written this way round, the test rejects NaN as
        // well.
        if (!(size >= 0.5f)) return;
        // The cap comes before lround, so a huge size cannot overflow the conversion; the result
        // is then held to the sizes the font accepts.
        auto pixelsOf = [](float v) {
            return std::clamp(static_cast<int>(std::lround(std::min(v, 1.0e6f))), Font::kMinPixelSize, Font::kMaxPixelSize);
        };
        TextLayoutRequest request;
        request.text = item.text;
        request.pixelSize = pixelsOf(size);
        request.boxWidth = std::fabs(item.rect.Width()) * scale;
        request.boxHeight = std::fabs(item.rect.Height()) * scale;
        request.alignment = item.alignment;
        request.wrap = item.wrap;
        request.lineSpacing = std::isfinite(item.lineSpacing) ? item.lineSpacing : 1.0f;
        request.spans = item.spans;
        request.bestFit = item.bestFit;
        const float smallest = item.minFontSize > 0.0f ? item.minFontSize : item.fontSize * 0.1f;
        request.minPixelSize = pixelsOf(std::isfinite(smallest) ? smallest * scale : 1.0f);
        request.halos = item.effect != TextEffect::None;
        const std::vector<PlacedGlyph>& glyphs = layouts.Get(*item.font, request);

        // Layout pixels (y down from the box's top left) to picture pixels.
        const Affine2D toPixel = local * Affine2D::Translate(item.rect.xMin, item.rect.yMax) *
                                 Affine2D::Scale(1.0f / scale, -1.0f / scale);
        // True when layout pixels and picture pixels differ by a shift alone. The division by
        // scale above cancels the camera's zoom, so ordinary unrotated text passes at whatever
        // size it is shown.
        const bool upright = std::fabs(toPixel.a - 1.0f) < 1e-4f && std::fabs(toPixel.e - 1.0f) < 1e-4f &&
                             std::fabs(toPixel.b) < 1e-4f && std::fabs(toPixel.d) < 1e-4f;
        auto colourOf = [&](const PlacedGlyph& g) {
            return g.span < item.spans.size() ? item.spans[g.span].color : item.color;
        };
        auto draw = [&](const std::shared_ptr<const Texture>& picture, float x, float y, const PlacedGlyph& g,
                        const Color& tint) {
            const Texture* bitmap = picture.get();
            const auto gw = static_cast<float>(bitmap->width()), gh = static_cast<float>(bitmap->height());
            const TextSpan* span = g.span < item.spans.size() ? &item.spans[g.span] : nullptr;
            // Italic leans the glyph about its baseline; bold draws it twice, a stroke apart.
            const float baseline = y + static_cast<float>(g.glyph.top);
            // Shifts x by 0.2 * (baseline - y): a point 10 pixels above the baseline moves 2 to
            // the right, one on the baseline stays, and descenders move left.
            const Affine2D slant = span && span->italic ? Affine2D{1, -0.2f, 0.2f * baseline, 0, 1, 0} : Affine2D{};
            const int strokes = span && span->bold ? 2 : 1;
            for (int k = 0; k < strokes; ++k) {
                // A stroke is one pixel up to size 24 and grows with the text beyond that; at size
                // 48 the second copy lies 2 pixels to the right.
                const float dx = static_cast<float>(k) * std::max(1.0f, static_cast<float>(request.pixelSize) / 24.0f);
                Affine2D uvToPixel;
                if (upright && !(span && span->italic)) {
                    // Whole pixels keep glyphs exactly as FreeType drew them: sharp.
                    const Vector2 p = toPixel.Apply({x + dx, y});
                    // Rounding the position at a size of gw by gh lets DetectDirect choose plain
                    // copying of texels over filtering.
                    uvToPixel = {gw, 0, std::round(p.x), 0, gh, std::round(p.y)};
                } else {
                    uvToPixel = toPixel * slant * Affine2D{gw, 0, x + dx, 0, gh, y};
                }
                keepAlive.push_back(picture);
                AddQuad(uvToPixel, bitmap, ShadeFor(nullptr, tint), clip);
            }
        };
        // Every halo first, so no letter's shadow falls over its neighbour.
        if (item.effect != TextEffect::None) {
            const float drop = item.effect == TextEffect::Shadow ? std::max(1.0f, static_cast<float>(request.pixelSize) / 24.0f) : 0.0f;
            for (const PlacedGlyph& g : glyphs) {
                if (!g.glyph.halo) continue;
                // The halo picture is larger than its glyph by this much at the top and left, so
                // it starts that much earlier to line up. A shadow is then moved down and right by
                // drop, while other effects stay centred.
                const auto pad = static_cast<float>(g.glyph.haloPad);
                Color tint = item.effectColor;
                tint.a *= colourOf(g).a;
                draw(g.glyph.halo, g.x - pad + drop, g.y - pad + drop, g, tint);
            }
        }
        for (const PlacedGlyph& g : glyphs) {
            const Color colour = colourOf(g);
            // Colour glyphs keep their own colours; only the text's opacity fades them.
            draw(g.glyph.bitmap, g.x, g.y, g, g.glyph.colour ? Color{1, 1, 1, colour.a} : colour);
        }
    }

    void AddLine(const LineStripItem& item, const IRect& clip) {
        const std::size_t count = std::min(item.points.size(), kMaxLinePoints);
        if (count < 2 || !(item.width > 0.0f) || !std::isfinite(item.width)) return;
        raster::Line l;
        // The width is in world units. At 100 pixels per unit, a width of 0.1 gives a half width
        // of 5, and the bounds below grow by 6 on each side to hold the stroke plus one spare
        // pixel.
        l.halfWidth = item.width * pixelsPerUnit * 0.5f;
        std::vector<Vector2> pts(count);
        for (std::size_t i = 0; i < count; ++i) {
            pts[i] = worldToPixel.Apply(item.points[i]);
            // One unusable point drops the whole line. Nothing has been added to refs or lines
            // yet, so there is nothing to undo.
            if (!std::isfinite(pts[i].x) || !std::isfinite(pts[i].y)) return;
        }
        for (std::size_t i = 0; i + 1 < count; ++i) l.segments.push_back({pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y});
        l.bounds = BoundsOf(pts.data(), count, l.halfWidth + 1.0f).Intersect(clip);
        if (l.bounds.Empty()) return;
        l.shade = ShadeFor(item.material, item.color);
        refs.push_back({Kind::Line, static_cast<std::uint32_t>(lines.size())});
        lines.push_back(std::move(l));
    }

    // A glow takes no material: its colour, intensity and radius say everything. Zero, negative,
    // infinite and NaN values of radius or intensity are turned away first, since the squared
    // radius and the bounds depend on finite numbers.
    void AddGlow(const GlowItem& item, const IRect& clip) {
        const float r = item.radius * pixelsPerUnit;
        if (!(r > 0.0f) || !std::isfinite(r) || !(item.intensity > 0.0f) || !std::isfinite(item.intensity)) return;
        raster::Glow g;
        const Vector2 c = worldToPixel.Apply(item.center);
        if (!std::isfinite(c.x) || !std::isfinite(c.y)) return;
        g.cx = c.x, g.cy = c.y, g.radius2 = r * r;
        const auto pm = Premultiplied(item.color);
        // Intensity scales alpha together with the colours, and the limit applies after the
        // multiplication. A part of 0.5 at intensity 2 becomes 255.
        for (int i = 0; i < 4; ++i) g.color[i] = std::clamp(pm[i] * item.intensity, 0.0f, 16.0f) * 255.0f;
        const Vector2 box[2] = {{c.x - r, c.y - r}, {c.x + r, c.y + r}};
        g.bounds = BoundsOf(box, 2, 0.0f).Intersect(clip);
        if (g.bounds.Empty()) return;
        refs.push_back({Kind::Glow, static_cast<std::uint32_t>(glows.size())});
        glows.push_back(g);
    }

    // The item's own texture wins over the material's. AddQuadItem and FillQuadSlots both ask
    // here, so the texture checked against the target is the one later drawn.
    static const Texture* TextureOf(const QuadItem& item) {
        if (!item.texture && item.material) return item.material->GetTexture("_MainTex").get();
        return item.texture;
    }

    // A slot for the item's quad in drawing order, filled by FillQuadSlots.
    void AddQuadItem(const QuadItem& item, const IRect& clip) {
        // Checked here and not in FillQuadSlots, because Samplable changes warnedSelfSample and
        // would race if run on several threads.
        if (!Samplable(TextureOf(item))) return;
        // The place in the drawing order is taken now, before it is known whether the quad shows,
        // so the parallel filling cannot alter the order.
        refs.push_back({Kind::Quad, static_cast<std::uint32_t>(quads.size())});
        quadSlots.push_back({&item, clip, static_cast<std::uint32_t>(quads.size())});
        quads.emplace_back();
    }

    // Slots [begin, end); a quad that draws nothing keeps empty bounds.
    void FillQuadSlots(std::size_t begin, std::size_t end) {
        // Jobs get separate slot ranges, and each slot names its own quad, so the writes need no
        // lock. The quads vector must not grow while this runs.
        for (std::size_t i = begin; i < end; ++i) {
            const QuadSlot& slot = quadSlots[i];
            const QuadItem& item = *slot.item;
            const RectF& r = item.rect;
            // Maps u and v to the rect with v pointing down: v = 0 lands on yMax and v = 1 on
            // yMin, because world y points up.
            const Affine2D uvToPixel =
                worldToPixel * item.transform * Affine2D{r.Width(), 0, r.xMin, 0, -r.Height(), r.yMax};
            const raster::Shade shade = ShadeFor(item.material, item.color);
            raster::Quad& q = quads[slot.quad];
            // MakeQuad may set the bounds before it gives up, as with a fill of zero. Resetting
            // the quad empties them again, and Bin then passes over it.
            if (!MakeQuad(uvToPixel, TextureOf(item), item.texRect, shade, slot.clip, &item, q)) q = {};
        }
    }

    // The list of bins grows but does not shrink, as cameras may draw pictures of different
    // heights; the first `strips` bins are cleared and used.
    void Bin() {
        if (bins.size() < static_cast<std::size_t>(strips)) bins.resize(static_cast<std::size_t>(strips));
        for (int i = 0; i < strips; ++i) bins[static_cast<std::size_t>(i)].clear();
        for (std::uint32_t i = 0; i < refs.size(); ++i) {
            const IRect& b = BoundsOfRef(refs[i]);
            if (b.Empty()) continue;
            // Bounds are half-open, so the last row is y1 - 1. With strips of 16 rows, an item on
            // rows [10, 40) goes into strips 0, 1 and 2. Bounds were already cut to the picture,
            // which keeps the strip index in range.
            for (int strip = b.y0 / kStripHeight; strip <= (b.y1 - 1) / kStripHeight; ++strip)
                bins[static_cast<std::size_t>(strip)].push_back(i);
        }
    }

    const IRect& BoundsOfRef(const Ref& r) const {
        switch (r.kind) {
            case Kind::Quad: return quads[r.index].bounds;
            case Kind::Line: return lines[r.index].bounds;
            case Kind::Glow: break;
        }
        return glows[r.index].bounds;
    }

    // What one strip of a picture remembers from the last frame.
    struct StripMemories {
        raster::StripMemory copy;
        raster::ShadedQuadMemory quads;
        std::vector<IRect> hidden;  // this frame's, per item of the bin; kept for its room
    };

    // A strip whose pixels depend only on its items (it clears, or an item
    // covers it) starts from last frame's copy of its unchanged leading items;
    // large quads after those blend the colours they had last frame.
    void DrawStrip(int strip, PixelBuffer& target, const RenderCamera& camera, StripMemories& memories) const {
        // Strips run side by side: each writes its own rows of the target and its own memories,
        // and shares the rest of the frame read-only.
        raster::StripMemory& memory = memories.copy;
        const IRect area = IRect{full.x0, strip * kStripHeight, full.x1, (strip + 1) * kStripHeight}.Intersect(full);
        // Whatever lies under the last item that covers the strip opaquely cannot show.
        const std::vector<std::uint32_t>& bin = bins[static_cast<std::size_t>(strip)];
        // Searches from the top down and stops with first one past the covering quad. With the
        // quad at position 2 of 5, first ends as 3 and is set back to 2, where drawing begins.
        // Without one it reaches 0 and the whole bin is drawn.
        std::size_t first = bin.size();
        while (first > 0) {
            const Ref& r = refs[bin[first - 1]];
            if (r.kind == Kind::Quad && raster::CoversOpaquely(quads[r.index], area)) break;
            --first;
        }
        const bool covered = first > 0;
        first = covered ? first - 1 : 0;
        const bool clears = camera.clearFlags == CameraClear::SolidColor && !covered;
        std::array<std::uint8_t, 4> clearBytes{};
        if (clears) {
            const Color& c = camera.background;
            const auto pm = Premultiplied({std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f),
                                           std::clamp(c.b, 0.0f, 1.0f), std::clamp(c.a, 0.0f, 1.0f)});
            for (int i = 0; i < 4; ++i) clearBytes[i] = static_cast<std::uint8_t>(std::lround(pm[i] * 255.0f));
        }
        raster::SignatureList& list = memory.current();
        list.Clear();
        raster::StripMemory::Steps steps;
        // With neither a clear nor a covering quad, the strip builds on whatever the target
        // already held. The list cannot describe that, so no plan is made for restoring or
        // keeping.
        if (covered || clears) {
            list.AddStart(clears ? std::span<const std::uint8_t>(clearBytes) : std::span<const std::uint8_t>());
            for (std::size_t j = first; j < bin.size(); ++j) {
                const Ref& r = refs[bin[j]];
                switch (r.kind) {
                    case Kind::Quad: list.Add(quads[r.index], lighting); break;
                    case Kind::Line: list.Add(lines[r.index]); break;
                    case Kind::Glow: list.Add(glows[r.index]); break;
                }
            }
            steps = memory.Plan();
        }
        // Entry k of the list (k >= 1) is item first + k - 1 of the bin.
        std::size_t next = first;
        // The restored count includes the start entry: 3 means the start and two items, so drawing
        // resumes at first + 2. The copy replaces the clear as well.
        if (steps.restored > 0) {
            memory.Restore(area, target);
            next = first + steps.restored - 1;
            // These quads are already in the restored copy and will not reach Draw, so the quad
            // memory is told here that they are still in use.
            for (std::size_t j = first; j < next; ++j)
                if (refs[bin[j]].kind == Kind::Quad) memories.quads.Touch(quads[refs[bin[j]].index], area);
        } else if (clears) {
            raster::Fill(area, target, clearBytes);
        }
        // The bin position before which the strip is copied. With first at 0 and keepAfter at 4,
        // that is the start and three items, so the copy is taken before item 3. One past the
        // bin's size means no copy: neither the loop nor the check after it can match.
        const std::size_t keepBefore = steps.keepAfter > 0 ? first + steps.keepAfter - 1 : bin.size() + 1;
        // Columns a later quad covers opaquely (a framed photo) need not be drawn
        // by the items under it, once nothing is kept of the strip.
        std::vector<IRect>& hidden = memories.hidden;
        hidden.assign(bin.size(), IRect{});
        IRect widest;
        // Goes from the top item down, so each item learns the widest columns covered by something
        // above it. It stops at the item where the copy is taken: items in the copy must be drawn
        // whole, or a change in the covering quad next frame would uncover columns that were never
        // painted.
        for (std::size_t j = bin.size(); j-- > std::max(next, steps.keepAfter > 0 ? keepBefore : next);) {
            // Stored before the item's own columns are considered, so a quad does not hide itself.
            hidden[j] = widest;
            const Ref& r = refs[bin[j]];
            if (r.kind != Kind::Quad) continue;
            const IRect columns = raster::CoveredColumns(quads[r.index], area);
            // One range is kept, not a union of several, since OutsideColumns splits the strip
            // around a single span.
            if (columns.x1 - columns.x0 > widest.x1 - widest.x0) widest = columns;
        }
        for (std::size_t j = next; j < bin.size(); ++j) {
            if (j == keepBefore) memory.Keep(area, target, steps.keepAfter);
            const Ref& r = refs[bin[j]];
            const auto parts = raster::OutsideColumns(area, hidden[j]);
            switch (r.kind) {
                case Kind::Quad: memories.quads.Draw(quads[r.index], area, hidden[j], target, lighting); break;
                case Kind::Line:
                    for (const IRect& part : parts) raster::DrawLine(lines[r.index], part, target);
                    break;
                case Kind::Glow:
                    for (const IRect& part : parts) raster::DrawGlow(glows[r.index], part, target);
                    break;
            }
        }
        // The copy holds the complete strip when it is due after the last item, a position the
        // loop does not reach.
        if (keepBefore == bin.size()) memory.Keep(area, target, steps.keepAfter);
        memory.EndFrame();
        memories.quads.EndFrame();
    }
};

// The strip memories of each camera's picture, found by the picture, its size
// and the layers the camera sees (cameras drawing into one picture differ in layers).
struct CpuRenderDevice::Memories {
    // The address serves as identity and is not followed through this pointer, so a key may
    // outlive its picture. Height is part of the key, which means a found entry has the right
    // number of strips.
    struct Key {
        const PixelBuffer* picture;
        int width, height;
        std::uint32_t layers;
        auto operator<=>(const Key&) const = default;
    };
    // More pictures than a scene uses at once: past it, memories of pictures gone are dropped.
    static constexpr std::size_t kMaxPictures = 16;
    std::map<Key, std::vector<Frame::StripMemories>> byPicture;

    std::vector<Frame::StripMemories>& For(const PixelBuffer& picture, std::uint32_t layers, int strips) {
        const Key key{&picture, picture.width, picture.height, layers};
        auto found = byPicture.find(key);
        if (found == byPicture.end()) {
            // Drops the memories of live pictures too; they simply draw in full once and are
            // remembered again. References returned earlier become invalid here, so none may be
            // held across calls.
            if (byPicture.size() >= kMaxPictures) byPicture.clear();
            found = byPicture.emplace(key, std::vector<Frame::StripMemories>(static_cast<std::size_t>(strips))).first;
        }
        return found->second;
    }
};

// A thread count of zero or less means one per available core, and the result is held between 1
// and kMaxThreads.
CpuRenderDevice::CpuRenderDevice(int threads, int screenWidth, int screenHeight)
    : frame_(std::make_unique<Frame>()),
      memories_(std::make_unique<Memories>()),
      workers_(std::clamp(threads > 0 ? threads : AvailableCores(), 1, kMaxThreads)) {
    SetScreenSize(screenWidth, screenHeight);
    // SetScreenSize leaves screen_ null if the first size is out of range. Render dereferences it
    // for cameras without a target, so a picture of one pixel stands in.
    if (!screen_) screen_ = std::make_shared<RenderTarget>(1, 1, 0);
}

CpuRenderDevice::~CpuRenderDevice() = default;

RenderTargetPtr CpuRenderDevice::CreateRenderTarget(int width, int height, int depthBits) {
    if (width < 1 || height < 1 || width > RenderTarget::kMaxSide || height > RenderTarget::kMaxSide) {
        Log::Error("Render: picture size " + std::to_string(width) + "x" + std::to_string(height) + " is out of range");
        return nullptr;
    }
    return std::make_shared<RenderTarget>(width, height, depthBits);
}

// An unchanged size keeps the present picture and its contents, and a size out of range leaves the
// old screen in place after the error is logged.
void CpuRenderDevice::SetScreenSize(int width, int height) {
    if (screen_ && screen_->width() == width && screen_->height() == height) return;
    if (RenderTargetPtr t = CreateRenderTarget(width, height, 24)) screen_ = std::move(t);
}

PixelBuffer CpuRenderDevice::ReadPixels(const RenderTarget& target) const { return target.pixels(); }

void CpuRenderDevice::Render(const RenderCamera& camera, const DrawList& list) {
    RenderTarget& target = camera.target ? *camera.target : *screen_;
    PixelBuffer& pixels = target.pixels();
    Frame& f = *frame_;
    f.Reset();
    f.full = {0, 0, pixels.width, pixels.height};
    f.targetPixels = &pixels;
    // Rounded up, so a last strip with fewer rows is counted; DrawStrip cuts it to the picture.
    f.strips = (pixels.height + kStripHeight - 1) / kStripHeight;
    const float ortho = camera.orthographicSize;
    // The orthographic size is half the visible height: 1280 rows at size 5 give 128 pixels per
    // unit. An unusable size gives 0, which skips the items below, yet the strips still run and a
    // clearing camera still clears.
    f.pixelsPerUnit = ortho > 0.0f && std::isfinite(ortho) ? static_cast<float>(pixels.height) / (2.0f * ortho) : 0.0f;
    const float s = f.pixelsPerUnit;
    // Puts the camera's position at the middle of the picture and turns y over, as world y points
    // up and rows count down.
    f.worldToPixel = {s, 0, static_cast<float>(pixels.width) * 0.5f - camera.position.x * s,
                      0, -s, static_cast<float>(pixels.height) * 0.5f + camera.position.y * s};

    if (s > 0.0f) {
        f.lighting.ambient = {list.ambient.r, list.ambient.g, list.ambient.b};
        for (const PointLight& l : list.lights) {
            const Vector2 p = f.worldToPixel.Apply(l.position);
            const float range = l.range * s;
            // Rejecting zero and NaN ranges here keeps the division below finite for ordinary
            // ranges.
            if (!(range > 0.0f) || !std::isfinite(range)) continue;
            f.lighting.lights.push_back({p.x, p.y, 1.0f / (range * range),
                                         {l.color.r * l.intensity, l.color.g * l.intensity, l.color.b * l.intensity}});
        }
        // Sort what the camera sees; the sequence number keeps the order of addition.
        auto orderOf = [&](const DrawList::Entry& e) -> const DrawOrder& {
            switch (e.kind) {
                case DrawList::Kind::Quad: return list.quads[e.index];
                case DrawList::Kind::Line: return list.lines[e.index];
                case DrawList::Kind::Glow: return list.glows[e.index];
                case DrawList::Kind::Text: break;
            }
            return list.texts[e.index];
        };
        for (std::uint32_t i = 0; i < list.entries.size(); ++i) {
            const DrawOrder& o = orderOf(list.entries[i]);
            // The range check comes first because shifting a 32-bit value by a negative amount or
            // by more than 31 is undefined.
            if (o.layer < 0 || o.layer > 31 || !(camera.cullingMask & (1u << o.layer))) continue;
            f.order.push_back({o.sortingOrder, o.hierarchyOrder, i});
        }
        std::sort(f.order.begin(), f.order.end());
        // Items must be added in sorted order: the position in refs is what decides which one is
        // drawn on top.
        for (const Frame::Key& k : f.order) {
            const DrawList::Entry& e = list.entries[k.sequence];
            const IRect clip = f.ClipFor(orderOf(e));
            if (clip.Empty()) continue;
            switch (e.kind) {
                case DrawList::Kind::Quad: f.AddQuadItem(list.quads[e.index], clip); break;
                case DrawList::Kind::Line: f.AddLine(list.lines[e.index], clip); break;
                case DrawList::Kind::Glow: f.AddGlow(list.glows[e.index], clip); break;
                case DrawList::Kind::Text: f.AddText(list.texts[e.index], clip); break;
            }
        }
    }
    // Quad items, the bulk of a frame (particles), are prepared on every thread.
    const auto chunks = static_cast<int>((f.quadSlots.size() + kQuadsPerJob - 1) / kQuadsPerJob);
    const std::function<void(int)> prepare = [&](int chunk) {
        const std::size_t begin = static_cast<std::size_t>(chunk) * kQuadsPerJob;
        f.FillQuadSlots(begin, std::min(f.quadSlots.size(), begin + kQuadsPerJob));
    };
    workers_.Run(chunks, prepare);
    f.Bin();
    // Looked up before the strip jobs start, because For may change the map; the jobs then each
    // use one element of the vector.
    std::vector<Frame::StripMemories>& memory = memories_->For(pixels, camera.cullingMask, f.strips);
    const std::function<void(int)> job = [&](int strip) {
        f.DrawStrip(strip, pixels, camera, memory[static_cast<std::size_t>(strip)]);
    };
    workers_.Run(f.strips, job);
}

}  // namespace pulsereel
