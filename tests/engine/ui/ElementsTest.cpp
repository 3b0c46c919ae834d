// Elements and effects: fill amount and tone factor kept within 0..1, the
// gradient's rotation read rule and offsets, slider values and notifications.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshEffects.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/UiRuntime.h"

namespace pulsereel::test {
namespace {

// Checks the value rules of images, gradients, tones and sliders built on a test canvas. Most
// checks write through a setter and read the value straight back. The image and tone tests also
// run one frame and then inspect the draw list, because the quads they examine are gathered during
// a frame. The slider tests cover the notifications, a click that sets the value, and the placing
// of the fill and handle rectangles.
class ElementsTest : public UiTest {};

TEST_F(ElementsTest, FillAmountIsKeptWithinZeroAndOneWhileTheWriterKeepsItsOwnValue) {
    Handle<Canvas> canvas = MakeCanvas();
    Handle<Image> image = MakeElement<Image>("fill", canvas->transform(), {}, {100, 100});
    image->type = ImageType::Filled;
    float ramp = 0.8f;  // a beat ramp's own copy
    // The copy climbs from 0.8 to 1.8 over the four steps, while the image is already held at 1
    // after the first (1.05). The caller's ramp and the stored amount may therefore drift apart,
    // and a caller that needs the clamped value has to read it back.
    for (int step = 0; step < 4; ++step) {
        ramp += 0.25f;
        image->SetFillAmount(ramp);
    }
    EXPECT_FLOAT_EQ(ramp, 1.8f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 1.0f);
    image->SetFillAmount(-0.5f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.0f);
    image->SetFillAmount(0.3f);
    // The amount reaches a quad when the frame is drawn, so the draw list is read afterwards. The
    // fill method was not set, so this check also fixes Radial360 as the default for a filled
    // image.
    engine.RunFrame();
    const DrawList& drawn = UiRuntime::Current().drawList();
    ASSERT_EQ(drawn.quads.size(), 1u);
    EXPECT_EQ(drawn.quads[0].fill.method, FillMethod::Radial360);
    EXPECT_FLOAT_EQ(drawn.quads[0].fill.amount, 0.3f);
}

TEST_F(ElementsTest, GradientRotationReadsByDirectionAndWritingStoresTheAngle) {
    Handle<UiGradient> gradient = MakeCanvas()->gameObject().AddComponent<UiGradient>();
    gradient->SetRotation(45);
    // Horizontal and Vertical read as fixed angles whatever is stored, while Angle and Diagonal
    // give back the stored 45. Changing the direction leaves the stored angle untouched, which is
    // why the later rows still see 45.
    const std::pair<GradientDirection, float> reads[] = {
        {GradientDirection::Horizontal, -90}, {GradientDirection::Vertical, 0}, {GradientDirection::Angle, 45}, {GradientDirection::Diagonal, 45}};
    for (const auto& [direction, expected] : reads) {
        gradient->direction = direction;
        EXPECT_FLOAT_EQ(gradient->rotation(), expected) << static_cast<int>(direction);
        EXPECT_FLOAT_EQ(gradient->ToEffect().rotation, expected);
    }
    gradient->direction = GradientDirection::Horizontal;
    // The read gives -90, so -88 is stored, yet the next read is -90 again. Repeating this step
    // would store -88 each time, so a spin built on rotation() does not build up on a horizontal
    // gradient.
    gradient->SetRotation(gradient->rotation() + 2);  // a spin step on a horizontal gradient
    EXPECT_FLOAT_EQ(gradient->storedRotation(), -88);
    EXPECT_FLOAT_EQ(gradient->rotation(), -90);

    // The single offset is the y of the pair: it reads 0.7 here, and writing -0.1 replaces y while
    // x stays 0.2. The effect takes them apart the same way, with y as offset and x as offset2.
    gradient->SetOffset2({0.2f, 0.7f});
    EXPECT_FLOAT_EQ(gradient->offset(), 0.7f);
    gradient->SetOffset(-0.1f);
    EXPECT_EQ(gradient->offset2(), (Vector2{0.2f, -0.1f}));
    EXPECT_FLOAT_EQ(gradient->ToEffect().offset, -0.1f);
    EXPECT_FLOAT_EQ(gradient->ToEffect().offset2, 0.2f);
}

TEST_F(ElementsTest, ToneFactorIsKeptWithinZeroAndOneAndReachesTheQuad) {
    Handle<Canvas> canvas = MakeCanvas();
    Handle<Image> image = MakeElement<Image>("toned", canvas->transform(), {}, {10, 10});
    Handle<UiTone> tone = image->gameObject().AddComponent<UiTone>();
    tone->toneMode = ToneMode::Sepia;
    tone->SetFactor(1.5f);
    EXPECT_FLOAT_EQ(tone->factor(), 1.0f);
    tone->SetFactor(-2);
    EXPECT_FLOAT_EQ(tone->factor(), 0.0f);
    // The last write lies inside the range, so the quad must carry exactly 0.4 and not one of the
    // clamped ends.
    tone->SetFactor(0.4f);
    engine.RunFrame();
    ASSERT_EQ(UiRuntime::Current().drawList().quads.size(), 1u);
    EXPECT_EQ(UiRuntime::Current().drawList().quads[0].tone.mode, ToneMode::Sepia);
    EXPECT_FLOAT_EQ(UiRuntime::Current().drawList().quads[0].tone.factor, 0.4f);
}

// Records the notified values in order of arrival. The slider is given this object's address, so
// it has to stay alive until it is removed with the same object and method pair.
struct ValueLog {
    std::vector<float> values;
    void OnChanged(float v) { values.push_back(v); }
};

TEST_F(ElementsTest, SettingTheSliderValueNotifiesItsListenersAsADragWould) {
    Handle<Canvas> canvas = MakeCanvas();
    Handle<Slider> slider = MakeElement<Slider>("sliderBeat", canvas->transform(), {0, 0}, {400, 40});
    MakeElement<Image>("background", slider->transform(), {}, {400, 40});
    slider->minValue = -20;
    slider->maxValue = 20;
    ValueLog log;
    slider->onValueChanged.Add(&log, &ValueLog::OnChanged);

    slider->SetValue(14);
    slider->SetValue(14);   // no change, no notification
    slider->SetValue(35);   // clamped
    // The value becomes 3 without an entry in the log, so the log still ends with 20, the clamped
    // form of 35.
    slider->SetValueWithoutNotify(3);
    EXPECT_EQ(log.values, (std::vector<float>{14, 20}));
    EXPECT_FLOAT_EQ(slider->value(), 3);

    slider->wholeNumbers = true;
    slider->SetValue(7.6f);
    EXPECT_FLOAT_EQ(slider->value(), 8);

    // A click three quarters along the slider: the centre is at screen x 360.
    EXPECT_TRUE(PointerInput::Current().Click({360 + 100, 640}));
    // The slider is 400 wide around x 360, so it spans 160 to 560 and the click at 460 lies at 300
    // / 400 = 0.75. On the range -20 to 20 that is -20 + 0.75 * 40 = 10, already whole.
    EXPECT_FLOAT_EQ(slider->value(), 10);
    EXPECT_EQ(log.values, (std::vector<float>{14, 20, 8, 10}));

    slider->onValueChanged.Remove(&log, &ValueLog::OnChanged);
    // The value still changes after the removal, to (-12 + 20) / 40 = 0.2 of the range, but the
    // log stays at four entries.
    slider->SetValue(-12);
    EXPECT_EQ(log.values.size(), 4u);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.2f);
}

TEST_F(ElementsTest, SliderMovesItsFillAndHandle) {
    Handle<Canvas> canvas = MakeCanvas();
    Handle<Slider> slider = MakeElement<Slider>("slider", canvas->transform(), {}, {200, 20});
    Handle<Image> fill = MakeElement<Image>("fill", slider->transform(), {}, {0, 0});
    Handle<Image> handle = MakeElement<Image>("handle", slider->transform(), {}, {20, 20});
    // Both rectangles are assigned before the value is set, so that SetValue has them to move. No
    // frame runs here, so each is laid out by hand before its size or position is read. With the
    // default range, 0.25 of the 200 units gives a fill 50 wide and a handle at -100 + 50 = -50.
    slider->fillRect = &RectOf(*fill);
    slider->handleRect = &RectOf(*handle);
    slider->SetValue(0.25f);
    RectOf(*fill).Layout();
    RectOf(*handle).Layout();
    EXPECT_FLOAT_EQ(RectOf(*fill).size().x, 50);
    EXPECT_FLOAT_EQ(RectOf(*handle).localPosition.x, -50);
}

}  // namespace
}  // namespace pulsereel::test
