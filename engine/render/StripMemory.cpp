/*
 * Records what a strip draws as a list of byte signatures and keeps a copy of its pixels after a
 * stable run of entries, so a later frame can start from the copy. Plan compares this frame's list
 * with the last one's and decides how many entries to restore and after which to keep a new copy.
 * Restore and Keep move the pixels, and EndFrame makes this frame's list the previous one. Plan
 * therefore needs the full current list, before EndFrame swaps it.
 */
#include "engine/render/StripMemory.h"

#include <cstring>

namespace pulsereel::raster {

namespace {

// A copy pays only when it saves drawing at least one item over the start.
constexpr std::size_t kFewestEntriesKept = 2;

enum class Tag : std::uint8_t { Start, Quad, Line, Glow };

}  // namespace

void SignatureList::Clear() {
    bytes_.clear();
    offsets_.clear();
}

template <class T>
void SignatureList::Append(const T& value) {
    // The object's raw bytes go in, so values match only when their bytes do: 0.0 and -0.0 differ.
    const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
    bytes_.insert(bytes_.end(), p, p + sizeof(T));
}

void SignatureList::Close() { offsets_.push_back(static_cast<std::uint32_t>(bytes_.size())); }

void SignatureList::AddStart(std::span<const std::uint8_t> clear) {
    Append(Tag::Start);
    bytes_.insert(bytes_.end(), clear.begin(), clear.end());
    Close();
}

void SignatureList::Add(const Quad& q, const Lighting& lighting) {
    AppendQuad(q);
    // Only a lit quad carries the lights, so moving them leaves the entries of unlit quads
    // matching.
    if (q.shade.lit) {
        Append(lighting.ambient);
        for (const Light& light : lighting.lights) Append(light);
    }
    Close();
}

void SignatureList::AddSampling(const Quad& q) {
    AppendSampling(q);
    Close();
}

void SignatureList::AddShading(const Quad& q) {
    AppendShading(q);
    Close();
}

void SignatureList::AppendQuad(const Quad& q) {
    Append(Tag::Quad);
    AppendSampling(q);
    AppendShading(q);
    // The blend mode stays out of AppendShading because ShadedQuadMemory keeps colours from before
    // blending.
    Append(q.shade.blend);
}

void SignatureList::AppendSampling(const Quad& q) {
    Append(q.bounds);
    Append(q.toUv);
    // Only the value of texels is recorded, not the picture behind it, so new contents at the same
    // place show only through texelsStamp.
    Append(q.texels);
    Append(q.texelsStamp);
    Append(q.toTexel);
    for (const int v : {q.clampX0, q.clampY0, q.clampX1, q.clampY1, q.dx, q.dy, q.fillOrigin}) Append(v);
    for (const bool v : {q.direct, q.opaqueTexels, q.fillClockwise}) Append(v);
    Append(q.fill);
    Append(q.fillAmount);
}

void SignatureList::AppendShading(const Quad& q) {
    const Shade& s = q.shade;
    Append(s.k);
    for (const bool v : {s.identity, s.lit}) Append(v);
    Append(s.grayAmount);
    Append(s.tone);
    Append(s.toneFactor);
    if (const Gradient* g = q.gradient.get()) {
        // The ramps are made from these.
        for (const float v : {g->gu, g->gv, g->g0, g->offU, g->offV}) Append(v);
        Append(g->colors);
        Append(!g->ramp.empty());
    }
}

void SignatureList::Add(const Line& l) {
    Append(Tag::Line);
    Append(l.bounds);
    Append(l.halfWidth);
    Append(l.shade.blend);
    Append(l.shade.k);
    for (const auto& segment : l.segments) Append(segment);
    Close();
}

void SignatureList::Add(const Glow& g) {
    Append(Tag::Glow);
    Append(g.bounds);
    for (const float v : {g.cx, g.cy, g.radius2}) Append(v);
    Append(g.color);
    Close();
}

std::size_t SignatureList::SharedPrefix(const SignatureList& other) const {
    const std::size_t n = std::min(size(), other.size());
    std::uint32_t begin = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t end = offsets_[i];
        // Equal ends mean equal lengths, since the earlier entries matched: ends 5, 40 against 5,
        // 44 share at most 1 entry.
        if (end != other.offsets_[i] || std::memcmp(bytes_.data() + begin, other.bytes_.data() + begin, end - begin) != 0)
            return i;
        begin = end;
    }
    return n;
}

StripMemory::Steps StripMemory::Plan() {
    const std::size_t shared = current_.SharedPrefix(previous_);
    Steps steps;
    // With 5 entries kept, 7 shared restores 5 and keeps anew after 7; 4 shared drops the copy,
    // restores none and keeps after 4.
    if (kept_ >= kFewestEntriesKept && shared >= kept_) steps.restored = kept_;
    else kept_ = 0;
    if (shared >= kFewestEntriesKept && shared > steps.restored) steps.keepAfter = shared;
    return steps;
}

// The area must have the size given to Keep, as the rows are packed at its width.
void StripMemory::Restore(const IRect& area, PixelBuffer& target) const {
    const auto rowBytes = static_cast<std::size_t>(area.x1 - area.x0) * 4;
    for (int y = area.y0; y < area.y1; ++y)
        std::memcpy(target.Row(y) + static_cast<std::ptrdiff_t>(area.x0) * 4,
                    pixels_.data() + static_cast<std::size_t>(y - area.y0) * rowBytes, rowBytes);
}

void StripMemory::Keep(const IRect& area, const PixelBuffer& target, std::size_t entries) {
    const auto rowBytes = static_cast<std::size_t>(area.x1 - area.x0) * 4;
    pixels_.resize(rowBytes * static_cast<std::size_t>(area.y1 - area.y0));
    for (int y = area.y0; y < area.y1; ++y)
        std::memcpy(pixels_.data() + static_cast<std::size_t>(y - area.y0) * rowBytes,
                    target.Row(y) + static_cast<std::ptrdiff_t>(area.x0) * 4, rowBytes);
    kept_ = entries;
}

void StripMemory::EndFrame() { std::swap(current_, previous_); }

}  // namespace pulsereel::raster
