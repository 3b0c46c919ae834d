// pulsereel-icon FOLDER: writes the program's icon as FOLDER/hicolor/NxN/apps/org.pulsereel.app.png
// at the sizes desktops look for. Drawn from shapes at each size rather than scaled
// from one picture, so the small sizes stay crisp.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/render/PngFile.h"

namespace {

using pulsereel::PixelBuffer;

constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};

struct Rgb {
    float r, g, b;
};
constexpr Rgb kTopLeft{0.98f, 0.36f, 0.55f};
constexpr Rgb kBottomRight{0.45f, 0.22f, 0.85f};

/// Signed distance to a rounded square centred at the origin (negative inside).
float RoundedSquare(float x, float y, float half, float radius) {
    const float qx = std::abs(x) - half + radius, qy = std::abs(y) - half + radius;
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

/// Signed distance to the play triangle pointing right (negative inside), in units of the icon.
float PlayTriangle(float x, float y) {
    // Vertices (-0.16, -0.22), (-0.16, 0.22), (0.24, 0): the distance to the three edges.
    const float left = -0.16f - x;
    const float slope = 0.22f / 0.40f, length = std::sqrt(1.0f + slope * slope);
    const float upper = (y - (0.22f - slope * (x + 0.16f))) / length;
    const float lower = (-(y) - (0.22f - slope * (x + 0.16f))) / length;
    return std::max({left, upper, lower});
}

/// Coverage 0..1 of a shape at a pixel from its signed distance in pixels.
float Coverage(float distancePixels) { return std::clamp(0.5f - distancePixels, 0.0f, 1.0f); }

PixelBuffer DrawIcon(int size) {
    PixelBuffer icon(size, size);
    const float s = static_cast<float>(size);
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            // Units: the icon spans -0.5..0.5, y down.
            const float x = (static_cast<float>(px) + 0.5f) / s - 0.5f, y = (static_cast<float>(py) + 0.5f) / s - 0.5f;
            const float body = Coverage(RoundedSquare(x, y, 0.46f, 0.12f) * s);
            const float t = std::clamp((x + y) * 0.5f + 0.5f, 0.0f, 1.0f);
            float r = kTopLeft.r + (kBottomRight.r - kTopLeft.r) * t;
            float g = kTopLeft.g + (kBottomRight.g - kTopLeft.g) * t;
            float b = kTopLeft.b + (kBottomRight.b - kTopLeft.b) * t;
            // A ring pulsing out of the play sign, and the sign itself in white.
            const float ring = Coverage((std::abs(std::hypot(x + 0.02f, y) - 0.34f) - 0.025f) * s) * 0.55f;
            const float play = Coverage(PlayTriangle(x, y) * s);
            const float white = std::max(ring, play);
            r += (1.0f - r) * white;
            g += (1.0f - g) * white;
            b += (1.0f - b) * white;
            std::uint8_t* pixel = icon.Row(py) + px * 4;
            // Premultiplied, as the engine's pictures are.
            pixel[0] = static_cast<std::uint8_t>(std::lround(r * body * 255.0f));
            pixel[1] = static_cast<std::uint8_t>(std::lround(g * body * 255.0f));
            pixel[2] = static_cast<std::uint8_t>(std::lround(b * body * 255.0f));
            pixel[3] = static_cast<std::uint8_t>(std::lround(body * 255.0f));
        }
    }
    return icon;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pulsereel-icon FOLDER\n");
        return 2;
    }
    for (const int size : kIconSizes) {
        const std::string side = std::to_string(size);
        const std::filesystem::path folder = std::filesystem::path(argv[1]) / "hicolor" / (side + "x" + side) / "apps";
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        const std::filesystem::path file = folder / "org.pulsereel.app.png";
        if (error || !pulsereel::SavePng(DrawIcon(size), file.string())) {
            std::fprintf(stderr, "pulsereel-icon: cannot write %s\n", file.string().c_str());
            return 1;
        }
    }
    return 0;
}
