// The built-in particle templates: every prefab loads with a consistent effect
// registry, cameras and text slots, and its marked effects beat on a kick song.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

#include "engine/audio/AudioSource.h"
#include "engine/data/Assets.h"
#include "engine/data/ObjectFile.h"
#include "engine/data/ObjectTemplate.h"
#include "engine/particles/LensFlare.h"
#include "engine/particles/Light.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "module/effects/AudioSpectrum.h"
#include "module/effects/ColorEffect.h"
#include "module/effects/ParticleData.h"
#include "module/shell/ModuleTypes.h"
#include "tests/support/EngineTest.h"
#include "tests/support/KickSong.h"

namespace pulsereel {
namespace {

// Checks the template prefabs in two ways: the first test inspects each one as loaded and as saved
// to JSON, the second instantiates each one and plays it against a song. For the second, AddAll
// and MarkedEffects turn effects of many component types into one list of named readers on a
// common scale, so a single loop can judge them all. The order there matters: song and sampler
// exist before the copy, and the registry's lists are read only after the copy's first frame. This
// layer number is shared by the objects and by the camera masks that draw them.
constexpr int kTemplateLayer = 8;

// Directory iteration has no fixed order, so the files are sorted to make each run visit the
// templates in the same sequence.
std::vector<std::filesystem::path> TemplateFiles() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(Assets::ContentRoot() / "prefabs" / "templates")) {
        if (entry.path().extension() == ".prefab") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Turns an absolute file path into the content-relative one that Assets::Load is given;
// generic_string keeps forward slashes on Windows too.
std::string ContentPath(const std::filesystem::path& file) {
    return std::filesystem::relative(file, Assets::ContentRoot()).generic_string();
}

// Visits an object before its children, depth first. Nothing here looks at whether an object is
// active, so the visitor has to skip what it does not want.
void VisitTree(GameObject& object, const std::function<void(GameObject&)>& visit) {
    visit(object);
    for (Transform* child : object.transform().children()) VisitTree(child->gameObject(), visit);
}

// Compares addresses, so an equal component in another copy of the same prefab does not count. The
// walk cannot be stopped early and goes on after a match, which is why found is combined with "or"
// instead of being assigned.
bool InTree(GameObject& root, const Component* component) {
    bool found = false;
    VisitTree(root, [&](GameObject& o) {
        for (const auto& c : o.components()) found = found || c.get() == component;
    });
    return found;
}

class TemplatesTest : public test::EngineTest {
protected:
    TemplatesTest() { RegisterModuleComponents(); }
};

TEST_F(TemplatesTest, EveryTemplateHasAConsistentRegistryCamerasAndTexts) {
    for (const auto& file : TemplateFiles()) {
        SCOPED_TRACE(file.filename().string());
        auto prefab = Assets::Load<ObjectTemplate>(ContentPath(file));
        GameObject& root = prefab->Root();
        const Handle<ParticleData> registry = root.GetComponent<ParticleData>();
        // A failed ASSERT in this loop body leaves the test, so the templates after this one are
        // not examined; a failed EXPECT only records the problem.
        ASSERT_TRUE(registry);
        EXPECT_EQ(root.transform().localPosition, (Vector3{0, 0, 0}));
        EXPECT_EQ(root.transform().localScale, (Vector3{1, 1, 1}));
        VisitTree(root, [](GameObject& o) { EXPECT_EQ(o.layer, kTemplateLayer) << o.name; });

        // Cameras: listed, inside the template, set up as the composition expects.
        ASSERT_FALSE(registry->_Camera.empty());
        for (const Handle<Camera>& camera : registry->_Camera) {
            ASSERT_TRUE(camera);
            EXPECT_TRUE(InTree(root, camera.Get()));
            EXPECT_EQ(camera->depth, 1.0f);
            EXPECT_EQ(camera->clearFlags, CameraClear::Nothing);
            // 1 << 8 is 256, the single bit of the template layer: the camera draws that layer and
            // no other.
            EXPECT_EQ(camera->cullingMask, 1 << kTemplateLayer);
            EXPECT_EQ(camera->orthographicSize, 640.0f);
            EXPECT_EQ(camera->transform().localPosition, (Vector3{0, 0, -10}));
            ASSERT_NE(camera->transform().parent(), nullptr);
            EXPECT_EQ(camera->transform().parent()->gameObject().name, "_Camera");
        }

        // Text slots: one to three, each with a placeholder shown by readable elements on a world canvas.
        EXPECT_GE(registry->_Texts.size(), 1u);
        EXPECT_LE(registry->_Texts.size(), 3u);
        for (const UserTextList& slot : registry->_Texts) {
            EXPECT_FALSE(slot._PlaceHolder.empty());
            // RichText pointers convert to Text pointers, so both kinds of element go through the
            // same checks below.
            std::vector<Text*> elements;
            for (const auto& t : slot._Text) elements.push_back(t.Get());
            for (const auto& t : slot._RichText) elements.push_back(t.Get());
            ASSERT_FALSE(elements.empty()) << slot._PlaceHolder;
            for (Text* text : elements) {
                ASSERT_NE(text, nullptr);
                EXPECT_TRUE(InTree(root, text));
                EXPECT_EQ(text->text, slot._PlaceHolder);
                EXPECT_GE(text->fontSize, 36) << slot._PlaceHolder;
                // The canvas is looked up from the element upwards, so a text that sits under no
                // canvas fails at the next line.
                Canvas* canvas = Canvas::RootOf(text->gameObject());
                ASSERT_NE(canvas, nullptr);
                EXPECT_EQ(canvas->renderMode, CanvasRenderMode::WorldSpace);
            }
        }

        // Listed effects are present and inside the template; configurators point at this registry.
        const std::size_t listed = registry->_ParticleLists.size() + registry->_ParticleNoiseList.size() +
                                   registry->_SynchronizeColor.size() + registry->_SynchronizeImageFill.size() +
                                   registry->_SynchronizeLight.size() + registry->_SynchronizeScales.size() +
                                   registry->_SynchronizeVibration.size() + registry->_SynchroniseFlare.size() +
                                   registry->_SynchronizeUiEffectToneMode.size() +
                                   registry->_SynchronizeGrayscaleToneMode.size() +
                                   registry->_SynchronizeRotation.size() + registry->_SynchronizePosition.size() +
                                   registry->_SynchronizeParticleSize.size() + registry->_SynchronizeUIGradient.size();
        EXPECT_GT(listed, 0u);
        // Generic because each list holds handles to a different effect type. An ASSERT inside a
        // lambda returns from the lambda only: a null entry skips the rest of its list, and the
        // next checkList call still runs.
        auto checkList = [&](const auto& list) {
            for (const auto& effect : list) {
                ASSERT_TRUE(effect);
                EXPECT_TRUE(InTree(root, effect.Get()));
                EXPECT_TRUE(effect->_IsAffectedToUserSetting);
            }
        };
        checkList(registry->_ParticleLists);
        checkList(registry->_ParticleNoiseList);
        checkList(registry->_SynchronizeColor);
        checkList(registry->_SynchronizeLight);
        checkList(registry->_SynchronizeScales);
        checkList(registry->_SynchroniseFlare);
        checkList(registry->_SynchronizeRotation);
        checkList(registry->_SynchronizePosition);
        checkList(registry->_SynchronizeParticleSize);
        checkList(registry->_SynchronizeImageFill);

        // In the saved form a configurator can be recognised by its type name and its fields read
        // by key, so this test needs none of the configurator classes. A reference to another
        // component appears there as that component's id.
        const nlohmann::json saved = SaveObjects({&root});
        std::int64_t registryId = 0;
        for (const auto& object : saved["objects"])
            for (const auto& c : object["components"])
                if (c["type"] == "ParticleData") registryId = c["id"].get<std::int64_t>();
        // A second pass over the objects, because a configurator may be saved ahead of the
        // registry whose id it is compared with.
        int marked = 0, unmarked = 0;
        for (const auto& object : saved["objects"]) {
            for (const auto& c : object["components"]) {
                // Skips each component whose type name does not begin with this prefix.
                if (c["type"].get<std::string>().rfind("AddInSynchronize", 0) != 0) continue;
                EXPECT_EQ(c["fields"]["_ParticleData"], registryId) << object["name"];
                (c["fields"]["_IsAffectedToUserSetting"].get<bool>() ? marked : unmarked)++;
            }
        }
        // Each template needs at least one configurator of either kind: one that follows the user
        // setting and one that does not.
        EXPECT_GT(marked, 0);
        EXPECT_GT(unmarked, 0);

        // Particles draw with an additive or alpha-blended particle material and a picture.
        int systems = 0;
        // The ASSERTs in this visitor end the visit of one object only; the walk continues with
        // the next one.
        VisitTree(root, [&](GameObject& o) {
            const Handle<ParticleSystemRenderer> renderer = o.GetComponent<ParticleSystemRenderer>();
            if (!renderer) return;
            ++systems;
            ASSERT_NE(renderer->sharedMaterial, nullptr) << o.name;
            ASSERT_NE(renderer->sharedMaterial->shader(), nullptr) << o.name;
            EXPECT_EQ(renderer->sharedMaterial->shader()->op, ColorOp::ParticleTint) << o.name;
            EXPECT_NE(renderer->sharedMaterial->GetTexture("_MainTex"), nullptr) << o.name;
        });
        // Objects without a particle renderer return early above, so this count keeps a template
        // without any particles from passing unexamined.
        EXPECT_GT(systems, 0);
    }
}

// The value an effect drives, as a fraction of the way from its rest value (0) to its beat value (1).
struct Progress {
    // Captures raw pointers into the instantiated copy, so it may be called only while that copy
    // exists.
    std::function<float()> read;
    bool restsSlowly = false;  // the particle size effect rests at timeStep per second
};

template <class E>
void AddAll(std::vector<std::pair<std::string, Progress>>& out, const char* kind, const std::vector<Handle<E>>& list,
            std::function<float(E&)> value, std::function<float(E&)> rest, std::function<float(E&)> beat,
            bool restsSlowly = false) {
    for (const Handle<E>& h : list) {
        E* e = h.Get();
        out.push_back(
            {e->gameObject().name + " " + kind,
             {[e, value, rest, beat] { return (value(*e) - rest(*e)) / (beat(*e) - rest(*e)); }, restsSlowly}});
    }
}

// Straight-line distance over all four channels, alpha included: from transparent black to opaque
// white it is 2.
float Distance(Color a, Color b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b) +
                     (a.a - b.a) * (a.a - b.a));
}

