// pulsereel-contact-sheet: renders every particle template over its backgrounds
// at moments on and between beats, one PNG grid per template (time across, one
// row per background), so the content can be judged at a glance; with
// --thumbnails it writes each template's button picture instead.
//
//   pulsereel-contact-sheet OUTPUT_FOLDER [--thumbnails] [--song FILE] [--gain G]
//
// Backgrounds are the first theme and the first transition under
// content/prefabs/ when there are any, else the two stand-in photos alone. The
// song is a file given with --song, else the default song (content/audio), else a
// generated 120 BPM kick song; the gain is the export screen's sampler's unless
// --gain says otherwise.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDecoder.h"
#include "engine/data/Assets.h"
#include "engine/data/ObjectFile.h"
#include "engine/render/PngFile.h"
#include "tests/support/KickSong.h"
#include "tools/content/composition/CompositionStage.h"
#include "tools/content/contactsheet/SamplePhotos.h"
#include "tools/content/sprites/SpriteCanvas.h"

namespace pulsereel::contactsheet {
namespace {

using content::Composition;
using content::Reduced;

constexpr int kCellWidth = 240;  // a third of the picture: big enough to judge text and particles
constexpr int kCellHeight = 427;
constexpr int kLabelHeight = 36;
constexpr int kThumbnailWidth = 180;  // the template button's picture
constexpr int kThumbnailHeight = 320;
/// Moments shown: just after a kick (the beat value) and between kicks (the rest), at 120 BPM.
constexpr double kMoments[] = {1.07, 1.4, 2.07, 2.4, 3.57, 3.9};
constexpr double kThumbnailMoment = 2.07;
constexpr const char* kDefaultSong = "audio/DefaultSong.m4a";
constexpr const char* kExportScene = "scenes/_ExportScene.scene";

/// The spectrum gain of the export screen's sampler, so the sheets beat as the video will.
float ExportGain() {
    const nlohmann::json scene = ReadObjectFile(Assets::ContentRoot() / kExportScene, kExportScene);
    for (const auto& object : scene["objects"]) {
        for (const auto& component : object["components"]) {
            if (component["type"] == "AudioSpectrum") return component["fields"]["specturmMultipler"].get<float>();
        }
    }
    throw DataError(std::string(kExportScene) + " has no AudioSpectrum");
}

struct Row {
    std::string label;
    std::string background;  // content path, empty for the photo alone
    std::vector<TexturePtr> photos;
};

std::vector<std::string> PrefabsIn(const std::string& folder) {
    std::vector<std::string> paths;
    const std::filesystem::path dir = Assets::ContentRoot() / folder;
    if (std::filesystem::is_directory(dir)) {
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            if (entry.path().extension() == ".prefab") paths.push_back(folder + "/" + entry.path().filename().string());
        }
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

void Blit(PixelBuffer& sheet, const PixelBuffer& picture, int left, int top) {
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const std::uint8_t* s = picture.Row(y) + x * 4;
            std::uint8_t* d = sheet.Row(top + y) + (left + x) * 4;
            for (int c = 0; c < 4; ++c) d[c] = static_cast<std::uint8_t>(s[c] + d[c] * (255 - s[3]) / 255);
        }
    }
}

void Label(PixelBuffer& sheet, const std::string& text, int left, int top, int width) {
    sprites::SpriteCanvas strip(width, kLabelHeight);
    sprites::DrawText(strip, text, 20, {width / 2.0f, kLabelHeight / 2.0f}, sprites::kWhite);
    Blit(sheet, strip.ToPicture(), left, top);
}

bool WriteSheet(const std::string& templatePath, const std::vector<Row>& rows, const AudioClipPtr& song, float gain,
                const std::filesystem::path& file) {
    const int columns = static_cast<int>(std::size(kMoments));
    PixelBuffer sheet(kCellWidth * columns,
                      kLabelHeight * 2 + (kCellHeight + kLabelHeight) * static_cast<int>(rows.size()));
    for (std::size_t i = 3; i < sheet.rgba.size(); i += 4) sheet.rgba[i] = 255;
    Label(sheet, templatePath, 0, 0, sheet.width);
    for (int c = 0; c < columns; ++c) {
        char time[32];
        std::snprintf(time, sizeof time, "%.2f s%s", kMoments[c], c % 2 == 0 ? " (beat)" : "");
        Label(sheet, time, c * kCellWidth, kLabelHeight, kCellWidth);
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const int top = kLabelHeight * 2 + static_cast<int>(r) * (kCellHeight + kLabelHeight);
        Label(sheet, rows[r].label, 0, top, sheet.width);
        Composition composition({templatePath, rows[r].background, rows[r].photos, song, gain});
        for (int c = 0; c < columns; ++c) {
            composition.RunUntil(kMoments[c]);
            Blit(sheet, Reduced(composition.Picture(), kCellWidth, kCellHeight), c * kCellWidth, top + kLabelHeight);
        }
    }
    return SavePng(sheet, file.string());
}

int Run(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER [--thumbnails] [--song FILE] [--gain G]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path output = argv[1];
    bool thumbnails = false;
    AudioClipPtr song;
    std::optional<float> gain;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--thumbnails") == 0) {
            thumbnails = true;
        } else if (std::strcmp(argv[i], "--song") == 0 && i + 1 < argc) {
            AudioDecodeResult decoded = DecodeAudioFile(argv[++i], AudioFormat{});
            if (!decoded.clip) {
                std::fprintf(stderr, "%s: %s\n", argv[i], decoded.error.c_str());
                return 1;
            }
            song = decoded.clip;
        } else if (std::strcmp(argv[i], "--gain") == 0 && i + 1 < argc) {
            gain = std::stof(argv[++i]);
        } else {
            std::fprintf(stderr, "unknown argument %s\n", argv[i]);
            return 2;
        }
    }
    if (!song && std::filesystem::exists(Assets::ContentRoot() / kDefaultSong)) {
        song = Assets::Load<AudioClip>(kDefaultSong);
    }
    if (!song) song = test::MakeKickSong({.seconds = 6});
    try {
        if (!gain) gain = ExportGain();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    std::filesystem::create_directories(output);

    const std::vector<std::string> themes = PrefabsIn("prefabs/themes");
    const std::vector<std::string> transitions = PrefabsIn("prefabs/transitions");
    std::vector<Row> rows;
    const TexturePtr bright = BrightPhoto();
    const TexturePtr dim = DimPhoto();
    const TexturePtr thumbnailBackdrop = DimFullFrame();  // fills the button; effects show best on a dark picture
    rows.push_back({themes.empty() ? "over a bright photo" : "over theme " + themes.front(),
                    themes.empty() ? "" : themes.front(),
                    {bright}});
    rows.push_back({transitions.empty() ? "over a dim photo" : "over transition " + transitions.front(),
                    transitions.empty() ? "" : transitions.front(),
                    {dim, bright}});

    int failures = 0;
    for (const std::string& templatePath : PrefabsIn("prefabs/templates")) {
        const std::string stem = std::filesystem::path(templatePath).stem().string();
        bool ok = false;
        try {
            if (thumbnails) {
                Composition composition({templatePath, "", {thumbnailBackdrop}, song, *gain});
                composition.RunUntil(kThumbnailMoment);
                const std::string id = stem.substr(0, stem.find('_'));
                ok = SavePng(Reduced(composition.Picture(), kThumbnailWidth, kThumbnailHeight),
                             (output / (id + ".png")).string());
            } else {
                ok = WriteSheet(templatePath, rows, song, *gain, output / (stem + ".png"));
            }
        } catch (const std::exception& error) {
            std::fprintf(stderr, "%s: %s\n", templatePath.c_str(), error.what());
        }
        std::printf("%s %s\n", ok ? "wrote" : "FAILED", stem.c_str());
        failures += ok ? 0 : 1;
    }
    return failures == 0 ? 0 : 1;
}

}  // namespace
}  // namespace pulsereel::contactsheet

int main(int argc, char** argv) { return pulsereel::contactsheet::Run(argc, argv); }
