// Tumbling pieces for particles: each picture is a 4 x 4 sheet of one flat piece
// (a confetti strip, a square, a petal, a blossom) turning over in the air. Its
// width narrows to an edge and back as it flips, it rocks a little and its face
// catches the light, so falling particles flutter instead of sliding. Drawn
// white, shaded grey, so the particle colour tints them.

#include <algorithm>
#include <cmath>

#include "tools/content/sprites/SpriteGroups.h"

namespace pulsereel::sprites {

namespace {

constexpr int kTile = 64;  // the pieces are drawn at 12 to 48 pixels
constexpr int kTilesAcross = 4;
constexpr float kTumblePi = 3.14159265358979f;

/// A flat piece in tile coordinates around its centre (0, 0), unturned.
using PieceShape = std::function<float(Vec2)>;

void TumbleSheet(const SpriteWriter& write, const std::string& name, const PieceShape& piece) {
    SpriteCanvas sheet(kTile * kTilesAcross, kTile * kTilesAcross);
    constexpr int kFrames = kTilesAcross * kTilesAcross;
    for (int i = 0; i < kFrames; ++i) {
        const float turn = 2.0f * kTumblePi * static_cast<float>(i) / kFrames;  // one whole flip per loop
        const float facing = std::cos(turn);
        const float squeeze = std::max(std::fabs(facing), 0.08f);  // edge-on it is still a sliver
        const float rock = 0.35f * std::sin(turn);
        // Face-on the piece is lit; turned away, its back is in shade.
        const float light = facing > 0.0f ? 0.8f + 0.2f * facing : 0.72f + 0.08f * -facing;
        const Vec2 centre{static_cast<float>(i % kTilesAcross * kTile) + kTile * 0.5f,
                          static_cast<float>(i / kTilesAcross * kTile) + kTile * 0.5f};
        const Distance turned = [piece, centre, squeeze, rock](Vec2 p) {
            const Vec2 q = Rotated(p - centre, -rock);
            return piece({q.x / squeeze, q.y}) * squeeze;
        };
        const Area tile{static_cast<int>(centre.x) - kTile / 2, static_cast<int>(centre.y) - kTile / 2,
                        static_cast<int>(centre.x) + kTile / 2, static_cast<int>(centre.y) + kTile / 2};
        sheet.Paint(Solid(turned), {light, light, light, 1.0f}, tile);
    }
    write(name, sheet);
}

const bool kRegistered = RegisterSpriteGroup("particles", [](const SpriteWriter& write) {
    TumbleSheet(write, "tumble_strip", [](Vec2 p) { return Box({0.0f, 0.0f}, {8.0f, 24.0f}, 2.0f)(p); });
    TumbleSheet(write, "tumble_square", [](Vec2 p) { return Box({0.0f, 0.0f}, {17.0f, 17.0f}, 3.0f)(p); });
    TumbleSheet(write, "tumble_dot", [](Vec2 p) { return Circle({0.0f, 0.0f}, 18.0f)(p); });
    TumbleSheet(write, "tumble_triangle", [](Vec2 p) {
        return Polygon({{0.0f, -22.0f}, {20.0f, 14.0f}, {-20.0f, 14.0f}})(p);
    });
    // A petal: two offset discs overlapping, pointed at both ends.
    TumbleSheet(write, "tumble_petal", [](Vec2 p) {
        return std::max(Length(p - Vec2{-14.0f, 0.0f}) - 26.0f, Length(p - Vec2{14.0f, 0.0f}) - 26.0f);
    });
    // A five-petalled blossom with a small hollow heart.
    TumbleSheet(write, "tumble_blossom", [](Vec2 p) {
        float d = 1e9f;
        for (int k = 0; k < 5; ++k) {
            const Vec2 c = Rotated({0.0f, -13.0f}, 2.0f * kTumblePi * static_cast<float>(k) / 5.0f);
            d = std::min(d, Length(p - c) - 11.0f);
        }
        return std::max(d, 3.5f - Length(p));
    });
});

}  // namespace

}  // namespace pulsereel::sprites