// Takes the lists as they stand at the call, so effects registered later are missed; the caller
// runs a frame first. The names, object plus kind, serve only to label failures.
std::vector<std::pair<std::string, Progress>> MarkedEffects(ParticleData& d) {
    std::vector<std::pair<std::string, Progress>> out;
    // Reduces a vector to its largest axis, so an effect that drives a single axis still shows:
    // from (1, 1, 1) to (1, 1.4, 1) the peak goes from 1 to 1.4.
    auto peak = [](Vector3 v) { return std::max({v.x, v.y, v.z}); };
    AddAll<AudioSyncWithGivenAxis>(
        out, "scale", d._SynchronizeScales, [=](auto& e) { return peak(e.transform().localScale); },
        [=](auto& e) { return peak(e.min); }, [=](auto& e) { return peak(e.max); });
    AddAll<AudioSyncWithGivenPos>(
        out, "position", d._SynchronizePosition, [](auto& e) { return e.transform().localPosition.y; },
        [](auto& e) { return e.min; }, [](auto& e) { return e.max; });
    // Reads the value the effect itself keeps, not the transform's rotation.
    AddAll<AudioSyncWithRotation>(
        out, "rotation", d._SynchronizeRotation, [](auto& e) { return e.defaultPos; }, [](auto& e) { return e.min; },
        [](auto& e) { return e.max; });
    // The parameter is auto, so its type is dependent, and C++ needs the word template before a
    // member call with explicit type arguments.
    AddAll<AudioSyncWithLight>(
        out, "light", d._SynchronizeLight, [](auto& e) { return e.template GetComponent<Light>()->intensity; },
        [](auto& e) { return e.min; }, [](auto& e) { return e.max; });
    AddAll<AudioSyncWithLensFlareBright>(
        out, "flare", d._SynchroniseFlare, [](auto& e) { return e.template GetComponent<LensFlare>()->brightness; },
        [](auto& e) { return e.min; }, [](auto& e) { return e.max; });
    AddAll<AudioSyncWithParticleSimulation>(
        out, "simulation", d._ParticleLists,
        [](auto& e) { return e.template GetComponent<ParticleSystem>()->main.simulationSpeed; },
        [](auto& e) { return e.min; }, [](auto& e) { return e.max; });
    AddAll<AudioSyncWithParticleNoice>(
        out, "noise", d._ParticleNoiseList,
        [](auto& e) { return e.template GetComponent<ParticleSystem>()->noise.strength.constant(); },
        [](auto& e) { return e.min; }, [](auto& e) { return e.max; });
    AddAll<AudioSyncWithImageFillAmount>(
        out, "fill", d._SynchronizeImageFill, [](auto& e) { return e.template GetComponent<Image>()->fillAmount(); },
        [](auto& e) { return e.min; }, [](auto& e) { return e.max; });
    // The last argument sets restsSlowly: this kind must reach its peaks like the others but is
    // excused from the check for rest.
    AddAll<AudioSyncwithParticleSize>(
        out, "size", d._SynchronizeParticleSize,
        [](auto& e) { return e.template GetComponent<ParticleSystem>()->sizeOverLifetime.xMultiplier(); },
        [](auto& e) { return e.min; }, [](auto& e) { return e.max; }, true);
    // Colour effects have a list of beat colours instead of a min and max, so they get their own
    // reader.
    for (const Handle<AudioSyncWithColor>& h : d._SynchronizeColor) {
        AudioSyncWithColor* e = h.Get();
        ParticleSystemRenderer* renderer = e->GetComponent<ParticleSystemRenderer>().Get();
        EXPECT_NE(renderer, nullptr) << "the templates' listed colour effects tint their particles";
        // ASSERT works only in functions that return void, so a missing renderer is recorded by
        // EXPECT and then skipped here before it is dereferenced.
        if (renderer == nullptr) continue;
        out.push_back({e->gameObject().name + " colour", {[e, renderer] {
                           // The divisor is the distance from the default colour to the nearest
                           // beat colour, so arriving at any listed colour reads 1 or more. With
                           // colours 0.5 and 0.8 away, the farther one reads 1.6. An empty list
                           // leaves the huge start value, and the reading stays near 0.
                           float nearest = 1e9f;
                           for (const Color& c : e->colors) nearest = std::min(nearest, Distance(c, e->defaultColor));
                           return Distance(renderer->material().GetColor("_TintColor"), e->defaultColor) / nearest;
                       }}});
    }
    return out;
}

