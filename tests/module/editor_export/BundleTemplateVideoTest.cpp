// A downloaded template: the built-in template 18 packed into a bundle with the
// materials and pictures it names, loaded in the editor the way the store's
// selection does (the export state names the bundle's template, then the bundle
// loads), shown in the preview, and exported from the bundle.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <algorithm>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/bundle/BundlePacker.h"
#include "engine/core/GameObject.h"
#include "engine/render/PngFile.h"
#include "module/catalogue/LoadTemplate.h"
#include "module/editor/SettingController.h"
#include "module/export/ExportController.h"
#include "tests/module/editor_export/EditorToVideoFixture.h"

namespace pulsereel::test {
namespace {

constexpr const char* kBundlePrefab = "BirthdayGlowDownloaded";
constexpr const char* kTemplateRoot = "BirthdayGlow";  ///< the root object of template 18

std::string ContentFile(const std::string& relative) {
    std::ifstream in(std::filesystem::path(PULSEREEL_SOURCE_DIR) / "content" / relative, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

/// The asset paths a prefab or material names (quoted strings ending in the
/// extension), in order, each once.
std::vector<std::string> NamedPaths(const std::string& text, const std::string& extension) {
    std::vector<std::string> paths;
    for (std::size_t open = text.find('"'); open != std::string::npos;) {
        const std::size_t close = text.find('"', open + 1);
        if (close == std::string::npos) break;
        const std::string quoted = text.substr(open + 1, close - open - 1);
        if (quoted.ends_with("." + extension) && std::ranges::find(paths, quoted) == paths.end()) paths.push_back(quoted);
        open = text.find('"', close + 1);
    }
    return paths;
}

std::string Stem(const std::string& path) { return std::filesystem::path(path).stem().string(); }

/// A built-in template as a bundle holds it: the prefab, its materials, their pictures and its own.
std::filesystem::path PackBuiltInTemplate(const std::string& prefabFile, const std::filesystem::path& output) {
    BundleSource source;
    source.name = "Downloaded";
    const std::string prefab = ContentFile(prefabFile);
    source.prefabs.push_back({kBundlePrefab, "prefabs/" + std::string(kBundlePrefab) + ".json", prefab});
    std::vector<std::string> pictures = NamedPaths(prefab, "png");
    for (const std::string& path : NamedPaths(prefab, "mat")) {
        const std::string material = ContentFile(path);
        source.materials.push_back({Stem(path), path, material});
        for (const std::string& picture : NamedPaths(material, "png"))
            if (std::ranges::find(pictures, picture) == pictures.end()) pictures.push_back(picture);
    }
    for (const std::string& path : pictures) source.textures.push_back({Stem(path), path, ContentFile(path)});
    std::string error;
    EXPECT_TRUE(WriteBundleFile(source, output, error)) << error;
    return output;
}

class BundleTemplateVideoTest : public EditorToVideoTest {};

TEST_F(BundleTemplateVideoTest, ATemplateFromABundlePreviewsAndExportsFromTheBundle) {
    const std::string song = WriteSong("kicks.wav");
    Send("CategoryManagement", "OnLoadUserData",
         nlohmann::json{{"themeid", 1}, {"sound", song}, {"image", WritePhoto("photo.jpg", 0xE04060)}, {"songname", "Kicks"},
                        {"selectedThemeId", "0"}}
             .dump());
    Run(0.5);

    // What the store's selection writes before it starts the load.
    ExportController& state = *ExportController::instance;
    state.shouldLoadPartileFromBundle = true;
    state.prefabName = kBundlePrefab;
    const std::filesystem::path bundle = PackBuiltInTemplate("prefabs/templates/18_BirthdayGlow.prefab", folder / "18.bundle");
    LoadTemplate::instance->LoadParticleAssetBundle("18", bundle.string(), kBundlePrefab);
    for (int frame = 0; frame < 300 && LoadTemplate::instance->IsCoroutineRunning("MakeAssetBundleCreateRequestAndLoad"); ++frame)
        engine.RunFrame();
    ASSERT_TRUE(SettingController::instance->selectedParticleTemplate);
    EXPECT_EQ(SettingController::instance->selectedParticleTemplate->name, kTemplateRoot) << "in place of template 1";
    ASSERT_NE(state.particleBundle, nullptr);

    // The song from its start with the bundle's template in place, as the video will have it.
    Send("CategoryManagement", "LoadSound", song);
    const std::map<double, PixelBuffer> kept = KeepPreview({0.5, 1.0});
    ASSERT_EQ(kept.size(), 2u);
    const std::filesystem::path video = ExportAt720();
    ASSERT_FALSE(video.empty());
    // The last built-in template is still 1: template 18 there can only have come from the bundle.
    EXPECT_TRUE(GameObject::Find(kTemplateRoot)) << "the export screen placed the bundle's template";
    const std::vector<DecodedPicture> pictures = DecodePictures(video);
    for (const auto& [songTime, preview] : kept) {
        const double psnr = Psnr(preview, PictureAt(pictures, songTime), 720, 1280);
        if (const char* keep = std::getenv("PULSEREEL_SCREENSHOTS"))
            SavePng(ToRgba(PictureAt(pictures, songTime), 720, 1280), std::string(keep) + "/bundle_" + std::to_string(static_cast<int>(songTime * 1000)) + "ms_video.png");
        RecordProperty("bundle_" + std::to_string(static_cast<int>(songTime * 1000)) + "ms_psnr_dB", std::to_string(psnr));
        EXPECT_GE(psnr, kSamePictureDb) << "at " << songTime << " s";
    }
}

}  // namespace
}  // namespace pulsereel::test
