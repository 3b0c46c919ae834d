// Every built-in theme and transition: listed, wired and drawn as the screens
// draw them. With PULSEREEL_LOOK_DIR set, the look test also writes 720 x 1280
// pictures of each into that folder for a person to judge.

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/data/Assets.h"
#include "engine/data/EngineTypes.h"
#include "engine/render/PngFile.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "module/catalogue/BuiltInLists.h"
#include "module/editor/ImageSetupManager.h"
#include "module/editor/ThemeDetails.h"
#include "module/effects/AudioSpectrum.h"
#include "module/shell/ModuleTypes.h"
#include "tests/support/ContactSheet.h"
#include "tests/support/EngineTest.h"
#include "tools/content/composition/CompositionStage.h"

namespace pulsereel {
namespace {

using content::CompositionStage;

class BackgroundContentTest : public test::EngineTest {
protected:
    void SetUp() override {
        RegisterEngineTypes();
        RegisterModuleComponents();
        AudioSpectrum::spectrumValue = 0;
        auto lists = Assets::Load<ObjectTemplate>("prefabs/BackgroundCatalogue.prefab");
        themes = lists->Root().GetComponentInChildren<ThemeManager>().Get();
        transitions = lists->Root().GetComponentInChildren<TransactionManager>().Get();
        ASSERT_NE(themes, nullptr);
        ASSERT_NE(transitions, nullptr);
    }
    void TearDown() override { AudioSpectrum::spectrumValue = 0; }

