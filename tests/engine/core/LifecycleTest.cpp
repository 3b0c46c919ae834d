/*
 * Checks which callbacks a component gets, in what order and in which frame, by comparing a
 * written record with an exact list. Probe adds a line to the shared journal from its callbacks; a
 * test builds objects, steps the engine with RunFrame and calls journal.Take(), which returns the
 * lines and empties the journal, so the next list holds only what came later. Awake and OnEnable
 * arrive inside AddComponent on an active object, while Start, Update, LateUpdate and OnGUI need a
 * frame. Small local Behaviours supply the special cases, such as an AddComponent or a throw in
 * mid-frame.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "tests/support/EngineTest.h"

namespace pulsereel {
namespace {

using test::Journal;
using ::testing::ElementsAre;

// Lives at namespace scope because AddComponent builds the components without arguments, so they
// have no other way to reach a test's record.
Journal journal;

// Writes every callback it receives as "<object>.<callback>".
class Probe : public Behaviour {
public:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnGUI() override { Note("OnGUI"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

protected:
    void Note(const char* callback) { journal.Add(gameObject().name + "." + callback); }
};

class LifecycleTest : public test::EngineTest {
protected:
    // Drops lines left by an earlier test; one test below reads journal.entries directly and so
    // leaves its lines behind.
    void SetUp() override { journal.Take(); }
};

TEST_F(LifecycleTest, OneFrameRunsItsStepsInTheDocumentedOrder) {
    struct Stepper : Probe {
        void Start() override {
            Probe::Start();
            StartCoroutine("steps", Steps());
        }
        // The part before the first co_await runs inside StartCoroutine, so its line falls between
        // a.Start and a.Update of frame 1. Later steps resume between Update and LateUpdate, once
        // a frame, as the second list shows.
        Routine Steps() {
            journal.Add("routine first step");
            for (;;) {
                co_await NextFrame();
                journal.Add("routine");
            }
        }
    };
    auto object = GameObject::Create("a");
    object->AddComponent<Stepper>();
    // Each system logs the number of its phase, so the two lists also fix where the phases 0 to 4
    // fall among the callbacks.
    for (auto phase : {FramePhase::FrameStart, FramePhase::Animate, FramePhase::Render, FramePhase::Interface,
                       FramePhase::Commit})
        engine.AddSystem(phase, [phase] { journal.Add("system " + std::to_string(static_cast<int>(phase))); });
    // A posted task runs once, after the FrameStart systems and before any Start, which is why
    // "posted" is missing from the second frame.
    engine.mainThread().Post([] { journal.Add("posted"); });
    EXPECT_THAT(journal.Take(), ElementsAre("a.Awake", "a.OnEnable"));

    engine.RunFrame();
    EXPECT_THAT(journal.Take(), ElementsAre("system 0", "posted", "a.Start", "routine first step", "a.Update",
                                            "a.LateUpdate", "system 1", "system 2", "a.OnGUI", "system 3", "system 4"));
    engine.RunFrame();
    EXPECT_THAT(journal.Take(), ElementsAre("system 0", "a.Update", "routine", "a.LateUpdate", "system 1", "system 2",
                                            "a.OnGUI", "system 3", "system 4"));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsBeforeItsFirstUpdateNextFrame) {
    struct Spawner : Behaviour {
        void Update() override {
            // The first RunFrame has frame count 1, so exactly one Probe is added; without the
            // test each frame would add another and the second list would not match.
            if (Time::FrameCount() == 1) gameObject().AddComponent<Probe>();
        }
    };
    auto object = GameObject::Create("a");
    object->AddComponent<Spawner>();
    engine.RunFrame();
    EXPECT_THAT(journal.Take(), ElementsAre("a.Awake", "a.OnEnable"));  // no Update in the frame it was added
    engine.RunFrame();
    EXPECT_THAT(journal.Take(), ElementsAre("a.Start", "a.Update", "a.LateUpdate", "a.OnGUI"));
}

TEST_F(LifecycleTest, ComponentAddedByAStartStartsAndUpdatesInTheSameFrame) {
    struct Configurator : Behaviour {
        // The Probe appears while Starts are still being run, and it gets its own Start in that
        // same pass, ahead of the frame's Updates.
        void Start() override { gameObject().AddComponent<Probe>(); }
    };
    auto object = GameObject::Create("a");
    object->AddComponent<Configurator>();
    engine.RunFrame();
    EXPECT_THAT(journal.Take(), ElementsAre("a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate", "a.OnGUI"));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivationAndDisablesOnDeactivation) {
    auto parent = GameObject::Create("parent");
    parent->SetActive(false);
    // The child is active itself, but its parent is not, so even Awake is held back until the
    // parent is activated.
    auto child = GameObject::Create("child", &parent->transform());
    child->AddComponent<Probe>();
    EXPECT_FALSE(child->activeInHierarchy());
    engine.RunFrame();
    EXPECT_TRUE(journal.Take().empty());

    parent->SetActive(true);
    EXPECT_THAT(journal.Take(), ElementsAre("child.Awake", "child.OnEnable"));
    engine.RunFrame();
    journal.Take();
    parent->SetActive(false);
    EXPECT_THAT(journal.Take(), ElementsAre("child.OnDisable"));
    engine.RunFrame();
    EXPECT_TRUE(journal.Take().empty());
    parent->SetActive(true);
    EXPECT_THAT(journal.Take(), ElementsAre("child.OnEnable"));  // Awake and Start happen once
    engine.RunFrame();
    EXPECT_THAT(journal.Take(), ElementsAre("child.Update", "child.LateUpdate", "child.OnGUI"));
}

TEST_F(LifecycleTest, DisabledComponentStartsOnlyOnceEnabled) {
    auto object = GameObject::Create("a");
    auto probe = object->AddComponent<Probe>();
    // Awake and OnEnable have already run inside AddComponent, so disabling adds OnDisable. Start
    // stays owed and comes in the first frame after the component is enabled again.
    probe->SetEnabled(false);
    engine.RunFrame();
    EXPECT_THAT(journal.Take(), ElementsAre("a.Awake", "a.OnEnable", "a.OnDisable"));
    probe->SetEnabled(true);
    engine.RunFrame();
    EXPECT_THAT(journal.Take(), ElementsAre("a.OnEnable", "a.Start", "a.Update", "a.LateUpdate", "a.OnGUI"));
}

TEST_F(LifecycleTest, DestroyWaitsForTheEndOfTheFrameAndDestroyImmediateDoesNot) {
    auto deferred = GameObject::Create("deferred");
    auto child = GameObject::Create("child", &deferred->transform());
    child->AddComponent<Probe>();
    auto immediate = GameObject::Create("immediate");
    auto probe = immediate->AddComponent<Probe>();
    engine.RunFrame();
    journal.Take();

    // Destroy only schedules: the handle stays valid and the child still gets its whole frame
    // before OnDisable and OnDestroy. The Probe sits on the child, so the list also shows that
    // destruction reaches the children.
    Destroy(deferred);
    EXPECT_TRUE(deferred != nullptr);
    DestroyImmediate(immediate);
    EXPECT_TRUE(immediate == nullptr);
    EXPECT_TRUE(probe == nullptr);
    EXPECT_THAT(journal.Take(), ElementsAre("immediate.OnDisable", "immediate.OnDestroy"));

    engine.RunFrame();
    EXPECT_THAT(journal.Take(), ElementsAre("child.Update", "child.LateUpdate", "child.OnGUI", "child.OnDisable",
                                            "child.OnDestroy"));
    EXPECT_TRUE(deferred == nullptr);
    EXPECT_TRUE(child == nullptr);
    EXPECT_EQ(engine.GameObjectCount(), 0u);
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsTheObject) {
    auto object = GameObject::Create("a");
    auto probe = object->AddComponent<Probe>();
    Destroy(probe);
    engine.RunFrame();
    EXPECT_TRUE(probe == nullptr);
    EXPECT_TRUE(object != nullptr);
    EXPECT_TRUE(object->GetComponent<Probe>() == nullptr);
    DestroyImmediate(&object->transform());  // refused: a transform goes with its object
    EXPECT_TRUE(log.Contains("cannot be destroyed on its own"));
    EXPECT_TRUE(object->GetComponent<Transform>() != nullptr);
}

TEST_F(LifecycleTest, ExceptionInACallbackIsLoggedAndTheFrameGoesOn) {
    struct Broken : Behaviour {
        // Never assigned, so using it in Update throws; the engine must catch that, log the type
        // and object name, and still update 'fine' in both frames.
        Handle<GameObject> missing;
        void Update() override { missing->SetActive(true); }
    };
    GameObject::Create("broken")->AddComponent<Broken>();
    GameObject::Create("fine")->AddComponent<Probe>();
    engine.RunFrames(2);
    EXPECT_TRUE(log.Contains("Update of Broken on 'broken': The reference to a GameObject was never set"));
    EXPECT_EQ(std::count(journal.entries.begin(), journal.entries.end(), "fine.Update"), 2);
}

TEST_F(LifecycleTest, ApplicationPauseAndFocusReachLiveComponents) {
    struct Watcher : Behaviour {
        void OnApplicationPause(bool paused) override { journal.Add(paused ? "paused" : "resumed"); }
        void OnApplicationFocus(bool focused) override { journal.Add(focused ? "focus" : "blur"); }
    };
    GameObject::Create("w")->AddComponent<Watcher>();
    // These calls reach the components at once; no RunFrame is needed before the journal is read.
    engine.SetApplicationPaused(true);
    engine.SetApplicationFocused(false);
    engine.SetApplicationPaused(false);
    EXPECT_THAT(journal.Take(), ElementsAre("paused", "blur", "resumed"));
}

}  // namespace
}  // namespace pulsereel
