// pulsereel-contact-sheet: renders every particle template over its backgrounds
// at moments on and between beats, one PNG grid per template (time across, one
// row per background), so the content can be judged at a glance; with
// --thumbnails it writes each template's button picture instead. With --themes
// it writes one sheet of every theme (a portrait and a landscape photo, at rest
// and on a beat); with --transitions one sheet per transition (frames across
// each of its changes, over six photos of mixed shapes).
//
//   pulsereel-contact-sheet OUTPUT_FOLDER [--thumbnails | --themes | --transitions] [--song FILE] [--gain G]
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
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDecoder.h"
#include "engine/data/Assets.h"
#include "engine/data/ObjectFile.h"
#include "engine/core/Time.h"
#include "engine/render/PngFile.h"
#include "engine/ui/Animator.h"
#include "module/editor/ImageSetupManager.h"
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

/// A grid of labelled pictures: one title over columns of timed cells, rows labelled.
class Grid {
public:
    Grid(const std::string& title, const std::vector<std::string>& columns, int rows)
        : columns_(static_cast<int>(columns.size())),
          sheet_(kCellWidth * columns_, kLabelHeight * 2 + (kCellHeight + kLabelHeight) * rows) {
        for (std::size_t i = 3; i < sheet_.rgba.size(); i += 4) sheet_.rgba[i] = 255;
        Label(sheet_, title, 0, 0, sheet_.width);
        for (int c = 0; c < columns_; ++c) Label(sheet_, columns[static_cast<std::size_t>(c)], c * kCellWidth, kLabelHeight, kCellWidth);
    }
    void RowLabel(int row, const std::string& text) { Label(sheet_, text, 0, Top(row), sheet_.width); }
    void Put(int row, int column, const PixelBuffer& frame) {
        Blit(sheet_, Reduced(frame, kCellWidth, kCellHeight), column * kCellWidth, Top(row) + kLabelHeight);
    }
    bool Save(const std::filesystem::path& file) const { return SavePng(sheet_, file.string()); }

private:
    static int Top(int row) { return kLabelHeight * 2 + row * (kCellHeight + kLabelHeight); }
    int columns_;
    PixelBuffer sheet_;
};