    ThemeManager* themes = nullptr;
    TransactionManager* transitions = nullptr;
};

/// Every object of the template is on layer 0 and its root fills its parent.
void ExpectComposedLikeABackground(GameObject& root, const std::string& name) {
    auto* rect = dynamic_cast<RectTransform*>(&root.transform());
    ASSERT_NE(rect, nullptr) << name;
    EXPECT_EQ(rect->anchorMin, (Vector2{0, 0})) << name;
    EXPECT_EQ(rect->anchorMax, (Vector2{1, 1})) << name;
    EXPECT_EQ(rect->sizeDelta, (Vector2{0, 0})) << name;
    for (const auto& image : root.GetComponentsInChildren<Image>(true)) EXPECT_EQ(image->gameObject().layer, 0) << name;
    EXPECT_EQ(root.layer, 0) << name;
}

template <class Effect>
void ExpectAllPresent(const std::vector<Handle<Effect>>& effects, const std::string& what, int& marked, int& total) {
    for (const auto& effect : effects) {
        ASSERT_TRUE(effect) << what;
        marked += effect->_IsAffectedToUserSetting ? 1 : 0;
        ++total;
    }
}

TEST_F(BackgroundContentTest, ThemesAreListedFramedAndWired) {
    const auto& list = themes->lstOFThemePrefab;
    ASSERT_GE(list.size(), 8u);
    EXPECT_TRUE(themes->matLight);
    std::set<int> ids;
    int unlocked = 0, isNew = 0, lit = 0;
    for (const ThemePrefabList& entry : list) {
        EXPECT_GT(entry.id, 50) << entry.ThemeName;
        EXPECT_TRUE(ids.insert(entry.id).second) << "id used twice: " << entry.id;
        EXPECT_FALSE(entry.ThemeName.empty());
        ASSERT_TRUE(entry._Prefab) << entry.ThemeName;
        unlocked += entry.IsUnlockedDefault;
        isNew += entry._IsNew;
        GameObject& root = entry._Prefab->Root();
        ExpectComposedLikeABackground(root, entry.ThemeName);
        auto details = root.GetComponent<ThemeDetails>();
        ASSERT_TRUE(details) << entry.ThemeName;
        lit += details->isTextUnlocked;
        ASSERT_TRUE(details->img) << entry.ThemeName;
        EXPECT_TRUE(details->img->sprite) << entry.ThemeName;
        ASSERT_GE(details->lstOfUserImage.size(), 1u) << entry.ThemeName;
        for (const UserImageList& slot : details->lstOfUserImage) {
            ASSERT_GE(slot._Images.size(), 1u) << entry.ThemeName;
            for (const auto& image : slot._Images) {
                ASSERT_TRUE(image) << entry.ThemeName;
                EXPECT_TRUE(image->preserveAspect) << entry.ThemeName << ": a photo must keep its shape";
            }
        }
        int marked = 0, total = 0;
        const std::string name = entry.ThemeName;
        ExpectAllPresent(details->effectSyncWithColor, name, marked, total);
        ExpectAllPresent(details->effectWithFilleImage, name, marked, total);
        ExpectAllPresent(details->effectWithLight, name, marked, total);
        ExpectAllPresent(details->effectWithGivenAxis, name, marked, total);
        ExpectAllPresent(details->effectObjectVibration, name, marked, total);
        ExpectAllPresent(details->effectWithLensFlareBright, name, marked, total);
        ExpectAllPresent(details->effetcMTone, name, marked, total);
        ExpectAllPresent(details->grayscaleTone, name, marked, total);
        EXPECT_GE(total, 3) << name;
        EXPECT_GT(marked * 2, total) << name << ": most effects follow the user's beat setting";
    }
    EXPECT_LT(unlocked, static_cast<int>(list.size()));
    EXPECT_GT(isNew, 0);
    EXPECT_GT(lit, 0);
    for (std::size_t index : {0u, 1u, 2u, 4u})
        EXPECT_TRUE(list[index].IsUnlockedDefault) << "a first photo may get theme " << index << " unasked";
}

TEST_F(BackgroundContentTest, TransitionsHaveSixSlotsAndASlideshowAnimator) {
    const auto& list = transitions->lstOfTranscation;
    ASSERT_GE(list.size(), 6u);
    std::set<int> ids;
    int unlocked = 0;
    for (const Transactions& entry : list) {
        EXPECT_GE(entry.id, 1) << entry.TransactionName;
        EXPECT_LE(entry.id, 50) << entry.TransactionName;
        EXPECT_TRUE(ids.insert(entry.id).second) << "id used twice: " << entry.id;
        ASSERT_TRUE(entry.Prefab) << entry.TransactionName;
        unlocked += entry.IsUnlockedDefault;
        GameObject& root = entry.Prefab->Root();
        ExpectComposedLikeABackground(root, entry.TransactionName);
        auto slides = root.GetComponent<ImageSetupManager>();
        ASSERT_TRUE(slides) << entry.TransactionName;
        ASSERT_EQ(slides->lstOFImage.size(), 6u) << entry.TransactionName;
        for (const ImageData& slot : slides->lstOFImage) {
            ASSERT_GE(slot._Image.size(), 1u);
            for (const auto& image : slot._Image) {
                ASSERT_TRUE(image) << entry.TransactionName;
                EXPECT_TRUE(image->preserveAspect) << entry.TransactionName;
            }
        }
        int marked = 0, total = 0;
        const std::string name = entry.TransactionName;
        ExpectAllPresent(slides->audioSyncWithColor, name, marked, total);
        ExpectAllPresent(slides->audioSyncWithImageFillAmount, name, marked, total);
        ExpectAllPresent(slides->audioSyncWithLight, name, marked, total);
        ExpectAllPresent(slides->audioSyncWithGivenAxis, name, marked, total);
        ExpectAllPresent(slides->audioSyncWithRandomLocalPos, name, marked, total);
        ExpectAllPresent(slides->audioSyncWithLensFlareBright, name, marked, total);
        ExpectAllPresent(slides->audioSyncWithMtone, name, marked, total);
        EXPECT_GE(total, 3) << name;
        EXPECT_GT(marked * 2, total) << name;
        ASSERT_TRUE(slides->animator) << name;
        const auto& controller = slides->animator->controller;
        ASSERT_TRUE(controller) << name;
        EXPECT_NE(controller->FindState("Image0"), nullptr) << name;
        for (int k = 0; k < 5; ++k) {
            const std::string parameter = "Image" + std::to_string(k);
            EXPECT_NE(std::find(controller->parameters.begin(), controller->parameters.end(), parameter),
                      controller->parameters.end())
                << name << " " << parameter;
        }
    }
    EXPECT_GT(unlocked, 0);
    EXPECT_LT(unlocked, static_cast<int>(list.size()));
}

/// The framed photo of every theme is upright: a photo whose quadrants have four
/// distinct greys (so even a black-and-white theme shows them) appears with each
/// quadrant where it belongs in the frame's window.
TEST_F(BackgroundContentTest, ThemesShowThePhotoUpright) {
    // Top-left darkest, then bottom-right, bottom-left, top-right lightest.
    const auto photo = test::QuadrantSprite(300, 400, 0x202020, 0xE0E0E0, 0xA0A0A0, 0x606060);
    for (const ThemePrefabList& entry : themes->lstOFThemePrefab) {
        CompositionStage stage(360, 640);
        Handle<GameObject> shown = stage.Place(*entry._Prefab);
        auto details = shown->GetComponent<ThemeDetails>();
        for (const UserImageList& slot : details->lstOfUserImage)
            for (const auto& image : slot._Images) image->sprite = photo;
        engine.RunFrames(2);
        // The framed copy is the last slot; its window is the photo's parent.
        auto& window = static_cast<RectTransform&>(*details->lstOfUserImage.back()._Images.at(0)->transform().parent());
        const auto corners = window.WorldCorners();
        const auto brightness = [&](float u, float v) {
            // (u, v) in the window, 0..1 from its lower-left corner; frame pixels are half the world units.
            const Vector2 p = corners[0] + (corners[3] - corners[0]) * u + (corners[1] - corners[0]) * v;
            const int x = static_cast<int>((p.x + 360) / 2), y = static_cast<int>((640 - p.y) / 2);
            const auto mean = CompositionStage::Mean(stage.pixels(), x - 3, y - 3, x + 3, y + 3);
            return mean[0] + mean[1] + mean[2];
        };
        const double topLeft = brightness(0.3f, 0.7f), topRight = brightness(0.7f, 0.7f);
        const double bottomLeft = brightness(0.3f, 0.3f), bottomRight = brightness(0.7f, 0.3f);
        EXPECT_LT(topLeft, bottomRight) << entry.ThemeName;
        EXPECT_LT(bottomRight, bottomLeft) << entry.ThemeName;
        EXPECT_LT(bottomLeft, topRight) << entry.ThemeName;
        DestroyImmediate(shown);
    }
}

/// Every theme's photo frame stands between the band where templates write the
/// user's title (from 230 above the middle up, the default template's box) and
/// the watermark's strip at the bottom, so no title crosses a frame's stroke.
TEST_F(BackgroundContentTest, ThemeFramesLeaveTheTitleBandAndTheWatermarkClear) {
    constexpr float kTitleBandBottom = 230, kWatermarkTop = -540;  // canvas units from the middle of the 720 x 1280 frame
    for (const ThemePrefabList& entry : themes->lstOFThemePrefab) {
        CompositionStage stage(180, 320);
        Handle<GameObject> shown = stage.Place(*entry._Prefab);
        engine.RunFrames(2);
        auto details = shown->GetComponent<ThemeDetails>();
        // The frame is the holder of the photo's window.
        auto& window = *details->lstOfUserImage.back()._Images.back()->transform().parent();
        const auto corners = static_cast<RectTransform&>(*window.parent()).WorldCorners();
        float top = corners[0].y, bottom = corners[0].y;
        for (const Vector2& corner : corners) {
            top = std::max(top, corner.y);
            bottom = std::min(bottom, corner.y);
        }
        EXPECT_LE(top, kTitleBandBottom) << entry.ThemeName;
        EXPECT_GE(bottom, kWatermarkTop) << entry.ThemeName;
        DestroyImmediate(shown);
    }
}

/// The share of a photo's height and width that shows through its window (the
/// clipping parent), from the two rectangles' world corners.
std::pair<float, float> ShownShare(Image& photo) {
    auto& rect = static_cast<RectTransform&>(photo.transform());
    const auto p = rect.WorldCorners();
    const auto w = static_cast<RectTransform&>(*rect.parent()).WorldCorners();
    const auto share = [](float lo, float hi, float windowLo, float windowHi) {
        return std::max(0.0f, std::min(hi, windowHi) - std::max(lo, windowLo)) / (hi - lo);
    };
    return {share(p[0].y, p[1].y, w[0].y, w[1].y), share(p[0].x, p[3].x, w[0].x, w[3].x)};
}

/// A phone photo of either orientation keeps its subject: in a theme window a
/// 3:4 portrait shows at least 90 % of its height and a 4:3 landscape most of
/// its width; in a slideshow a portrait fills the frame and a landscape keeps
/// three quarters of its width.
TEST_F(BackgroundContentTest, PhotosOfEitherOrientationKeepTheirSubject) {
    const auto portrait = test::QuadrantSprite(300, 400, 0x202020, 0xE0E0E0, 0xA0A0A0, 0x606060);
    const auto landscape = test::QuadrantSprite(400, 300, 0x202020, 0xE0E0E0, 0xA0A0A0, 0x606060);
    for (const ThemePrefabList& entry : themes->lstOFThemePrefab) {
        CompositionStage stage(180, 320);
        Handle<GameObject> shown = stage.Place(*entry._Prefab);
        auto details = shown->GetComponent<ThemeDetails>();
        Image& framed = *details->lstOfUserImage.back()._Images.back();
        for (const auto& [photo, least] : {std::pair{portrait, 0.9f}, std::pair{landscape, 0.85f}}) {
            for (const UserImageList& slot : details->lstOfUserImage)
                for (const auto& image : slot._Images) image->sprite = photo;
            engine.RunFrames(2);
            const auto [height, width] = ShownShare(framed);
            EXPECT_GE(std::min(height, width), least) << entry.ThemeName << (photo == portrait ? " portrait" : " landscape");
        }
        DestroyImmediate(shown);
    }
    for (const Transactions& entry : transitions->lstOfTranscation) {
        CompositionStage stage(180, 320);
        Handle<GameObject> shown = stage.Place(*entry.Prefab);
        auto slides = shown->GetComponent<ImageSetupManager>();
        Image& first = *shown->transform().Find("Stage/Slot0/Window/Photo")->gameObject().GetComponent<Image>();
        for (const auto& photo : {portrait, landscape}) {
            for (const ImageData& slot : slides->lstOFImage)
                for (const auto& image : slot._Image) image->sprite = photo;
            engine.RunFrames(2);
            auto& rect = static_cast<RectTransform&>(first.transform());
            const Vector2 frame = static_cast<RectTransform&>(*rect.parent()).size();
            const auto [height, width] = ShownShare(first);
            if (photo == portrait) {
                EXPECT_GE(rect.size().x, frame.x - 0.5f) << entry.TransactionName << ": a portrait fills the frame";
                EXPECT_GE(rect.size().y, frame.y - 0.5f) << entry.TransactionName << ": a portrait fills the frame";
            } else {
                EXPECT_GE(width, 0.74f) << entry.TransactionName << ": a landscape keeps most of its width";
                EXPECT_GE(rect.size().y, frame.y * 0.5f) << entry.TransactionName << ": and half the frame's height";
            }
        }
        DestroyImmediate(shown);
    }
}

std::shared_ptr<Sprite> Solid(std::uint32_t rgb) { return test::QuadrantSprite(4, 4, rgb, rgb, rgb, rgb); }

/// Setting "Image"+k moves each transition from photo k to photo k + 1: the
/// centre of the frame shows photo k, then something between, then photo k + 1.
TEST_F(BackgroundContentTest, DrivingTheParametersMovesFromPhotoToPhoto) {
    const std::uint32_t photos[] = {0xE02020, 0x20C040, 0x2040E0, 0xE0C020, 0xC020C0, 0x20C0C0};
    for (const Transactions& entry : transitions->lstOfTranscation) {
        CompositionStage stage(180, 320);
        Handle<GameObject> shown = stage.Place(*entry.Prefab);
        auto slides = shown->GetComponent<ImageSetupManager>();
        for (std::size_t k = 0; k < slides->lstOFImage.size(); ++k)
            for (const auto& image : slides->lstOFImage[k]._Image) image->sprite = Solid(photos[k]);
        const auto centre = [&] { return CompositionStage::Mean(stage.pixels(), 80, 150, 100, 170); };
        const auto expectShowing = [&](int k, const std::string& when) {
            const auto mean = centre();
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(mean[c], (photos[k] >> (16 - 8 * c)) & 0xFF, 16) << entry.TransactionName << " " << when;
        };
        engine.RunFrames(2);
        expectShowing(0, "at rest");
        for (int k = 0; k < 5; ++k) {
            const PixelBuffer before = stage.pixels();
            slides->animator->SetBool("Image" + std::to_string(k), true);
            engine.RunFrames(6);
            const PixelBuffer during = stage.pixels();
            EXPECT_GT(CompositionStage::Difference(before, during), 2.0) << entry.TransactionName << " moving on from " << k;
            engine.RunFrames(40);
            EXPECT_GT(CompositionStage::Difference(during, stage.pixels()), 2.0) << entry.TransactionName << " after " << k;
            expectShowing(k + 1, "after Image" + std::to_string(k));
        }
        slides->animator->Play("Image0");
        engine.RunFrame();
        expectShowing(0, "after a restart");
        DestroyImmediate(shown);
    }
}

/// One transition by name, its photos solid colours in the 9:16 shape, moved on
/// from the first photo: `frame` sees every frame of the motion.
void RunTransition(Engine& engine, const TransactionManager& list, const std::string& name,
                   const std::array<std::uint32_t, 2>& colours, const std::function<void(int, const PixelBuffer&)>& frame) {
    const auto found = std::find_if(list.lstOfTranscation.begin(), list.lstOfTranscation.end(),
                                    [&](const Transactions& entry) { return entry.TransactionName == name; });
    ASSERT_NE(found, list.lstOfTranscation.end()) << name;
    CompositionStage stage(180, 320);
    Handle<GameObject> shown = stage.Place(*found->Prefab);
    auto slides = shown->GetComponent<ImageSetupManager>();
    for (std::size_t k = 0; k < slides->lstOFImage.size(); ++k) {
        const std::uint32_t c = colours[k % 2];
        for (const auto& image : slides->lstOFImage[k]._Image) image->sprite = test::QuadrantSprite(9, 16, c, c, c, c);
    }
    engine.RunFrames(2);
    slides->animator->SetBool("Image0", true);
    for (int i = 0; i < 30; ++i) {
        engine.RunFrame();
        frame(i, stage.pixels());
    }
    DestroyImmediate(shown);
}

/// Pixels of column x (of a 180 x 320 picture) whose red passes `least`.
int RedHeight(const PixelBuffer& p, int x, int least) {
    int n = 0;
    for (int y = 0; y < p.height; ++y) n += p.Row(y)[x * 4] > least ? 1 : 0;
    return n;
}

/// The flip turns the photo as a card in depth: its near edge stands taller than
/// its far one at some point of the turn, and the frame never goes dark.
TEST_F(BackgroundContentTest, FlipTurnsThePhotoAsACardOverItsBackdrop) {
    double darkest = 255, tallestRatio = 1;
    RunTransition(engine, *transitions, "Flip", {0xE02020, 0xE02020}, [&](int, const PixelBuffer& p) {
        darkest = std::min(darkest, CompositionStage::Mean(p, 0, 40, 180, 280)[0]);
        const int left = RedHeight(p, 50, 150), right = RedHeight(p, 130, 150);
        if (left > 0 && right > 0) tallestRatio = std::max(tallestRatio, static_cast<double>(std::max(left, right)) / std::min(left, right));
    });
    EXPECT_GT(darkest, 224 * 0.4) << "the frame darkens as through black";
    EXPECT_GT(tallestRatio, 1.08) << "the card keeps its height across, as a squash would";
}

/// The whip's photos smear along the pan: in its middle a wide band of the row
/// mixes the two photos, where a plain slide shows one sharp seam.
TEST_F(BackgroundContentTest, WhipBlursThePhotosAlongThePan) {
    int widestMix = 0;
    RunTransition(engine, *transitions, "Whip", {0xE02020, 0x2020E0}, [&](int, const PixelBuffer& p) {
        int mixed = 0;
        for (int x = 0; x < p.width; ++x) {
            const std::uint8_t* px = p.Row(160) + x * 4;
            mixed += px[0] > 60 && px[2] > 60 ? 1 : 0;
        }
        widestMix = std::max(widestMix, mixed);
    });
    EXPECT_GT(widestMix, 180 / 20) << "a sharp seam between the photos";
}

/// Pictures of every theme and transition with sample photos, at rest and on a
/// beat, and a contact sheet of each kind, for a person to look at (only with
/// PULSEREEL_LOOK_DIR set).
TEST_F(BackgroundContentTest, LookPictures) {
    const char* folder = std::getenv("PULSEREEL_LOOK_DIR");
    if (folder == nullptr) GTEST_SKIP() << "set PULSEREEL_LOOK_DIR to write the pictures";
    std::filesystem::create_directories(folder);
    const auto portrait = Assets::Load<Sprite>("sprites/backgrounds/photo_dusk.png");
    const auto landscape = Assets::Load<Sprite>("sprites/backgrounds/photo_sea.png");
    const auto save = [&](const PixelBuffer& p, const std::string& name) { SavePng(p, std::string(folder) + "/" + name + ".png"); };
    constexpr int kCellWidth = 240, kCellHeight = 427;  // a third of the frame
    const auto& themeList = themes->lstOFThemePrefab;
    test::Sheet themeSheet(4, static_cast<int>(themeList.size()), kCellWidth, kCellHeight);
    for (std::size_t row = 0; row < themeList.size(); ++row) {
        const ThemePrefabList& entry = themeList[row];
        int column = 0;
        for (const auto& [photo, tag] : {std::pair{portrait, "portrait"}, std::pair{landscape, "landscape"}}) {
            CompositionStage stage;
            Handle<GameObject> shown = stage.Place(*entry._Prefab);
            for (const UserImageList& slot : shown->GetComponent<ThemeDetails>()->lstOfUserImage)
                for (const auto& image : slot._Images) image->sprite = photo;
            engine.RunFrames(10);  // past the effects' spacing, so the next crossing is a beat
            save(stage.pixels(), std::to_string(entry.id) + "_" + tag + "_rest");
            themeSheet.Put(column++, static_cast<int>(row), stage.pixels());
            AudioSpectrum::spectrumValue = 40;
            engine.RunFrames(3);
            AudioSpectrum::spectrumValue = 0;
            save(stage.pixels(), std::to_string(entry.id) + "_" + tag + "_beat");
            themeSheet.Put(column++, static_cast<int>(row), stage.pixels());
            DestroyImmediate(shown);
        }
    }
    save(themeSheet.pixels(), "themes_sheet");
    const auto& transitionList = transitions->lstOfTranscation;
    test::Sheet transitionSheet(6, static_cast<int>(transitionList.size()), kCellWidth, kCellHeight);
    for (std::size_t row = 0; row < transitionList.size(); ++row) {
        const Transactions& entry = transitionList[row];
        CompositionStage stage;
        Handle<GameObject> shown = stage.Place(*entry.Prefab);
        auto slides = shown->GetComponent<ImageSetupManager>();
        for (std::size_t k = 0; k < slides->lstOFImage.size(); ++k)
            for (const auto& image : slides->lstOFImage[k]._Image) image->sprite = k % 2 == 0 ? landscape : portrait;
        engine.RunFrames(3);
        transitionSheet.Put(0, static_cast<int>(row), stage.pixels());
        slides->animator->SetBool("Image0", true);
        for (int column = 1; column < 6; ++column) {
            engine.RunFrames(column < 5 ? 5 : 30);
            save(stage.pixels(), std::to_string(entry.id) + "_" + std::to_string(column));
            transitionSheet.Put(column, static_cast<int>(row), stage.pixels());
        }
        DestroyImmediate(shown);
    }
    save(transitionSheet.pixels(), "transitions_sheet");
}

}  // namespace
}  // namespace pulsereel
