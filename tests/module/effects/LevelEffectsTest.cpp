/*
 * Drives the effects that move one level (light, flare, tone, grayscale amount, image fill) frame
 * by frame and compares the driven value with the expected formula. The tests make a BeatClock
 * before any object; Play then feeds one spectrum value per frame, and going from 0 to 11 crosses
 * the default threshold of 10 and starts a beat. At 60 frames per second a rest step covers 7/60
 * of the way to min. A ramp writes its start, two thirds of the way, then max; it ends on the
 * fourth frame and rest resumes on the fifth.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/data/ObjectFile.h"
#include "engine/particles/LensFlare.h"
#include "engine/particles/Light.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshEffects.h"
#include "module/effects/EffectTypes.h"
#include "module/effects/LevelEffects.h"
#include "tests/module/effects/BeatTestSupport.h"

namespace pulsereel {
namespace {

using test::BeatClock;

// One row per effect: adds the driven component and the effect (max 0.9, min
// 0.2, value 0.5) to the object, and reads the driven value back.
struct LevelCase {
    // Names the game object and also becomes the test's suffix, so it must be unique in the table
    // and made of letters and digits.
    const char* name;
    // Works in two stages: the outer call runs inside the test, once the clock exists, so building
    // the table creates no objects; the inner function is called after each batch of frames and
    // reads the live component.
    std::function<std::function<float()>(GameObject&)> setUp;
};

// Leaves the threshold, ramp time and rest rate at their defaults, which the expected numbers in
// the test rely on.
template <class Effect>
void Configure(GameObject& object) {
    auto effect = object.AddComponent<Effect>();
    effect->max = 0.9f;
    effect->min = 0.2f;
}

// The start value 0.5 lies strictly between min 0.2 and max 0.9, so the first rest step has to
// move it; a component its effect did not reach would fail the first check.
const LevelCase kLevelCases[] = {
    {"Light",
     [](GameObject& o) -> std::function<float()> {
         auto light = o.AddComponent<Light>();
         light->intensity = 0.5f;
         Configure<AudioSyncWithLight>(o);
         return [light] { return light->intensity; };
     }},
    {"LensFlare",
     [](GameObject& o) -> std::function<float()> {
         auto flare = o.AddComponent<LensFlare>();
         flare->brightness = 0.5f;
         Configure<AudioSyncWithLensFlareBright>(o);
         return [flare] { return flare->brightness; };
     }},
    {"Mtone",
     [](GameObject& o) -> std::function<float()> {
         auto tone = o.AddComponent<UiTone>();
         tone->SetFactor(0.5f);
         Configure<AudioSyncWithMtone>(o);
         return [tone] { return tone->factor(); };
     }},
    {"GivenTone",
     [](GameObject& o) -> std::function<float()> {
         o.AddComponent<Image>();
         auto applier = o.AddComponent<GrayscaleEffectApplier>();
         applier->effect = 0.5f;
         Configure<AudioSyncWithGivenTone>(o);
         // Reads the applier's own field, since that is what the effect drives; the amount that
         // reaches the material has its own tests below.
         return [applier] { return applier->effect; };
     }},
    {"ImageFill",
     [](GameObject& o) -> std::function<float()> {
         auto image = o.AddComponent<Image>();
         image->SetFillAmount(0.5f);
         Configure<AudioSyncWithImageFillAmount>(o);
         return [image] { return image->fillAmount(); };
     }},
};

class LevelEffects : public ::testing::TestWithParam<LevelCase> {};

// Traced: rest takes 0.5 to 0.5 - 0.3 x 7/60 = 0.465, the ramp writes 0.465, 0.755 and 0.9, and
// the first rest step afterwards gives 0.9 - 0.7 x 7/60, about 0.818.
TEST_P(LevelEffects, RestsTowardMinAndBeatsToMax) {
    BeatClock clock(60);
    auto object = GameObject::Create(GetParam().name);
    const auto value = GetParam().setUp(*object);
    clock.Play({0});
    const float rested = Mathf::Lerp(0.5f, 0.2f, 7.0f * Time::DeltaTime());
    EXPECT_EQ(value(), rested);
    clock.Play({11});
    EXPECT_EQ(value(), rested);  // the ramp's first step writes its start
    clock.Play({11, 11});
    EXPECT_EQ(value(), 0.9f);
    clock.Play({11, 11});  // ends, then rests
    EXPECT_EQ(value(), Mathf::Lerp(0.9f, 0.2f, 7.0f * Time::DeltaTime()));
}

INSTANTIATE_TEST_SUITE_P(Effects, LevelEffects, ::testing::ValuesIn(kLevelCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LevelEffects, MissingOrDestroyedComponentsNeverCrash) {
    BeatClock clock(60);
    auto bare = GameObject::Create("bare");
    bare->AddComponent<AudioSyncWithLight>();
    bare->AddComponent<AudioSyncWithLensFlareBright>();
    bare->AddComponent<AudioSyncWithMtone>();
    bare->AddComponent<AudioSyncWithGivenTone>();
    bare->AddComponent<AudioSyncWithImageFillAmount>();
    GameObject::Create("no image")->AddComponent<GrayscaleEffectApplier>();
    auto lit = GameObject::Create("lit");
    auto light = lit->AddComponent<Light>();
    auto effect = lit->AddComponent<AudioSyncWithLight>();
    effect->max = 3;
    // Stops after the ramp's second step, so the light is destroyed while the ramp still has a
    // step to go.
    clock.Play({0, 11, 11});
    DestroyImmediate(light);
    // The three 11s give the interrupted ramp time to end; the 0 and the next 11 then cross the
    // threshold again, so a new beat also meets the missing light.
    clock.Play({11, 11, 11, 0, 11, 11});
    EXPECT_FALSE(effect->IsCoroutineRunning("LightIntensity"));
    for (const auto& idle : bare->GetComponents<AudioSpecturmBase>()) {
        EXPECT_FALSE(idle->IsCoroutineRunning("LightIntensity"));
        EXPECT_FALSE(idle->IsCoroutineRunning("UIEffectToneLevel"));
    }
}

// The image keeps its fill within 0..1 while the ramp runs on its own value, so a
// beat fill of 1.5 shows as full and the ramp still lands and ends.
TEST(AudioSyncWithImageFillAmount, FillAboveOneShowsFullAndTheRampEnds) {
    BeatClock clock(60);
    auto object = GameObject::Create("fill");
    auto image = object->AddComponent<Image>();
    auto effect = object->AddComponent<AudioSyncWithImageFillAmount>();
    effect->max = 1.5f;
    clock.Play({0});
    // Set after the first frame, whose rest step would otherwise have moved the ramp's start away
    // from 0.1.
    image->SetFillAmount(0.1f);
    clock.Play({11, 11});
    EXPECT_EQ(image->fillAmount(), 1.0f);  // 0.1 + 1.4 x 2/3 is already past 1
    clock.Play({11});
    EXPECT_EQ(image->fillAmount(), 1.0f);
    EXPECT_TRUE(effect->IsCoroutineRunning("ImageFill"));
    clock.Play({11});
    EXPECT_FALSE(effect->IsCoroutineRunning("ImageFill"));
    clock.Play({11});
    // Rest starts from the 1.0 the image kept, not from the ramp's 1.5: 1 - 0.9 x 7/60 = 0.895.
    EXPECT_EQ(image->fillAmount(), Mathf::Lerp(1.0f, 0.1f, 7.0f * Time::DeltaTime()));
}

TEST(GrayscaleEffectApplier, KeepsAGrayscaleMaterialAndWritesTheAmount) {
    BeatClock clock(60);
    auto object = GameObject::Create("gray");
    auto image = object->AddComponent<Image>();
    // The applier goes by the material's name: this one is left on the image, while "Plain" in the
    // next test is replaced.
    auto own = std::make_shared<Material>("GrayscaleEffect", nullptr);
    image->sharedMaterial = own;
    auto applier = object->AddComponent<GrayscaleEffectApplier>();
    applier->effect = 0.25f;
    clock.Play({0});
    EXPECT_EQ(image->sharedMaterial, own);
    ASSERT_NE(applier->mat, nullptr);
    EXPECT_EQ(applier->mat->GetFloat("_EffectAmount"), 0.25f);
    EXPECT_EQ(image->drawMaterial(), applier->mat);
}

TEST(GrayscaleEffectApplier, GivesOtherImagesTheGrayscaleMaterial) {
    BeatClock clock(60);
    auto object = GameObject::Create("gray");
    auto image = object->AddComponent<Image>();
    image->sharedMaterial = std::make_shared<Material>("Plain", nullptr);
    auto applier = object->AddComponent<GrayscaleEffectApplier>();
    auto tone = object->AddComponent<AudioSyncWithGivenTone>();
    // Min equals the starting effect, so the rest step in the first frame leaves it at 0.5.
    tone->min = 0.5f;
    applier->effect = 0.5f;
    clock.Play({0});
    ASSERT_NE(image->sharedMaterial, nullptr);
    EXPECT_EQ(image->sharedMaterial->name, "GrayscaleEffect");
    clock.Play({11, 11, 11});
    EXPECT_EQ(applier->effect, 1.0f);
    // One more frame lets the applier pass the ramp's last value on to the material; the ramp just
    // ends in it, so the amount is still 1.
    clock.Play({11});
    EXPECT_EQ(image->drawMaterial()->GetFloat("_EffectAmount"), 1.0f);
}

// No frame is played, so the values are read as loaded, before a rest step could move them.
TEST(LevelEffects, PrefabFilesSetTheirFieldsAndKeepTheDefaults) {
    BeatClock clock(30);
    RegisterEffectComponents();
    auto roots = BuildObjects(nlohmann::json::parse(R"({"objects": [{"id": 1, "components": [
        {"type": "AudioSyncWithLensFlareBright", "fields": {"max": 4, "_IsAffectedToUserSetting": true}},
        {"type": "AudioSyncWithMtone", "fields": {}},
        {"type": "GrayscaleEffectApplier", "fields": {"effect": 0.3}}]}]})"),
                              clock.engine().scenes().ActiveScene(), "test.prefab");
    auto flare = roots[0]->GetComponent<AudioSyncWithLensFlareBright>();
    EXPECT_EQ(flare->max, 4.0f);
    EXPECT_EQ(flare->min, 0.0f);
    EXPECT_TRUE(flare->_IsAffectedToUserSetting);
    auto tone = roots[0]->GetComponent<AudioSyncWithMtone>();
    EXPECT_EQ(tone->max, 1.0f);
    EXPECT_EQ(tone->min, 0.1f);
    EXPECT_EQ(tone->bias, 10.0f);
    EXPECT_EQ(roots[0]->GetComponent<GrayscaleEffectApplier>()->effect, 0.3f);
}

}  // namespace
}  // namespace pulsereel
