#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/ui/PointerInput.h"
#include "module/editor/SettingController.h"
#include "tests/module/editor/EditorScreenFixture.h"
#include "tests/support/ScreenProbe.h"

namespace pulsereel::test {
namespace {

TEST_F(EditorScreenTest, OffTheHostTheEditLayerSlidesInOverHalfASecond) {
    OpenEditor(false);
    Keep("edit_sliding");
    Run(0.6);
    Keep("edit_layer");
    EXPECT_TRUE(ScreenProbe::OnScreen("EditorCanvas/EditPanel"));
    EXPECT_FALSE(ScreenProbe::OnScreen("EditorCanvas/PreviewPanel"));
}

TEST_F(EditorScreenTest, WithAHostThePreviewLayerStaysUp) {
    OpenEditor(true);
    Run(0.6);
    Keep("preview_layer");
    EXPECT_TRUE(ScreenProbe::OnScreen("EditorCanvas/PreviewPanel"));
    EXPECT_FALSE(ScreenProbe::OnScreen("EditorCanvas/EditPanel"));
    ASSERT_TRUE(ScreenProbe::Tap("EditorCanvas/PreviewPanel/BottomBar/EditButton"));
    Run(0.6);
    EXPECT_TRUE(ScreenProbe::OnScreen("EditorCanvas/EditPanel"));
}

}  // namespace
}  // namespace pulsereel::test
