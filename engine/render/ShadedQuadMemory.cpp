#include "engine/render/ShadedQuadMemory.h"

#include <algorithm>
#include <atomic>

namespace pulsereel::raster {

namespace {

// Smaller quads cost little to sample again; this is a quarter of a 256 pixel
// wide strip.
constexpr std::int64_t kFewestPixels = 1024;
// A strip holds at most the colours of this many layers as large as itself
// (a theme draws five or six screens a frame).
constexpr std::size_t kMostLayers = 8;
// Free entries kept for their room.
constexpr std::size_t kMostFree = 4;

std::atomic<bool>& Enabled() {
    static std::atomic<bool> on{true};
    return on;
}

bool Suits(const Quad& q, const IRect& strip) {
    const IRect area = q.bounds.Intersect(strip);
    return q.texels && !q.direct && !area.Empty() &&
           std::int64_t{area.x1 - area.x0} * (area.y1 - area.y0) >= kFewestPixels &&
           Enabled().load(std::memory_order_relaxed);
}

std::size_t Budget(const IRect& strip) {
    return kMostLayers * static_cast<std::size_t>(strip.x1 - strip.x0) * static_cast<std::size_t>(strip.y1 - strip.y0);
}

}  // namespace

void ShadedQuadMemory::Use(bool on) { Enabled() = on; }

ShadedQuadMemory::Entry* ShadedQuadMemory::Find(const Quad& q) {
    key_.Clear();
    key_.AddSampling(q);
    shading_.Clear();
    shading_.AddShading(q);
    const auto key = key_.bytes(), shading = shading_.bytes();
    // One entry serves one quad a frame: a theme draws the same photo lit, grey
    // and plain, and each copy keeps its own colours.
    Entry* found = nullptr;
    for (Entry& e : entries_) {
        if (e.used || e.key.empty() || !std::equal(e.key.begin(), e.key.end(), key.begin(), key.end())) continue;
        if (std::equal(e.shading.begin(), e.shading.end(), shading.begin(), shading.end())) return &e;
        if (!found) found = &e;
    }
    return found;
}

ShadedQuadMemory::Entry& ShadedQuadMemory::Remember() {
    auto free = std::find_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.key.empty(); });
    Entry& e = free != entries_.end() ? *free : entries_.emplace_back();
    const auto key = key_.bytes();
    e.key.assign(key.begin(), key.end());
    e.held = false;
    return e;
}

void ShadedQuadMemory::Sample(const Entry& e, const Quad& q, std::uint32_t* px) {
    for (const RowPiece& piece : e.pieces) {
        SamplePiece(q, piece, px);
        px += PaddedLength(piece.n);
    }
}

void ShadedQuadMemory::Shade(Entry& e, const Quad& q) {
    const auto shading = shading_.bytes();
    e.shading.assign(shading.begin(), shading.end());
    if (!ShadesSamples(q)) return;
    std::uint32_t* px = e.colours.data();
    for (const RowPiece& piece : e.pieces) {
        ShadeSamples(q, piece, px);
        px += PaddedLength(piece.n);
    }
}

void ShadedQuadMemory::Hold(Entry& e, const Quad& q, const IRect& strip) {
    PiecesOf(q, strip, e.pieces);
    std::size_t total = 0;
    for (const RowPiece& piece : e.pieces) total += static_cast<std::size_t>(PaddedLength(piece.n));
    e.colours.resize(total);
    e.samples.clear();
    e.held = true;
    pixelsHeld_ += total;
    Sample(e, q, e.colours.data());
    Shade(e, q);
}

void ShadedQuadMemory::Reshade(Entry& e, const Quad& q, const IRect& strip) {
    // Colours that change once tend to change with every beat: the samples are
    // kept apart from then on, while the budget allows.
    if (e.samples.empty() && pixelsHeld_ + e.colours.size() <= Budget(strip)) {
        e.samples.resize(e.colours.size());
        pixelsHeld_ += e.samples.size();
        Sample(e, q, e.samples.data());
    }
    if (e.samples.empty()) Sample(e, q, e.colours.data());
    else std::copy(e.samples.begin(), e.samples.end(), e.colours.begin());
    Shade(e, q);
}

void ShadedQuadMemory::Draw(const Quad& q, const IRect& strip, const IRect& hidden, PixelBuffer& target,
                            const Lighting& lighting) {
    const auto drawAfresh = [&] {
        for (const IRect& part : OutsideColumns(strip, hidden)) DrawQuad(q, part, target, lighting);
    };
    if (!Suits(q, strip)) return drawAfresh();
    Entry* e = Find(q);
    // A quad's colours are kept from its second frame on: most that move, move every frame.
    if (!e) {
        Remember().used = true;
        return drawAfresh();
    }
    e->used = true;
    const auto shading = shading_.bytes();
    if (!e->held) {
        if (pixelsHeld_ >= Budget(strip)) return drawAfresh();
        Hold(*e, q, strip);  // the hidden columns too: the cover may move next frame
    } else if (!std::equal(e->shading.begin(), e->shading.end(), shading.begin(), shading.end())) {
        Reshade(*e, q, strip);
    }
    const std::uint32_t* px = e->colours.data();
    for (const RowPiece& piece : e->pieces) {
        if (hidden.Empty()) {
            BlendPiece(q, piece, strip, lighting, px, target);
        } else {
            // The left part blends a few colours past its end, into the hidden
            // columns, which are painted over; the right part starts a whole
            // group of four into the piece, so it ends as the piece does.
            auto [left, right] = OutsideColumns({piece.x0, piece.y, piece.x0 + piece.n, piece.y + 1}, hidden);
            if (!right.Empty()) right.x0 = piece.x0 + ((right.x0 - piece.x0) & ~3);
            for (const IRect& part : {left, right})
                if (!part.Empty())
                    BlendPiece(q, {piece.y, part.x0, part.x1 - part.x0}, strip, lighting, px + (part.x0 - piece.x0), target);
        }
        px += PaddedLength(piece.n);
    }
}

void ShadedQuadMemory::Touch(const Quad& q, const IRect& strip) {
    if (!Suits(q, strip)) return;
    if (Entry* e = Find(q)) e->used = true;
}

void ShadedQuadMemory::EndFrame() {
    std::size_t free = 0;
    for (auto e = entries_.begin(); e != entries_.end();) {
        if (!e->used && !e->key.empty()) {
            if (e->held) pixelsHeld_ -= e->colours.size() + e->samples.size();
            e->key.clear();
            e->held = false;
        }
        e->used = false;
        if (e->key.empty() && ++free > kMostFree) {
            e = entries_.erase(e);
            continue;
        }
        ++e;
    }
}

}  // namespace pulsereel::raster
