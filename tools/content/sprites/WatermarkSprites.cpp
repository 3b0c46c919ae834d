// Watermark pictures: the "Pulsereel" wordmark with its pulse logo, in a compact
// form for corners and a long one for the top and bottom edges.

#include "tools/content/sprites/SpriteGroups.h"

namespace pulsereel::sprites {

namespace {

constexpr Rgba kMark{1.0f, 1.0f, 1.0f, 0.9f};
constexpr Rgba kShadow{0.0f, 0.0f, 0.0f, 0.35f};
constexpr Rgba kPulse{1.0f, 0.3f, 0.55f, 1.0f};

/// The logo: a round badge crossed by a heartbeat line, `radius` pixels.
void PulseLogo(SpriteCanvas& c, Vec2 o, float radius) {
    c.Paint(Times(Halo(Circle(o, radius), radius * 0.3f), 0.5f), kShadow);
    c.Paint(Solid(Circle(o, radius)), kPulse);
    const float s = radius / 20.0f;
    const std::vector<Vec2> line{{-15, 0}, {-6, 0}, {-2, -10}, {3, 11}, {7, -4}, {9, 0}, {15, 0}};
    for (std::size_t i = 1; i < line.size(); ++i) {
        c.Paint(Solid(Segment(o + line[i - 1] * s, o + line[i] * s, 1.8f * s)), kWhite);
    }
}

void Wordmark(const SpriteWriter& write, const std::string& name, int width, int height, int textSize) {
    SpriteCanvas c(width, height);
    const float radius = height * 0.36f;
    const float textWidth = TextWidth("Pulsereel", textSize);
    const float gap = radius * 0.6f;
    const float left = (width - (radius * 2.0f + gap + textWidth)) * 0.5f;
    const Vec2 textCentre{left + radius * 2.0f + gap + textWidth * 0.5f, height * 0.5f};
    DrawText(c, "Pulsereel", textSize, textCentre + Vec2{1.5f, 1.5f}, kShadow);
    DrawText(c, "Pulsereel", textSize, textCentre, kMark);
    PulseLogo(c, {left + radius, height * 0.5f}, radius);
    write(name, c);
}

const bool kRegistered = RegisterSpriteGroup("watermark", [](const SpriteWriter& write) {
    Wordmark(write, "watermark_corner", 220, 64, 30);
    Wordmark(write, "watermark_edge", 360, 56, 28);
    SpriteCanvas logo(64, 64);
    PulseLogo(logo, logo.Centre(), 26.0f);
    write("watermark_logo", logo);
});

}  // namespace

}  // namespace pulsereel::sprites
