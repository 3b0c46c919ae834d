#pragma once
// Helpers for the renderer's tests: a device with a small picture, a camera that
// maps one world unit to one pixel, and pixel access.

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "engine/media/FileBytes.h"
#include "engine/media/ImageDecoder.h"
#include "engine/render/CpuRenderDevice.h"

namespace pulsereel::test {

using Pixel = std::array<int, 4>;

inline Pixel At(const PixelBuffer& b, int x, int y) {
    const std::uint8_t* p = b.Row(y) + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

inline std::shared_ptr<Texture> MakeTexture(int w, int h, const std::function<Pixel(int, int)>& color) {
    PixelBuffer pb(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Pixel c = color(x, y);
            for (int i = 0; i < 4; ++i) pb.Row(y)[x * 4 + i] = static_cast<std::uint8_t>(c[i]);
        }
    return std::make_shared<Texture>(std::move(pb));
}

/// A picture file read back through the image decoder (premultiplied); none when unreadable.
inline std::optional<PixelBuffer> ReadPicture(const std::filesystem::path& path) {
    const FileBytes file = ReadFileBytes(path);
    if (!file.error.empty()) return std::nullopt;
    DecodedImage decoded = DecodeImage(file.bytes);
    if (!decoded.texture) return std::nullopt;
    return decoded.texture->pixels();
}

/// A w x h picture where world x is the pixel column and world y counts up from the bottom edge.
struct PixelScene {
    CpuRenderDevice device;
    RenderTargetPtr target;
    RenderCamera camera;
    DrawList list;

    PixelScene(int w, int h, int threads = 1) : device(threads, w, h) {
        target = device.CreateRenderTarget(w, h, 0);
        camera.target = target;
        camera.position = {w * 0.5f, h * 0.5f};
        camera.orthographicSize = h * 0.5f;
        camera.background = {0, 0, 0, 0};
    }
    /// A rectangle given in pixels from the top left, as world units.
    RectF Rect(float x0, float y0, float x1, float y1) const {
        const auto h = static_cast<float>(target->height());
        return {x0, h - y1, x1, h - y0};
    }
    QuadItem Quad(float x0, float y0, float x1, float y1, Color color = Color::White()) const {
        QuadItem q;
        q.rect = Rect(x0, y0, x1, y1);
        q.color = color;
        return q;
    }
    const PixelBuffer& Render() {
        device.Render(camera, list);
        return target->pixels();
    }
};

}  // namespace pulsereel::test