// Each template for four seconds of a 120 BPM kick song through the real sampler: every
// marked effect reaches its beat value on each kick and is back near rest before the next.
TEST_F(TemplatesTest, MarkedEffectsBeatOnEveryKick) {
    const test::KickPattern pattern{.seconds = 4.5};
    // 60 / 120 gives 0.5 s from one kick to the next.
    const double period = 60.0 / pattern.bpm;
    auto song = GameObject::Create("song")->AddComponent<AudioSource>();
    song->clip = test::MakeKickSong(pattern);
    auto sampler = GameObject::Create("sampler")->AddComponent<AudioSpectrum>();
    sampler->specturmMultipler = 80;  // the screens' gain: kick onsets cross the threshold 14, tails and hats do not
    for (const auto& file : TemplateFiles()) {
        SCOPED_TRACE(file.filename().string());
        auto prefab = Assets::Load<ObjectTemplate>(ContentPath(file));
        Handle<GameObject> copy = Instantiate(*prefab);
        // The test reads component values and no picture, so the template's cameras need not draw.
        for (const Handle<Camera>& camera : copy->GetComponent<ParticleData>()->_Camera) camera->SetEnabled(false);
        // One source serves all templates; stopping and playing it again makes each template start
        // at the song's beginning.
        song->Stop();
        song->Play();
        engine.RunFrame();  // configurators add and register their effects on this first frame
        const double start = Time::GameTime();
        auto effects = MarkedEffects(*copy->GetComponent<ParticleData>());
        ASSERT_FALSE(effects.empty());
        // (4.5 - 0.5) / 0.5 gives 8 kicks, which leaves half a second of song after the last
        // measured period.
        const int kicks = static_cast<int>((pattern.seconds - 0.5) / period);
        // The peaks start far below any expected reading, so the first one replaces them even if
        // it is negative.
        std::vector<std::vector<float>> peak(effects.size(), std::vector<float>(kicks, -1e9f));
        std::vector<std::vector<float>> beforeNext(effects.size(), std::vector<float>(kicks, 0));
        while (Time::GameTime() - start < kicks * period) {
            engine.RunFrame();
            // The frame hears the song from its own time on (the clock's sums are not exact multiples of the period).
            const double heard = Time::GameTime() - start + 1e-6;
            // The loop tests the time before it runs a frame, so the last frame can land at or
            // past 4 s. 4.0 / 0.5 would be kick 8, outside the vectors, and is counted to kick 7.
            const int kick = std::min(kicks - 1, static_cast<int>(heard / period));
            const double since = heard - kick * period;
            for (std::size_t i = 0; i < effects.size(); ++i) {
                const float p = effects[i].second.read();
                peak[i][kick] = std::max(peak[i][kick], p);
                // Overwritten by each frame in the last 0.07 s of the period, so what remains is
                // the final reading before the next kick.
                if (since > period - 0.07) beforeNext[i][kick] = p;
            }
        }
        for (std::size_t i = 0; i < effects.size(); ++i) {
            SCOPED_TRACE(effects[i].first);
            int rested = 0;
            // Kick 0 is not judged: it falls at the very start, where the effects were only just
            // registered.
            for (int k = 1; k < kicks; ++k) {
                EXPECT_GT(peak[i][k], 0.7f) << "kick " << k;
                // A reading below half way to the beat value counts as rested; the comparison adds
                // 1 or 0.
                rested += beforeNext[i][k] < 0.5f;
            }
            if (!effects[i].second.restsSlowly) {
                // Seven kicks are judged and six must show rest, so one miss is allowed.
                EXPECT_GE(rested, kicks - 2);
            }
        }
        // The readers in effects point into this copy and must not be called from here on. The
        // frame after it runs before the next template is instantiated.
        Destroy(copy.Get());
        engine.RunFrame();
    }
}

}  // namespace
}  // namespace pulsereel