bool WriteSheet(const std::string& templatePath, const std::vector<Row>& rows, const AudioClipPtr& song, float gain,
                const std::filesystem::path& file) {
    std::vector<std::string> columns;
    for (std::size_t c = 0; c < std::size(kMoments); ++c) {
        char time[32];
        std::snprintf(time, sizeof time, "%.2f s%s", kMoments[c], c % 2 == 0 ? " (beat)" : "");
        columns.push_back(time);
    }
    Grid grid(templatePath, columns, static_cast<int>(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        grid.RowLabel(static_cast<int>(r), rows[r].label);
        Composition composition({templatePath, rows[r].background, rows[r].photos, song, gain});
        for (std::size_t c = 0; c < std::size(kMoments); ++c) {
            composition.RunUntil(kMoments[c]);
            grid.Put(static_cast<int>(r), static_cast<int>(c), composition.Picture());
        }
    }
    return grid.Save(file);
}

/// Theme sheet moments: between kicks, then just after one, at 120 BPM.
constexpr double kThemeMoments[] = {1.4, 2.07};

bool WriteThemeSheet(const std::vector<std::string>& themes, const AudioClipPtr& song, float gain, const std::filesystem::path& file) {
    const std::pair<TexturePtr, std::string> photos[] = {{BrightPhoto(), "portrait"}, {LandscapePhoto(), "landscape"}};
    std::vector<std::string> columns;
    for (const auto& photo : photos)
        for (const double moment : kThemeMoments) columns.push_back(photo.second + (moment == kThemeMoments[1] ? " (beat)" : " (rest)"));
    Grid grid("every theme", columns, static_cast<int>(themes.size()));
    for (std::size_t r = 0; r < themes.size(); ++r) {
        grid.RowLabel(static_cast<int>(r), themes[r]);
        int column = 0;
        for (const auto& photo : photos) {
            Composition composition({"", themes[r], {photo.first}, song, gain});
            for (const double moment : kThemeMoments) {
                composition.RunUntil(moment);
                grid.Put(static_cast<int>(r), column++, composition.Picture());
            }
        }
    }
    return grid.Save(file);
}

/// Seconds after a change of photo shown across a transition's row, after the
/// frame before it: through its motion to the photo at rest.
constexpr double kChangeMoments[] = {0.04, 0.1, 0.17, 0.24, 0.3, 0.37, 0.44, 0.54, 0.67, 1.3};
constexpr double kSecondsPerPhoto = 2.0;  // the slideshow clock's step over the sheet's song

bool WriteTransitionSheet(const std::string& transition, const std::vector<TexturePtr>& photos, float gain,
                          const std::filesystem::path& file) {
    const AudioClipPtr song = test::MakeKickSong({.seconds = kSecondsPerPhoto * static_cast<double>(photos.size())});
    std::vector<std::string> columns = {"before"};
    for (const double moment : kChangeMoments) {
        char label[32];
        std::snprintf(label, sizeof label, "+%.2f s", moment);
        columns.push_back(label);
    }
    const int changes = static_cast<int>(photos.size()) - 1;
    Grid grid(transition, columns, changes);
    Composition composition({"", transition, photos, song, gain});
    const Handle<Animator> animator = composition.Background()->GetComponent<ImageSetupManager>()->animator;
    for (int change = 0; change < changes; ++change) {
        grid.RowLabel(change, "photo " + std::to_string(change + 1) + " to " + std::to_string(change + 2) + " (" +
                                  photos[static_cast<std::size_t>(change)]->name + " to " +
                                  photos[static_cast<std::size_t>(change) + 1]->name + ")");
        // The clock moves on by frames, so the change is found rather than reckoned.
        const std::string arriving = "Image" + std::to_string(change + 1);
        PixelBuffer before = composition.Picture();
        while (animator->currentState() != arriving) {
            before = composition.Picture();
            composition.Step();
        }
        grid.Put(change, 0, before);
        const double start = Time::GameTime();
        for (std::size_t c = 0; c < std::size(kChangeMoments); ++c) {
            composition.RunUntil(start + kChangeMoments[c]);
            grid.Put(change, static_cast<int>(c) + 1, composition.Picture());
        }
    }
    return grid.Save(file);
}

int Run(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER [--thumbnails | --themes | --transitions] [--song FILE] [--gain G]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path output = argv[1];
    bool thumbnails = false, themeSheet = false, transitionSheets = false;
    AudioClipPtr song;
    std::optional<float> gain;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--thumbnails") == 0) {
            thumbnails = true;
        } else if (std::strcmp(argv[i], "--themes") == 0) {
            themeSheet = true;
        } else if (std::strcmp(argv[i], "--transitions") == 0) {
            transitionSheets = true;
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
    int failures = 0;
    const auto report = [&](const std::string& name, const std::function<bool()>& write) {
        bool ok = false;
        try {
            ok = write();
        } catch (const std::exception& error) {
            std::fprintf(stderr, "%s: %s\n", name.c_str(), error.what());
        }
        std::printf("%s %s\n", ok ? "wrote" : "FAILED", name.c_str());
        failures += ok ? 0 : 1;
    };
    if (themeSheet || transitionSheets) {
        if (themeSheet) report("themes", [&] { return WriteThemeSheet(themes, song, *gain, output / "themes.png"); });
        if (transitionSheets) {
            const std::vector<TexturePtr> photos = MixedPhotos();
            for (const std::string& transition : transitions) {
                const std::string stem = std::filesystem::path(transition).stem().string();
                report(stem, [&] { return WriteTransitionSheet(transition, photos, *gain, output / ("transition_" + stem + ".png")); });
            }
        }
        return failures == 0 ? 0 : 1;
    }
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

    for (const std::string& templatePath : PrefabsIn("prefabs/templates")) {
        const std::string stem = std::filesystem::path(templatePath).stem().string();
        report(stem, [&] {
            if (!thumbnails) return WriteSheet(templatePath, rows, song, *gain, output / (stem + ".png"));
            Composition composition({templatePath, "", {thumbnailBackdrop}, song, *gain});
            composition.RunUntil(kThumbnailMoment);
            const std::string id = stem.substr(0, stem.find('_'));
            return SavePng(Reduced(composition.Picture(), kThumbnailWidth, kThumbnailHeight), (output / (id + ".png")).string());
        });
    }
    return failures == 0 ? 0 : 1;
}

}  // namespace
}  // namespace pulsereel::contactsheet

int main(int argc, char** argv) { return pulsereel::contactsheet::Run(argc, argv); }
