#pragma once
// Internal to the software device: the colours the large quads of one strip
// blended last frame, before the lights. A layer that does not change lies under
// one that does in most frames (a theme's lit backdrop under lights that move
// with the beat, a photo over it): its strips cannot be copied back whole, but
// the layer need not be sampled again, only lit and blended over what is below.
//
// Exact by construction: a quad is found by its signature without the lights
// (StripMemory's, which holds everything that decides its colours), and
// BlendPiece on its remembered colours gives the pixels DrawQuad gives.

#include <cstdint>
#include <vector>

#include "engine/render/CpuRaster.h"
#include "engine/render/StripMemory.h"

namespace pulsereel::raster {

class ShadedQuadMemory {
public:
    /// Draws the quad into the strip as DrawQuad does, from memory when this
    /// strip drew it last frame; a large sampled quad drawn in two frames running
    /// is remembered for the next.
    void Draw(const Quad& q, const IRect& strip, PixelBuffer& target, const Lighting& lighting);
    /// Keeps what is remembered of a quad not drawn this frame (its strip was copied back).
    void Touch(const Quad& q, const IRect& strip);
    /// Forgets the quads neither drawn nor touched this frame.
    void EndFrame();

    /// Off draws every quad afresh (for tests comparing the two).
    static void Use(bool on);

private:
    struct Entry {
        std::vector<std::uint8_t> key;  // empty: free, its room kept for the next quad
        std::vector<RowPiece> pieces;
        std::vector<std::uint32_t> pixels;  // each piece's PaddedLength, in order
        bool held = false;                  // pieces and pixels are the quad's; else only seen
        bool used = false;
    };
    /// The entry of the quad, or null; leaves its key in key_.
    Entry* Find(const Quad& q);
    /// A new entry for key_, seen but not held.
    Entry& Remember();
    void Hold(Entry& e, const Quad& q, const IRect& strip);

    std::vector<Entry> entries_;
    SignatureList key_;
    std::size_t pixelsHeld_ = 0;
};

}  // namespace pulsereel::raster
