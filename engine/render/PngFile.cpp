/*
 * Encodes a picture to PNG in memory, then puts the file in place through a temporary neighbour.
 * Encoding comes before any file is opened, so a picture that can't be encoded leaves the disk
 * untouched.
 */
#include "engine/render/PngFile.h"

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/Log.h"

namespace pulsereel {

// Adding half of alpha before dividing rounds to nearest: channel 64 at alpha 128 gives (16320 +
// 64) / 128 = 128. Fully transparent pixels become black, which avoids dividing by zero, and a
// channel larger than its alpha is capped at 255.
PixelBuffer Unpremultiplied(const PixelBuffer& picture) {
    PixelBuffer out = picture;
    for (std::size_t i = 0; i + 3 < out.rgba.size(); i += 4) {
        const int a = out.rgba[i + 3];
        if (a == 255) continue;
        for (int c = 0; c < 3; ++c)
            out.rgba[i + c] = a == 0 ? 0 : static_cast<std::uint8_t>(std::min(255, (out.rgba[i + c] * 255 + a / 2) / a));
    }
    return out;
}

bool SavePng(const PixelBuffer& picture, const std::string& path) {
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgba.size() != static_cast<std::size_t>(picture.width) * picture.height * 4) {
        Log::Error("PNG: nothing to write to " + path);
        return false;
    }
    const PixelBuffer straight = Unpremultiplied(picture);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With no buffer, libpng only reports the size needed; the second call does the writing.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, straight.rgba.data(), 0, nullptr)) {
        Log::Error(std::string("PNG: cannot encode ") + path + ": " + image.message);
        return false;
    }
    std::vector<std::uint8_t> bytes(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, straight.rgba.data(), 0, nullptr)) {
        Log::Error(std::string("PNG: cannot encode ") + path + ": " + image.message);
        return false;
    }
    const std::string partial = path + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(size));
        // Closing flushes the last buffered bytes, so a full disk shows up in the check below,
        // before the rename.
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);
            Log::Error("PNG: cannot write " + path);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(partial, path, ec);
    if (ec) {
        std::filesystem::remove(partial, ec);
        Log::Error("PNG: cannot write " + path);
        return false;
    }
    return true;
}

}  // namespace pulsereel
