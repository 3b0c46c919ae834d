/*
 * Drives scene switching through the engine's scene manager: loads outside and inside a frame,
 * asynchronous loads that are held back, objects that outlive their scene, and the order in which
 * a scene's objects are made and woken. The fixture registers a builder for each listed scene,
 * which makes a named root object and one Keeper, so a test can tell the loaded scene by its root.
 * Keeper's state is static and carries over from scene to scene, so SetUp clears it before a test
 * loads anything.
 */
#include <gtest/gtest.h>

#include "engine/core/ComponentType.h"
#include "engine/core/Engine.h"
#include "tests/support/EngineTest.h"

namespace pulsereel {
namespace {

// The usual persistent singleton: the first one survives scene changes, a later
// copy destroys itself at once when it wakes.
class Keeper : public Behaviour {
public:
    static inline Keeper* instance = nullptr;
    static inline int wakes = 0;
    int value = 0;

    void Awake() override {
        // Counted ahead of the duplicate check, so copies that destroy themselves are counted too.
        ++wakes;
        if (instance != nullptr && instance != this) {
            DestroyImmediate(&gameObject());
            // Without this return the doomed copy would go on to replace the instance and be made
            // persistent.
            return;
        }
        instance = this;
        DontDestroyOnLoad(gameObject());
    }
    void OnDestroy() override {
        // A duplicate that goes away must leave the pointer to the survivor alone.
        if (instance == this) instance = nullptr;
    }
};

class SceneTest : public test::EngineTest {
protected:
    void SetUp() override {
        // Statics outlive a test's engine: a pointer left over here would make the first Keeper of
        // this test take itself for a duplicate.
        Keeper::instance = nullptr;
        Keeper::wakes = 0;
        SceneManager& scenes = engine.scenes();
        // The position in this list is the build index: Splash 0, Editor 1, Export 2.
        scenes.SetSceneList({"Splash", "Editor", "Export"});
        for (const char* name : {"Splash", "Editor", "Export"})
            scenes.SetBuilder(name, [name](Scene&) {
                GameObject::Create(std::string(name) + " root");
                GameObject::Create("keeper")->AddComponent<Keeper>();
            });
    }
};

TEST_F(SceneTest, LoadOutsideAFrameSwitchesAtOnceAndNumbersFollowTheList) {
    EXPECT_TRUE(engine.scenes().LoadScene("Editor"));
    EXPECT_EQ(engine.scenes().ActiveScene().name(), "Editor");
    EXPECT_EQ(engine.scenes().ActiveScene().buildIndex(), 1);
    EXPECT_TRUE(GameObject::Find("Editor root"));
    // A refused load returns false and logs, and the scene that was active stays active.
    EXPECT_FALSE(engine.scenes().LoadScene("Nowhere"));
    EXPECT_TRUE(log.Contains("Scene 'Nowhere' cannot be loaded"));
    EXPECT_EQ(engine.scenes().ActiveScene().name(), "Editor");
}

TEST_F(SceneTest, LoadDuringAFrameHappensAtItsEnd) {
    engine.scenes().LoadScene("Splash");
    // Update runs inside the frame, so this load has to wait until the frame is over.
    struct Loader : Behaviour {
        void Update() override { Engine::Current().scenes().LoadScene("Export"); }
    };
    GameObject::Create("loader")->AddComponent<Loader>();
    engine.RunFrame();
    EXPECT_EQ(engine.scenes().ActiveScene().name(), "Export");
    EXPECT_FALSE(GameObject::Find("Splash root"));
    // The loader was made in Splash and is not persistent, so it goes with that scene.
    EXPECT_FALSE(GameObject::Find("loader"));
}

TEST_F(SceneTest, PersistentObjectSurvivesAndALaterDuplicateDestroysItselfWhenItWakes) {
    engine.scenes().LoadScene("Splash");
    Keeper* first = Keeper::instance;
    ASSERT_NE(first, nullptr);
    first->value = 42;
    for (const char* next : {"Editor", "Export", "Editor"}) {
        engine.scenes().LoadScene(next);
        EXPECT_EQ(Keeper::instance, first) << next;
    }
    // One wake for the survivor and one for the copy built by each of the three loads: 1 + 3 = 4.
    EXPECT_EQ(Keeper::wakes, 4);
    EXPECT_EQ(FindObjectsOfType<Keeper>().size(), 1u);
    EXPECT_EQ(Keeper::instance->value, 42);
    EXPECT_EQ(first->gameObject().scene().name(), SceneManager::kPersistentSceneName);
}

TEST_F(SceneTest, AsyncLoadIsHeldUntilActivationIsAllowed) {
    engine.scenes().LoadScene("Splash");
    auto operation = engine.scenes().LoadSceneAsync("Editor");
    ASSERT_TRUE(operation);
    bool completed = false;
    operation->completed.Add(std::function<void()>([&] { completed = true; }));
    // Cleared before the first frame runs, so the load cannot activate early.
    operation->allowSceneActivation = false;
    engine.RunFrames(10);
    // A held load stops at 0.9; the rest belongs to the activation.
    EXPECT_FLOAT_EQ(operation->progress, 0.9f);
    EXPECT_FALSE(operation->isDone);
    EXPECT_EQ(engine.scenes().ActiveScene().name(), "Splash");

    operation->allowSceneActivation = true;
    engine.RunFrame();
    EXPECT_TRUE(operation->isDone);
    EXPECT_TRUE(completed);
    EXPECT_EQ(engine.scenes().ActiveScene().name(), "Editor");
    EXPECT_EQ(engine.scenes().SceneNumber("Export"), 2);
    EXPECT_EQ(engine.scenes().LoadSceneAsync("Nowhere"), nullptr);
}

TEST_F(SceneTest, DuplicateAddedAtRunTimeDestroysItselfAndTheHandleSaysSo) {
    engine.scenes().LoadScene("Splash");
    auto late = GameObject::Create("late keeper")->AddComponent<Keeper>();
    // Awake has already run when AddComponent returns, so the handle refers to a destroyed
    // component and equals null.
    EXPECT_TRUE(late == nullptr);
    EXPECT_FALSE(GameObject::Find("late keeper"));
}

TEST_F(SceneTest, EveryObjectOfALoadedSceneExistsBeforeTheFirstAwake) {
    struct Seeker : Behaviour {
        bool sawPartner = false;
        void Awake() override { sawPartner = static_cast<bool>(GameObject::Find("partner")); }
    };
    // Replaces the fixture's builder. The seeker comes first on purpose: if Awake ran inside
    // AddComponent here, as it does at run time, the partner would not exist yet.
    engine.scenes().SetBuilder("Export", [](Scene&) {
        GameObject::Create("seeker")->AddComponent<Seeker>();
        GameObject::Create("partner");
    });
    engine.scenes().LoadScene("Export");
    EXPECT_TRUE(FindObjectOfType<Seeker>()->sawPartner);
}

}  // namespace
}  // namespace pulsereel
