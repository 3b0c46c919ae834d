// What the user sees is what the video holds: compositions made in the editor
// by host messages only, kept from the preview at song times, then exported at
// 720 by the export button and decoded; the two pictures at the same song time
// must be the same picture.

#include <gtest/gtest.h>

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/render/PngFile.h"
#include "module/editor/SettingController.h"
#include "module/export/ExportController.h"
#include "tests/module/editor_export/EditorToVideoFixture.h"

namespace pulsereel::test {
namespace {

class PreviewMatchesVideoTest : public EditorToVideoTest {
protected:
    /// The song times kept: past the photos' arrival, on and between the kicks.
    const std::vector<double> kTimes{0.5, 1.0};

    void ExpectVideoShowsPreview(const std::map<double, PixelBuffer>& kept) {
        ASSERT_EQ(kept.size(), kTimes.size()) << "the song played";
        const std::filesystem::path video = ExportAt720();
        ASSERT_FALSE(video.empty());
        const FileFacts facts = Inspect(video);
        ASSERT_EQ(facts.video.width, 720);
        ASSERT_EQ(facts.video.height, 1280);
        const std::vector<DecodedPicture> pictures = DecodePictures(video);
        ASSERT_FALSE(pictures.empty());
        for (const auto& [songTime, preview] : kept) {
            const DecodedPicture& recorded = PictureAt(pictures, songTime);
            const double psnr = Psnr(preview, recorded, 720, 1280);
            const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name() + std::string("_") +
                                     std::to_string(static_cast<int>(songTime * 1000)) + "ms";
            RecordProperty(name + "_psnr_dB", std::to_string(psnr));
            if (const char* keep = std::getenv("PULSEREEL_SCREENSHOTS")) {
                SavePng(preview, std::string(keep) + "/" + name + "_preview.png");
                SavePng(ToRgba(recorded, 720, 1280), std::string(keep) + "/" + name + "_video.png");
            }
            EXPECT_GE(psnr, kSamePictureDb) << "at " << songTime << " s of the song";
        }
    }
    std::string UserData(int templateId, const std::string& image, const std::string& themeIndex) {
        return nlohmann::json{{"themeid", templateId}, {"sound", WriteSong("kicks.wav")}, {"image", image},
                              {"songname", "Kicks"}, {"selectedThemeId", themeIndex}}
            .dump();
    }
};

TEST_F(PreviewMatchesVideoTest, OnePhotoInATheme) {
    Send("CategoryManagement", "OnLoadUserData", UserData(18, WritePhoto("photo.jpg", 0xE04060), "0"));
    ExpectVideoShowsPreview(KeepPreview(kTimes));
}

TEST_F(PreviewMatchesVideoTest, SixPhotosInATransition) {
    std::string paths;
    for (int photo = 0; photo < 6; ++photo)
        paths += (photo > 0 ? "?" : "") + WritePhoto("photo" + std::to_string(photo) + ".jpg", 0x203040u * (photo + 1));
    Send("CategoryManagement", "LoadDefaultMultipleImageData", paths);
    Send("CategoryManagement", "LoadSound", WriteSong("kicks.wav"));
    ExpectVideoShowsPreview(KeepPreview(kTimes));
    EXPECT_TRUE(ExportController::instance->selectedMultipleImage);
    EXPECT_EQ(ExportController::instance->id.size(), 6u);
}

// The song played to its end and replayed: the preview starts over with it.
TEST_F(PreviewMatchesVideoTest, OnePhotoInAThemeAfterAReplay) {
    Send("CategoryManagement", "OnLoadUserData", UserData(18, WritePhoto("photo.jpg", 0xE04060), "0"));
    ASSERT_EQ(KeepPreview(kTimes).size(), kTimes.size()) << "the song played";
    Replay();
    ExpectVideoShowsPreview(KeepPreview(kTimes));
}

TEST_F(PreviewMatchesVideoTest, AnotherTemplateOverAnotherTheme) {
    Send("CategoryManagement", "OnLoadUserData", UserData(20, WritePhoto("photo.jpg", 0x60C080), "2"));
    ExpectVideoShowsPreview(KeepPreview(kTimes));
}

}  // namespace
}  // namespace pulsereel::test
