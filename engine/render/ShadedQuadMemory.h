#pragma once
// Internal to the software device: the colours the large quads of one strip
// blended last frame, before the lights. A layer that does not change lies under
// one that does in most frames (a theme's lit backdrop under lights that move
// with the beat, a photo over it): its strips cannot be copied back whole, but
// the layer need not be sampled again, only lit and blended over what is below.
// A beat that changes only a layer's colours (a tint, a grey or a tone) shades
// its remembered samples again instead of sampling its texels.
//
// Exact by construction: a quad is found by the signature of its sampling
// (StripMemory's, which holds everything that decides its samples), its colours
// are those samples shaded as its shading signature says, and BlendPiece on them
// gives the pixels DrawQuad gives.

#include <cstdint>
#include <vector>

#include "engine/render/CpuRaster.h"
#include "engine/render/StripMemory.h"

namespace pulsereel::raster {

class ShadedQuadMemory {
public:
    /// Draws the quad into the strip as DrawQuad does, from memory when this
    /// strip drew it last frame; a large sampled quad drawn in two frames running
    /// is remembered for the next. The `hidden` columns (empty: none), which a
    /// later item covers opaquely, may be left as they are or blended anyhow.
    void Draw(const Quad& q, const IRect& strip, const IRect& hidden, PixelBuffer& target, const Lighting& lighting);
    /// Keeps what is remembered of a quad not drawn this frame (its strip was copied back).
    void Touch(const Quad& q, const IRect& strip);
    /// Forgets the quads neither drawn nor touched this frame.
    void EndFrame();

    /// Off draws every quad afresh (for tests comparing the two).
    static void Use(bool on);

private:
    struct Entry {
        std::vector<std::uint8_t> key;  // the sampling; empty: free, its room kept for the next quad
        std::vector<RowPiece> pieces;
        std::vector<std::uint32_t> colours;  // each piece's PaddedLength, in order, shaded as `shading` says
        std::vector<std::uint32_t> samples;  // the same before shading, once the shading has changed; else empty
        std::vector<std::uint8_t> shading;
        bool held = false;                  // pieces and colours are the quad's; else only seen
        bool used = false;
    };
    /// An entry of the quad's sampling not used yet this frame, the one of its
    /// shading if there is one, or null; leaves its keys in key_ and shading_.
    Entry* Find(const Quad& q);
    /// A new entry for key_, seen but not held.
    Entry& Remember();
    void Hold(Entry& e, const Quad& q, const IRect& strip);
    /// New colours for a held quad whose shading (shading_) changed.
    void Reshade(Entry& e, const Quad& q, const IRect& strip);
    /// The samples of e's pieces into px.
    static void Sample(const Entry& e, const Quad& q, std::uint32_t* px);
    /// e's colours, holding its samples, take the shading in shading_.
    void Shade(Entry& e, const Quad& q);

    std::vector<Entry> entries_;
    SignatureList key_, shading_;
    std::size_t pixelsHeld_ = 0;
};

}  // namespace pulsereel::raster
