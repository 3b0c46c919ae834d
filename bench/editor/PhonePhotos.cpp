/*
 * Generates six patterned JPEG photos in the temporary folder and returns their paths as one
 * string. The string is kept for later calls in the process, and files already on disk are reused
 * across runs.
 */
#include "bench/editor/PhonePhotos.h"

#include <filesystem>
#include <fstream>

#include "engine/render/Texture.h"
#include "tests/support/ImageFixtures.h"

namespace pulsereel::bench {

namespace {

constexpr int kPhotoWidth = 4000;
constexpr int kPhotoHeight = 3000;
constexpr int kPhotos = 6;

}  // namespace

std::string SixPhonePhotoPaths() {
    static std::string paths;
    if (!paths.empty()) return paths;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "pulsereel-bench-editor";
    std::filesystem::create_directories(folder);
    for (int photo = 0; photo < kPhotos; ++photo) {
        const std::filesystem::path path = folder / ("photo" + std::to_string(photo) + ".jpg");
        // The path is added before the existence check, so a reused file is still listed. Existing
        // files are not compared with the code, so a new size or pattern takes effect only after
        // the old ones are deleted.
        paths += (photo > 0 ? "?" : "") + path.string();
        if (std::filesystem::exists(path)) continue;
        PixelBuffer pixels(kPhotoWidth, kPhotoHeight);
        for (int y = 0; y < kPhotoHeight; ++y)
            for (int x = 0; x < kPhotoWidth; ++x) {
                std::uint8_t* pixel = pixels.Row(y) + x * 4;
                // The value stays within 0 to 22, so red peaks at 229 + 22 = 251 and no channel
                // wraps past 255.
                const int texture = ((x * 7) ^ (y * 5) ^ (photo * 31)) % 23;
                pixel[0] = static_cast<std::uint8_t>(x * 230 / kPhotoWidth + texture);
                pixel[1] = static_cast<std::uint8_t>(y * 230 / kPhotoHeight + texture);
                pixel[2] = static_cast<std::uint8_t>(photo * 40 + texture);
                pixel[3] = 255;
            }
        const std::vector<std::uint8_t> bytes = test::EncodeJpeg(pixels, {.quality = 90});
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    return paths;
}

}  // namespace pulsereel::bench
