/*
 * Checks how AudioSyncWithColor moves colours on a beat and back afterwards, stepping frames with
 * BeatClock and comparing exact colours. A beat picks a colour and runs MoveToColor; once that has
 * ended, a rest step in each frame fades the target toward defaultColor. With
 * shouldChangeParticleMatColor off, the effect colours one target on its own object; with it on,
 * it works through its lists. The frame counts matter: at 60 fps a fade writes its start, a value
 * between, the target, and then ends in a fourth frame.
 */
#include <gtest/gtest.h>

#include "engine/data/ObjectFile.h"
#include "engine/particles/Light.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystemRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "module/effects/ColorEffect.h"
#include "module/effects/EffectTypes.h"
#include "tests/module/effects/BeatTestSupport.h"

namespace pulsereel {
namespace {

using test::BeatClock;

constexpr Color kRed{1, 0, 0, 1};
// The rest step's factor at this frame's time.
float RestFactor() { return 7.0f * Time::DeltaTime(); }

TEST(AudioSyncWithColor, WithoutColoursBeatsGoWhiteAndRestFadesToTransparentBlack) {
    BeatClock clock(60);
    auto object = GameObject::Create("tint");
    auto image = object->AddComponent<Image>();
    auto effect = object->AddComponent<AudioSyncWithColor>();
    EXPECT_EQ(effect->GetColor(), Color::White());
    clock.Play({0});
    EXPECT_EQ(image->color, Lerp(Color::White(), Color::Clear(), RestFactor()));
    // A colour that is neither white nor clear shows that the beat really carries the image to
    // white.
    image->color = {0.2f, 0.4f, 0.6f, 0.5f};
    clock.Play({11, 11, 11});
    EXPECT_EQ(image->color, Color::White());
    clock.Play({11});  // the ramp ends
    EXPECT_FALSE(effect->IsCoroutineRunning("MoveToColor"));
    // The expected colour is exactly one step away from white, so the frame that ended the ramp
    // must not have rested as well.
    clock.Play({11});
    EXPECT_EQ(image->color, Lerp(Color::White(), Color::Clear(), RestFactor()));
}

TEST(AudioSyncWithColor, PicksOnlyAmongItsColours) {
    BeatClock clock(60);
    auto object = GameObject::Create("tint");
    auto effect = object->AddComponent<AudioSyncWithColor>();
    effect->colors = {kRed, {0, 0, 1, 1}};
    // GetColor is called directly, without running a frame. The draws need not show both colours,
    // only nothing outside the list.
    for (int i = 0; i < 50; ++i) {
        const Color c = effect->GetColor();
        EXPECT_TRUE(c == kRed || c == (Color{0, 0, 1, 1}));
    }
}

TEST(AudioSyncWithColor, SingleTargetColoursOnlyTheImageWhenALightIsThereToo) {
    BeatClock clock(60);
    auto object = GameObject::Create("tint");
    auto image = object->AddComponent<Image>();
    auto light = object->AddComponent<Light>();
    auto effect = object->AddComponent<AudioSyncWithColor>();
    effect->colors = {kRed};
    // The first frame rests toward the default clear colour and the next three ramp to red. A
    // light that is still white has therefore missed both the rest step and the beat.
    clock.Play({0, 11, 11, 11});
    EXPECT_EQ(image->color, kRed);
    EXPECT_EQ(light->color, Color::White());
}

TEST(AudioSyncWithColor, SingleLightTakesTheBeatColourAtOnceEvenWithTheClockStopped) {
    BeatClock clock(60);
    auto object = GameObject::Create("lamp");
    auto light = object->AddComponent<Light>();
    auto effect = object->AddComponent<AudioSyncWithColor>();
    effect->colors = {kRed};
    effect->defaultColor = Color::White();
    // Resting toward white leaves the white lamp unchanged, so the red seen later can only come
    // from the beat.
    clock.Play({0});
    Time::SetTimeScale(0);
    clock.Play({11});
    EXPECT_EQ(light->color, kRed);  // the beat ended inside its call; the rest step moved nothing
    EXPECT_FALSE(effect->IsCoroutineRunning("MoveToColor"));
    Time::SetTimeScale(1);
}

TEST(AudioSyncWithColor, SingleParticleSystemTintsItsRenderersOwnMaterial) {
    BeatClock clock(60);
    auto object = GameObject::Create("sparks");
    object->AddComponent<ParticleSystem>();
    auto renderer = object->AddComponent<ParticleSystemRenderer>();
    auto effect = object->AddComponent<AudioSyncWithColor>();
    effect->colors = {kRed};
    // Same timing as for an image: one frame below the bias, then start, midway and target on the
    // material's tint.
    clock.Play({0, 11, 11, 11});
    EXPECT_EQ(renderer->material().GetColor("_TintColor"), kRed);
}

TEST(AudioSyncWithColor, MissingOrDestroyedTargetDoesNothing) {
    BeatClock clock(60);
    auto bare = GameObject::Create("bare");
    auto idle = bare->AddComponent<AudioSyncWithColor>();
    auto object = GameObject::Create("tint");
    auto image = object->AddComponent<Image>();
    auto effect = object->AddComponent<AudioSyncWithColor>();
    // Stops with the image's ramp still under way, so the destruction below hits a running
    // coroutine.
    clock.Play({0, 11, 11});
    EXPECT_FALSE(idle->IsCoroutineRunning("MoveToColor"));
    DestroyImmediate(image);
    // The held 11s let the interrupted ramp meet its lost target; the drop to 0 and the rise to 11
    // are then two new beats with no target at all.
    clock.Play({11, 11, 11, 0, 11});
    EXPECT_FALSE(effect->IsCoroutineRunning("MoveToColor"));
}

// Two particle systems, listed images and lights: images switch at once, the
// materials fade one after another, the lights switch when the last is done, and
// nothing rests until then.
TEST(AudioSyncWithColor, ListModeFadesOneMaterialAfterAnother) {
    BeatClock clock(60);
    auto owner = GameObject::Create("lists");
    auto imageObject = GameObject::Create("image");
    auto image = imageObject->AddComponent<Image>();
    auto lampObject = GameObject::Create("lamp");
    auto lamp = lampObject->AddComponent<Light>();
    std::vector<Handle<ParticleSystemRenderer>> renderers;
    auto effect = owner->AddComponent<AudioSyncWithColor>();
    effect->shouldChangeParticleMatColor = true;
    effect->colors = {kRed};
    // Images, lights and tints all begin white, so resting toward white changes nothing in the
    // first frame and any later difference comes from the beat.
    effect->defaultColor = Color::White();
    effect->_ImageList = {image};
    effect->_Lights = {lamp};
    // Each renderer sits on the same object as its listed ParticleSystem. Its tint is set to white
    // here to give the fade a known start.
    for (const char* name : {"first", "second"}) {
        auto system = GameObject::Create(name);
        effect->_ParticleSystem.push_back(system->AddComponent<ParticleSystem>());
        renderers.push_back(system->AddComponent<ParticleSystemRenderer>());
        renderers.back()->material().SetColor("_TintColor", Color::White());
    }
    const auto tint = [&](int i) { return renderers[static_cast<std::size_t>(i)]->material().GetColor("_TintColor"); };
    // The beat is in the second frame. Each material then takes three frames before handing over,
    // so with two systems the lamp switches six frames after the beat, 0.1 s at 60 fps.
    clock.Play({0, 11});
    EXPECT_EQ(image->color, kRed);
    EXPECT_EQ(tint(0), Color::White());  // first step writes the start
    clock.Play({11});
    EXPECT_NE(tint(0), Color::White());
    EXPECT_NE(tint(0), kRed);
    EXPECT_EQ(tint(1), Color::White());
    clock.Play({11});
    EXPECT_EQ(tint(0), kRed);
    EXPECT_EQ(tint(1), Color::White());
    clock.Play({11});  // the first ends; the second writes its start
    EXPECT_EQ(tint(1), Color::White());
    clock.Play({11, 11});
    EXPECT_EQ(tint(1), kRed);
    EXPECT_EQ(lamp->color, Color::White());
    EXPECT_EQ(image->color, kRed);  // still the beat phase: no rest step
    clock.Play({11});
    EXPECT_EQ(lamp->color, kRed);
    EXPECT_FALSE(effect->IsCoroutineRunning("MoveToColor"));
    // First frame after the coroutine has ended: the image and the tints rest together, green and
    // blue rising from 0 to about 0.117.
    clock.Play({11});
    EXPECT_EQ(image->color, Lerp(kRed, Color::White(), RestFactor()));
    EXPECT_EQ(tint(0), Lerp(kRed, Color::White(), RestFactor()));
}

TEST(AudioSyncWithColor, ListModeWithoutParticleSystemsCompletesInTheBeatCall) {
    BeatClock clock(60);
    auto owner = GameObject::Create("lists");
    auto lamp = GameObject::Create("lamp")->AddComponent<Light>();
    auto text = GameObject::Create("text")->AddComponent<Text>();
    auto effect = owner->AddComponent<AudioSyncWithColor>();
    effect->shouldChangeParticleMatColor = true;
    effect->colors = {kRed};
    // The empty handle stands for an unassigned list entry; the effect has to pass over it and
    // still finish the beat.
    effect->_Lights = {lamp, Handle<Light>()};
    effect->_TextList = {text};
    clock.Play({0});
    // No time passes in the beat's frame, so the colours can only arrive if nothing waits for a
    // later frame. The zero rest factor also keeps the red from fading toward the default clear.
    Time::SetTimeScale(0);
    clock.Play({11});
    EXPECT_EQ(lamp->color, kRed);
    EXPECT_EQ(text->color, kRed);
    EXPECT_FALSE(effect->IsCoroutineRunning("MoveToColor"));
    Time::SetTimeScale(1);
}

TEST(AudioSyncWithColor, PrefabFilesSetColoursAndLists) {
    BeatClock clock(30);
    // Must come before BuildObjects, which needs the effect's type name registered to create it
    // from the file.
    RegisterEffectComponents();
    auto roots = BuildObjects(nlohmann::json::parse(R"({"objects": [
        {"id": 1, "components": [{"type": "Light", "id": 2}]},
        {"id": 3, "components": [{"type": "AudioSyncWithColor", "fields": {"shouldChangeParticleMatColor": true,
         "colors": [[1, 0, 0, 1]], "_Lights": [2], "_IsAffectedToUserSetting": true}}]}]})"),
                              clock.engine().scenes().ActiveScene(), "test.prefab");
    // Roots keep the file's order, so roots[1] is the object with id 3. The 2 in _Lights is the id
    // of the Light component, not of its object, and has to resolve to a handle on that same
    // light.
    auto effect = roots[1]->GetComponent<AudioSyncWithColor>();
    ASSERT_EQ(effect->colors.size(), 1u);
    EXPECT_EQ(effect->colors[0], kRed);
    // The file gives no defaultColor, so the field keeps its built-in value.
    EXPECT_EQ(effect->defaultColor, Color::Clear());
    ASSERT_EQ(effect->_Lights.size(), 1u);
    EXPECT_TRUE(effect->_Lights[0] == roots[0]->GetComponent<Light>());
    EXPECT_TRUE(effect->_IsAffectedToUserSetting);
}

}  // namespace
}  // namespace pulsereel
