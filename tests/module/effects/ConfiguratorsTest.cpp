/*
 * Builds small object trees from JSON, plays frames through a BeatClock and checks how
 * configurator components turn their fields into live effects. A configurator acts in the first
 * played frame: it adds an effect to its own object, copies its values over and, when marked and
 * given a registry, enters the effect in a list of the root's ParticleData. The tests therefore
 * create the clock first, build the objects, play one frame at level 0 and only then look for the
 * effect. The closing tests check ParticleData and its enum by themselves, with no configurator
 * involved.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/data/ObjectFile.h"
#include "engine/data/ObjectTemplate.h"
#include "engine/particles/Light.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "module/effects/Configurators.h"
#include "module/effects/EffectTypes.h"
#include "tests/module/effects/BeatTestSupport.h"

namespace pulsereel {
namespace {

using test::BeatClock;

// A template root (id 1) with its registry (id 2) and one child (id 3) carrying
// the given components, which may name the registry as 2.
nlohmann::json TemplateWith(const std::string& childComponents, const std::string& registryFields = "{}") {
    // Both arguments are pasted in as raw JSON text. Several components can thus be passed as one
    // comma-separated string, and a malformed piece makes parse throw.
    return nlohmann::json::parse(R"({"objects": [
        {"id": 1, "name": "template", "components": [{"type": "ParticleData", "id": 2, "fields": )" +
                                 registryFields + R"(}]},
        {"id": 3, "name": "child", "parent": 1, "components": [)" + childComponents + "]}]}");
}

// Keeps handles to the two objects of a built template, so that checks can reach them after frames
// have been played.
struct Placed {
    Handle<GameObject> root;
    Handle<GameObject> child;
    // Looks the component up on every call and dereferences it without a check, so the root must
    // carry a ParticleData. The object is reached through a handle, which is why a const Placed
    // can still hand out a mutable reference.
    ParticleData& registry() const { return *root->GetComponent<ParticleData>().Get(); }
};

// Takes the first root and that root's first child, so the document needs at least one of each.
// The effect types are registered before the build because the JSON names them as strings.
Placed Build(BeatClock& clock, const nlohmann::json& document) {
    RegisterEffectComponents();
    auto roots = BuildObjects(document, clock.engine().scenes().ActiveScene(), "template.prefab");
    return {roots[0], Handle<GameObject>(&roots[0]->transform().GetChild(0).gameObject())};
}

// The configurator text is an unfinished fragment: it starts with the type name and stops inside
// the still open "fields" object. It must hold at least one field, because the test goes on with a
// comma.
struct MappingCase {
    std::string configurator;  // component JSON without _IsAffectedToUserSetting and _ParticleData
    // Called after the first frame has been played. A failed ASSERT in it leaves the lambda only,
    // and the loop over the cases goes on.
    std::function<void(const Placed&)> check;
};

// Each configurator's values reach the effect under its own names, and the
// marked effect joins its own list of the registry.
TEST(Configurators, CopyTheirSettingsAndRegisterMarkedEffectsInTheirList) {
    // In these effects bias is the beat threshold, max the value on a beat and min the value at
    // rest. The numbers within a case differ from each other, so a mix-up shows: the flare's 4, 7
    // and 2 must arrive as bias 4, max 7 and min 2.
    const MappingCase cases[] = {
        {R"("AddInSynchronizeFlare", "fields": {"Beats": 4, "beatBrightness": 7, "restBrightness": 2)",
         [](const Placed& p) {
             auto e = p.child->GetComponent<AudioSyncWithLensFlareBright>();
             EXPECT_EQ(e->bias, 4);
             EXPECT_EQ(e->max, 7);
             EXPECT_EQ(e->min, 2);
             // The size is asserted first because the next line indexes the list without a range
             // check.
             ASSERT_EQ(p.registry()._SynchroniseFlare.size(), 1u);
             EXPECT_TRUE(p.registry()._SynchroniseFlare[0] == e.Get());
         }},
        {R"("AddInSynchronizeGivenGrayscale", "fields": {"Beats": 5, "BeatAmount": 0.8, "RestAmount": 0.3)",
         [](const Placed& p) {
             auto e = p.child->GetComponent<AudioSyncWithGivenTone>();
             EXPECT_EQ(e->bias, 5);
             // The f suffix is needed: 0.8 has no exact binary form, so a float holding it does
             // not equal the double literal 0.8.
             EXPECT_EQ(e->max, 0.8f);
             EXPECT_EQ(e->min, 0.3f);
             // Unlike the flare case there is no size check before this, because at(0) is itself
             // range-checked and throws on an empty list.
             EXPECT_TRUE(p.registry()._SynchronizeGrayscaleToneMode.at(0) == e.Get());
         }},
        {R"("AddInSynchronizeImageFill", "fields": {"Beats": 6, "BeatAmount": 0.9, "RestAmount": 0.2)",
         [](const Placed& p) {
             auto e = p.child->GetComponent<AudioSyncWithImageFillAmount>();
             EXPECT_EQ(e->bias, 6);
             EXPECT_EQ(e->max, 0.9f);
             EXPECT_EQ(e->min, 0.2f);
             EXPECT_TRUE(p.registry()._SynchronizeImageFill.at(0) == e.Get());
         }},
        {R"("AddInSynchronizeLight", "fields": {"Beats": 7, "beatIntensity": 3, "restIntensity": 1)",
         [](const Placed& p) {
             auto e = p.child->GetComponent<AudioSyncWithLight>();
             EXPECT_EQ(e->bias, 7);
             EXPECT_EQ(e->max, 3);
             EXPECT_EQ(e->min, 1);
             EXPECT_TRUE(p.registry()._SynchronizeLight.at(0) == e.Get());
         }},
        {R"("AddInSynchronizeParticle", "fields": {"Beats": 8, "beatSimulation": 2.5, "restSimulation": 0.5)",
         [](const Placed& p) {
             auto e = p.child->GetComponent<AudioSyncWithParticleSimulation>();
             EXPECT_EQ(e->bias, 8);
             EXPECT_EQ(e->max, 2.5f);
             EXPECT_EQ(e->min, 0.5f);
             EXPECT_TRUE(p.registry()._ParticleLists.at(0) == e.Get());
         }},
        {R"("AddInSynchronizeParticleNoice", "fields": {"Beats": 9, "beatNoice": 4, "restNoice": 1,
            "_beatNoice": [1, 2, 3], "_restNoice": [0.5, 0.25, 0.125])",
         [](const Placed& p) {
             auto e = p.child->GetComponent<AudioSyncWithParticleNoice>();
             EXPECT_EQ(e->bias, 9);
             EXPECT_EQ(e->max, 4);
             EXPECT_EQ(e->min, 1);
             // The extra parentheses keep the macro from splitting its arguments at the commas
             // inside the braces. The two vectors are fields of their own, next to the plain beat
             // and rest numbers 4 and 1.
             EXPECT_EQ(e->_beatNoice, (Vector3{1, 2, 3}));
             EXPECT_EQ(e->_restNoice, (Vector3{0.5f, 0.25f, 0.125f}));
             EXPECT_TRUE(p.registry()._ParticleNoiseList.at(0) == e.Get());
         }},
        {R"("AddInSynchronizeParticleSize", "fields": {"Beats": 2, "_SelectAxis": "XYZ", "beatSize": 3, "minValue": 1)",
         [](const Placed& p) {
             auto e = p.child->GetComponent<AudioSyncwithParticleSize>();
             EXPECT_EQ(e->bias, 2);
             // Enum fields are written by name in the JSON and arrive as the matching enumerator.
             // The rest value of this configurator is called minValue, not restSize.
             EXPECT_EQ(e->axis, Axis::XYZ);
             EXPECT_EQ(e->max, 3);
             EXPECT_EQ(e->min, 1);
             EXPECT_TRUE(p.registry()._SynchronizeParticleSize.at(0) == e.Get());
         }},
        {R"("AddInSynchronizePosition", "fields": {"Beats": 3, "beatPos": 20, "restPos": -5)",
         [](const Placed& p) {
             auto e = p.child->GetComponent<AudioSyncWithGivenPos>();
             EXPECT_EQ(e->bias, 3);
             EXPECT_EQ(e->max, 20);
             // A negative rest value passes through as it is, with no clamping at 0.
             EXPECT_EQ(e->min, -5);
             EXPECT_TRUE(p.registry()._SynchronizePosition.at(0) == e.Get());
         }},
        {R"("AddInSynchronizeRotation", "fields": {"Beats": 1, "beatSpeed": 90, "restSpeed": 10, "ClockWise": true)",
         [](const Placed& p) {
             auto e = p.child->GetComponent<AudioSyncWithRotation>();
             EXPECT_EQ(e->bias, 1);
             EXPECT_EQ(e->max, 90);
             EXPECT_EQ(e->min, 10);
             // The flag is copied straight: ClockWise true gives isInvertRotate true, not its
             // opposite.
             EXPECT_TRUE(e->isInvertRotate);
             EXPECT_TRUE(p.registry()._SynchronizeRotation.at(0) == e.Get());
         }},
        {R"("AddInSynchronizeScale", "fields": {"Beats": 12, "beatScale": [2, 2, 2], "restScale": [0.5, 0.5, 0.5],
            "_ScaleOnAxis": "z")",
         [](const Placed& p) {
             auto e = p.child->GetComponent<AudioSyncWithGivenAxis>();
             EXPECT_EQ(e->bias, 12);
             EXPECT_EQ(e->max, (Vector3{2, 2, 2}));
             EXPECT_EQ(e->min, (Vector3{0.5f, 0.5f, 0.5f}));
             // Axiss is a separate enum from the Axis used for particle size; here the JSON name
             // is the lower-case "z".
             EXPECT_EQ(e->axiss, Axiss::z);
             EXPECT_TRUE(p.registry()._SynchronizeScales.at(0) == e.Get());
         }},
        {R"("AddInSynchronizeUIGradient", "fields": {"Beats": 4, "IsSynchronizeOffset": true,
            "IsSynchronizeVerticleHorizontalOffset": true, "IsSynchronizeRotation": true, "IsSynchronizeTwoColor": true,
            "IsSynchronizeFourColor": true, "beatOffset": 0.7, "restOffset": 0.1, "VAndHBeatOffset": [0.4, 0.6],
            "VAndHRestOffset": [0.1, 0.2], "Type": "Inherent", "beatRotation": 45, "restRotation": 15)",
         [](const Placed& p) {
             auto e = p.child->GetComponent<AudioSyncWithGradiant>();
             EXPECT_EQ(e->bias, 4);
             EXPECT_TRUE(e->IsSynchronizeOffset && e->IsSynchronizeVerticleHorizontalOffset &&
                         e->IsSynchronizeRotation && e->IsSynchronizeTwoColor && e->IsSynchronizeFourColor);
             EXPECT_EQ(e->maxGradiant, 0.7f);
             EXPECT_EQ(e->minGradiant, 0.1f);
             EXPECT_EQ(e->maxVhOffset, (Vector2{0.4f, 0.6f}));
             // The names of this pair differ: the beat side is maxVhOffset, the rest side
             // minVgOffset.
             EXPECT_EQ(e->minVgOffset, (Vector2{0.1f, 0.2f}));
             // The JSON field is plain "Type", while the effect calls it rotatinType.
             EXPECT_EQ(e->rotatinType, RotationType::Inherent);
             EXPECT_EQ(e->gradiantRotateMax, 45);
             EXPECT_EQ(e->gradiantRotateMin, 15);
             EXPECT_TRUE(p.registry()._SynchronizeUIGradient.at(0) == e.Get());
         }},
        {R"("AddInSynchronizeUiEffectToneMode", "fields": {"Beats": 5, "BeatAmount": 0.6, "RestAmount": 0.4)",
         [](const Placed& p) {
             auto e = p.child->GetComponent<AudioSyncWithMtone>();
             EXPECT_EQ(e->bias, 5);
             EXPECT_EQ(e->max, 0.6f);
             EXPECT_EQ(e->min, 0.4f);
             EXPECT_TRUE(p.registry()._SynchronizeUiEffectToneMode.at(0) == e.Get());
         }},
        {R"("AddInSynchronizeVibration", "fields": {"Beat": 3, "beatVibration": 6, "restVibration": 1)",
         [](const Placed& p) {
             auto e = p.child->GetComponent<AudioSyncWithRandomLocalPos>();
             EXPECT_EQ(e->bias, 10);  // Beat is not copied
             EXPECT_EQ(e->max, 6);
             EXPECT_EQ(e->min, 1);
             EXPECT_TRUE(p.registry()._SynchronizeVibration.at(0) == e.Get());
         }},
        {R"("AddInSynchronizeColor", "fields": {"Beats": 2, "UseWithoutSelf": true, "restColor": [0, 0, 1, 1])",
         [](const Placed& p) {
             auto e = p.child->GetComponent<AudioSyncWithColor>();
             EXPECT_EQ(e->bias, 2);
             // UseWithoutSelf lands in shouldChangeParticleMatColor and restColor in defaultColor.
             // The beat colours are checked in ColourEffectSeesTheTemplatesOwnLists, together with
             // the lists of targets.
             EXPECT_TRUE(e->shouldChangeParticleMatColor);
             EXPECT_EQ(e->defaultColor, (Color{0, 0, 1, 1}));
             EXPECT_TRUE(p.registry()._SynchronizeColor.at(0) == e.Get());
         }},
    };
    for (const MappingCase& c : cases) {
        // The checks sit in lambdas above, so the trace is what ties a failure to its case.
        SCOPED_TRACE(c.configurator);
        // Clock and template are made anew for each case. Every registry thus starts with empty
        // lists, and entry 0 can only be the effect of the current case.
        BeatClock clock(30);
        // Closes the fragment. For the light case the result is {"type": "AddInSynchronizeLight",
        // "fields": {"Beats": 7, "beatIntensity": 3, "restIntensity": 1,
        // "_IsAffectedToUserSetting": true, "_ParticleData": 2}}.
        const Placed placed = Build(
            clock, TemplateWith(R"({"type": )" + c.configurator + R"(, "_IsAffectedToUserSetting": true, "_ParticleData": 2}})"));
        // The effect does not exist before this frame, so the check has to come after it.
        clock.Play({0});
        c.check(placed);
        // Fetching by the shared base type finds whichever effect the case added, so the timing
        // fields can be checked once for all kinds.
        const auto effect = placed.child->GetComponent<AudioSpecturmBase>();
        ASSERT_TRUE(effect);
        // Fields the configurator does not name keep the effect's defaults.
        EXPECT_EQ(effect->timeStep, 0.005f);
        EXPECT_EQ(effect->timeToBeat, 0.025f);
        EXPECT_EQ(effect->TotalTimeT, 7.0f);
    }
}

// The defaults of the table, which a template relies on when it leaves a field out.
TEST(Configurators, LeftOutFieldsGiveTheAuthoringDefaults) {
    BeatClock clock(30);
    // Six configurators share the child and none has a "fields" entry, so the values read below
    // all come from defaults.
    const Placed placed = Build(clock, TemplateWith(R"({"type": "AddInSynchronizeScale"}, {"type": "AddInSynchronizeFlare"},
        {"type": "AddInSynchronizeImageFill"}, {"type": "AddInSynchronizeVibration"},
        {"type": "AddInSynchronizeParticleSize"}, {"type": "AddInSynchronizeUIGradient"})"));
    clock.Play({0});
    auto scale = placed.child->GetComponent<AudioSyncWithGivenAxis>();
    EXPECT_EQ(scale->bias, 0);  // Beats left at 0 gives threshold 0
    EXPECT_EQ(scale->min, (Vector3{1, 1, 1}));
    // The default beat scale is only a hundredth above the rest scale, so a template that leaves
    // both out gets a barely visible pulse.
    EXPECT_EQ(scale->max, (Vector3{1.01f, 1.01f, 1.01f}));
    EXPECT_EQ(scale->axiss, Axiss::All);
    EXPECT_EQ(placed.child->GetComponent<AudioSyncWithLensFlareBright>()->max, 10);
    auto fill = placed.child->GetComponent<AudioSyncWithImageFillAmount>();
    EXPECT_EQ(fill->max, 1);
    EXPECT_EQ(fill->min, 0.1f);
    auto vibration = placed.child->GetComponent<AudioSyncWithRandomLocalPos>();
    EXPECT_EQ(vibration->max, 10);
    // This 10 is the threshold, which happens to equal the default beat value checked just before.
    EXPECT_EQ(vibration->bias, 10);
    EXPECT_EQ(placed.child->GetComponent<AudioSyncwithParticleSize>()->axis, Axis::x);
    EXPECT_EQ(placed.child->GetComponent<AudioSyncWithGradiant>()->rotatinType, RotationType::BySpeed);
    // Unmarked: nothing is registered.
    EXPECT_TRUE(placed.registry()._SynchronizeScales.empty());
    // These configurators have neither the mark nor a registry, the one combination that the table
    // of the next test leaves out.
    EXPECT_TRUE(placed.registry()._SynchroniseFlare.empty());
}

// One combination of mark and registry reference, with the expected outcome.
struct RegistrationCase {
    const char* name;
    // Pasted right behind "beatPos": 20, so each text begins with a comma; the test adds the
    // closing braces.
    const char* marking;  // extra configurator fields
    bool registered;
};

// Registration needs both the mark and a registry, while adding and configuring the effect needs
// neither. In the third case the configurator has no registry to write to and must still finish
// its work.
TEST(Configurators, OnlyMarkedEffectsWithARegistryAreRegistered) {
    const RegistrationCase cases[] = {
        {"marked, with registry", R"(, "_IsAffectedToUserSetting": true, "_ParticleData": 2)", true},
        {"unmarked, with registry", R"(, "_ParticleData": 2)", false},
        {"marked, no registry", R"(, "_IsAffectedToUserSetting": true)", false},
    };
    for (const RegistrationCase& c : cases) {
        SCOPED_TRACE(c.name);
        BeatClock clock(30);
        // The first piece is wrapped in std::string because two plain character pointers cannot be
        // joined with +.
        const Placed placed = Build(clock, TemplateWith(std::string(R"({"type": "AddInSynchronizePosition",
            "fields": {"Beats": 3, "beatPos": 20)") + c.marking + "}}"));
        clock.Play({0});
        // The effect is added and configured in every case.
        auto effect = placed.child->GetComponent<AudioSyncWithGivenPos>();
        ASSERT_TRUE(effect);
        EXPECT_EQ(effect->bias, 3);
        EXPECT_EQ(effect->max, 20);
        // The expected flag is read from the case text: "true" occurs only where the mark is set.
        // The third case shows that the mark reaches the effect even when there is no registry.
        EXPECT_EQ(effect->_IsAffectedToUserSetting, std::string(c.marking).find("true") != std::string::npos);
        EXPECT_EQ(placed.registry()._SynchronizePosition.size(), c.registered ? 1u : 0u);
        // It runs with its configured threshold: a crossing of 3 starts the lift.
        clock.Play({5, 5, 5});
        // The level steps from 0 to 5 and so passes the threshold 3. Only the upward direction
        // towards 20 is checked, not how far the object has come after three frames.
        EXPECT_GT(placed.child->transform().localPosition.y, 0);
    }
}

// Both configurators sit on the same child and point at the same registry, so each must add its
// own kind, with its own threshold, and leave the other's list alone.
TEST(Configurators, TwoKindsOnOneObjectAddAndRegisterBoth) {
    BeatClock clock(30);
    const Placed placed = Build(clock, TemplateWith(R"(
        {"type": "AddInSynchronizeRotation", "fields": {"Beats": 2, "_IsAffectedToUserSetting": true, "_ParticleData": 2}},
        {"type": "AddInSynchronizeScale", "fields": {"Beats": 4, "_IsAffectedToUserSetting": true, "_ParticleData": 2}})"));
    clock.Play({0});
    auto rotation = placed.child->GetComponent<AudioSyncWithRotation>();
    auto scale = placed.child->GetComponent<AudioSyncWithGivenAxis>();
    ASSERT_TRUE(rotation);
    ASSERT_TRUE(scale);
    EXPECT_EQ(rotation->bias, 2);
    EXPECT_EQ(scale->bias, 4);
    ASSERT_EQ(placed.registry()._SynchronizeRotation.size(), 1u);
    ASSERT_EQ(placed.registry()._SynchronizeScales.size(), 1u);
    EXPECT_TRUE(placed.registry()._SynchronizeRotation[0] == rotation.Get());
    EXPECT_TRUE(placed.registry()._SynchronizeScales[0] == scale.Get());
    // A configurator acts once: later frames add nothing more.
    clock.Play({0, 0});
    EXPECT_EQ(placed.registry()._SynchronizeRotation.size(), 1u);
    // Counting by the base type covers every kind of effect at once: one rotation plus one scale
    // gives 2, and a repeated configuration would give more.
    EXPECT_EQ(placed.child->GetComponents<AudioSpecturmBase>().size(), 2u);
}

// The numbers in "_Lights" and "_ImageList" are component ids. The effect must end up pointing at
// the very Light and Image built from this document, which is why the checks compare pointers and
// not just sizes.
TEST(Configurators, ColourEffectSeesTheTemplatesOwnLists) {
    BeatClock clock(30);
    RegisterEffectComponents();
    auto roots = BuildObjects(nlohmann::json::parse(R"({"objects": [
        {"id": 1, "components": [{"type": "ParticleData", "id": 2}, {"type": "Light", "id": 4}]},
        {"id": 5, "parent": 1, "components": [{"type": "Image", "id": 6}]},
        {"id": 3, "parent": 1, "components": [{"type": "AddInSynchronizeColor", "fields": {"UseWithoutSelf": true,
         "beatColors": [[1, 0, 0, 1], [0, 1, 0, 1]], "_Lights": [4], "_ImageList": [6],
         "_IsAffectedToUserSetting": true, "_ParticleData": 2}}]}]})"),
                              clock.engine().scenes().ActiveScene(), "colour.prefab");
    // Children keep the order of the document: object 5 with the image is child 0 and object 3
    // with the configurator is child 1.
    GameObject& child = roots[0]->transform().GetChild(1).gameObject();
    // Taken before the frame but read after it, so the configurator has to stay on its object once
    // it has acted.
    auto configurator = child.GetComponent<AddInSynchronizeColor>();
    clock.Play({0});
    auto effect = child.GetComponent<AudioSyncWithColor>();
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->colors, configurator->beatColors);
    ASSERT_EQ(effect->_Lights.size(), 1u);
    EXPECT_TRUE(effect->_Lights[0] == roots[0]->GetComponent<Light>().Get());
    ASSERT_EQ(effect->_ImageList.size(), 1u);
    EXPECT_TRUE(effect->_ImageList[0] == roots[0]->transform().GetChild(0).gameObject().GetComponent<Image>().Get());
    // The JSON names no texts and no particle systems, so these lists must stay empty.
    EXPECT_TRUE(effect->_TextList.empty());
    EXPECT_TRUE(effect->_ParticleSystem.empty());
}

TEST(Configurators, VibrationKeepsThresholdTenWhateverItsBeatSays) {
    BeatClock clock(30);
    const Placed placed = Build(clock, TemplateWith(R"({"type": "AddInSynchronizeVibration",
        "fields": {"Beat": 3, "beatVibration": 10, "_IsAffectedToUserSetting": true, "_ParticleData": 2}})"));
    clock.Play({0});
    EXPECT_EQ(placed.child->GetComponent<AudioSyncWithRandomLocalPos>()->bias, 10);
    clock.Play({5, 0, 5, 0, 5, 5});  // crosses 3 often, never 10
    // The exact comparison with zero works because no beat has fired and nothing has moved the
    // object yet.
    EXPECT_EQ(placed.child->transform().localPosition, (Vector3{0, 0, 0}));
    // The level was 5 before this, so the step to 11 is the first time it passes 10.
    clock.Play({11, 11, 11});
    EXPECT_NE(placed.child->transform().localPosition, (Vector3{0, 0, 0}));
}

// A template copied into the scene: configurators act on the copy's first frame,
// so right after the copy only the effects listed in the template's data are in
// the copy's registry, and the configured ones join it after that frame.
TEST(Configurators, TemplateCopyGetsItsEffectsOnItsFirstFrame) {
    BeatClock clock(30);
    RegisterEffectComponents();
    // The template's registry already lists rotation effect 4 in its data, while the scale effect
    // exists only as a configurator. This gives one effect of each origin to tell apart after the
    // copy.
    ObjectTemplate prefab(nlohmann::json::parse(R"({"objects": [
        {"id": 1, "name": "template", "components": [{"type": "ParticleData", "id": 2, "fields": {"_SynchronizeRotation": [4]}},
                                                     {"type": "AudioSyncWithRotation", "id": 4}]},
        {"id": 3, "name": "child", "parent": 1, "components": [{"type": "AddInSynchronizeScale",
         "fields": {"Beats": 4, "restScale": [2, 2, 2], "_IsAffectedToUserSetting": true, "_ParticleData": 2}}]}]})"),
                          "copied");
    const Handle<GameObject> copy = Instantiate(prefab);
    GameObject& child = copy->transform().GetChild(0).gameObject();
    // The reference is kept across the played frame, so the later checks look at the same registry
    // that the configurator writes to.
    ParticleData& registry = *copy->GetComponent<ParticleData>().Get();
    ASSERT_EQ(registry._SynchronizeRotation.size(), 1u);
    // References inside a copy are redirected: the copied registry points at the copy's own
    // rotation effect, not at the template's.
    EXPECT_TRUE(registry._SynchronizeRotation[0] == copy->GetComponent<AudioSyncWithRotation>().Get());
    EXPECT_TRUE(registry._SynchronizeScales.empty());
    EXPECT_FALSE(child.GetComponent<AudioSyncWithGivenAxis>());

    clock.Play({0});
    auto scale = child.GetComponent<AudioSyncWithGivenAxis>();
    ASSERT_TRUE(scale);
    EXPECT_EQ(scale->bias, 4);
    ASSERT_EQ(registry._SynchronizeScales.size(), 1u);
    EXPECT_TRUE(registry._SynchronizeScales[0] == scale.Get());
    // The effect started and had its first update in that same frame, with the
    // configured rest scale already in place.
    EXPECT_GT(child.transform().localScale.x, 1);
    // The object starts at scale 1 and moves part of the way to the rest scale 2, so one update
    // must land strictly between them. With the default rest scale of 1 it would not have moved.
    EXPECT_LT(child.transform().localScale.x, 2);
    // The template itself is untouched.
    ParticleData& original = *prefab.Root().GetComponent<ParticleData>().Get();
    // The copy has registered its effect by now, so an empty list here shows that copy and
    // template do not share a registry. The next check shows that the template's own configurator
    // has not acted.
    EXPECT_TRUE(original._SynchronizeScales.empty());
    EXPECT_FALSE(prefab.Root().transform().GetChild(0).gameObject().GetComponent<AudioSyncWithGivenAxis>());
}

TEST(ParticleData, ReadsItsTextsCamerasAndWatermarkCorner) {
    BeatClock clock(30);
    RegisterEffectComponents();
    // Components 4, 5 and 6 stand later in the document than the ParticleData that names them, so
    // a reference cannot be resolved at the moment it is read. The second text entry leaves out
    // both of its lists.
    auto roots = BuildObjects(nlohmann::json::parse(R"({"objects": [
        {"id": 1, "components": [{"type": "ParticleData", "fields": {"_WaterMarkPosition": "BottomLeft",
          "_Texts": [{"_PlaceHolder": "Hello", "_Text": [4], "_RichText": [5]}, {"_PlaceHolder": "World"}],
          "_Camera": [6]}}, {"type": "Camera", "id": 6}]},
        {"id": 2, "parent": 1, "components": [{"type": "Text", "id": 4}]},
        {"id": 3, "parent": 1, "components": [{"type": "RichText", "id": 5}]}]})"),
                              clock.engine().scenes().ActiveScene(), "texts.prefab");
    ParticleData& data = *roots[0]->GetComponent<ParticleData>().Get();
    EXPECT_EQ(data._WaterMarkPosition, WaterMarkPosition::BottomLeft);
    ASSERT_EQ(data._Texts.size(), 2u);
    EXPECT_EQ(data._Texts[0]._PlaceHolder, "Hello");
    ASSERT_EQ(data._Texts[0]._Text.size(), 1u);
    EXPECT_TRUE(data._Texts[0]._Text[0] == roots[0]->transform().GetChild(0).gameObject().GetComponent<Text>().Get());
    ASSERT_EQ(data._Texts[0]._RichText.size(), 1u);
    EXPECT_TRUE(data._Texts[0]._RichText[0] ==
                roots[0]->transform().GetChild(1).gameObject().GetComponent<RichText>().Get());
    EXPECT_EQ(data._Texts[1]._PlaceHolder, "World");
    // A list left out of a nested entry comes back empty, and the neighbouring entry's list does
    // not leak into it.
    EXPECT_TRUE(data._Texts[1]._Text.empty());
    ASSERT_EQ(data._Camera.size(), 1u);
    EXPECT_TRUE(data._Camera[0] == roots[0]->GetComponent<Camera>().Get());
}

// Pins each corner to its integer. Inserting an enumerator before TopLeft, for instance, would
// push TopLeft from 3 to 4 and fail here.
TEST(ParticleData, WatermarkCornersKeepTheirNumbers) {
    const std::pair<WaterMarkPosition, int> cases[] = {
        {WaterMarkPosition::TopRandom, 0},  {WaterMarkPosition::BottomRandom, 1}, {WaterMarkPosition::Random, 2},
        {WaterMarkPosition::TopLeft, 3},    {WaterMarkPosition::TopRight, 4},     {WaterMarkPosition::BottomLeft, 5},
        {WaterMarkPosition::BottomRight, 6}};
    for (auto [corner, number] : cases) EXPECT_EQ(static_cast<int>(corner), number);
}

// Compares the complete list of names, so adding, removing, renaming or moving a field fails the
// test. The spellings count too: the flare list is written with "Synchronise", the others with
// "Synchronize".
TEST(ParticleData, ListsItsFieldsInDeclaredOrder) {
    std::vector<std::string> names;
    for (const FieldInfo& field : RecordTypeOf<ParticleData>().fields) names.push_back(field.name);
    EXPECT_EQ(names, (std::vector<std::string>{
                         "_WaterMarkPosition", "_ParticleLists", "_ParticleNoiseList", "_SynchronizeColor",
                         "_SynchronizeImageFill", "_SynchronizeLight", "_SynchronizeScales", "_SynchronizeVibration",
                         "_SynchroniseFlare", "_SynchronizeUiEffectToneMode", "_SynchronizeGrayscaleToneMode",
                         "_SynchronizeRotation", "_SynchronizePosition", "_SynchronizeParticleSize",
                         "_SynchronizeUIGradient", "_Texts", "_Camera"}));
}

}  // namespace
}  // namespace pulsereel
