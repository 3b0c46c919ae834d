#pragma once
// Internal to the software device: what one strip of a camera's picture looked
// like after the unchanged start of its item list last frame. Most of a frame's
// full-screen layers (a photo, its frame, the theme's lit and grey copies) do
// not change between beats; a strip whose list starts the same way as last time
// copies those pixels back instead of drawing the layers again.
//
// Exact by construction: the list is compared as signatures, the bytes of every
// value that decides an item's pixels (its texture's content stamp and, for lit
// items, the lights included), led by the strip's starting state (the clear
// colour, or "covered" when the first item paints every pixel). Equal
// signatures draw equal pixels, so a restored strip is what a full redraw gives.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/CpuRaster.h"

namespace pulsereel::raster {

/// The signatures of one strip's list, in drawing order.
class SignatureList {
public:
    void Clear();
    /// The starting state: `clear` holds the clear colour, empty when covered.
    void AddStart(std::span<const std::uint8_t> clear);
    void Add(const Quad& q, const Lighting& lighting);
    /// What decides a quad's samples (SamplePiece): its texels, mapping and fill.
    void AddSampling(const Quad& q);
    /// What turns its samples into its colours before the lights (ShadeSamples).
    void AddShading(const Quad& q);
    void Add(const Line& l);
    void Add(const Glow& g);

    std::size_t size() const { return offsets_.size(); }
    /// How many leading entries the two lists share.
    std::size_t SharedPrefix(const SignatureList& other) const;
    std::span<const std::uint8_t> bytes() const { return bytes_; }

private:
    template <class T>
    void Append(const T& value);
    void AppendQuad(const Quad& q);
    void AppendSampling(const Quad& q);
    void AppendShading(const Quad& q);
    void Close();

    std::vector<std::uint8_t> bytes_;
    std::vector<std::uint32_t> offsets_;  // end of each entry in bytes_
};

class StripMemory {
public:
    /// This frame's list; build it, then call Plan.
    SignatureList& current() { return current_; }

    /// Entries of the current list to take from the copy (0: start afresh), and
    /// after how many entries to keep a new copy (0: none). Entry 0 is the start.
    /// A copy that is not restored is dropped: it no longer matches.
    struct Steps {
        std::size_t restored = 0;
        std::size_t keepAfter = 0;
    };
    Steps Plan();

    void Restore(const IRect& area, PixelBuffer& target) const;
    void Keep(const IRect& area, const PixelBuffer& target, std::size_t entries);
    /// The current list becomes the one the next frame compares with.
    void EndFrame();

private:
    SignatureList current_, previous_;
    std::vector<std::uint8_t> pixels_;  // the strip's rows after `kept_` entries
    std::size_t kept_ = 0;
};

}  // namespace pulsereel::raster
