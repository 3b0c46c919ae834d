/*
 * Polls asynchronous requests frame by frame, first with small hand-written jobs and then with
 * real bundle files. The AsyncRequest tests pin down when a result becomes visible, how a failure
 * is reported and what dropping a request does to its work. The AssetBundleTest fixture packs the
 * sample bundle into a temporary folder and opens it through such a request. Its tests then load
 * prefabs by name and unload the bundle, also while a load is still pending.
 */
#include <atomic>
#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/bundle/AssetBundle.h"
#include "engine/core/Engine.h"
#include "tests/engine/bundle/BundleFixtures.h"
#include "tests/support/TempDir.h"
#include "tests/support/LogCapture.h"

namespace pulsereel {
namespace {

TEST(AsyncRequest, CompletesOnALaterFrameWithoutBlockingTheCaller) {
    // The work reads this flag on another thread, hence the atomic. It is declared before the
    // request so that it outlives the work holding a reference to it.
    std::atomic<bool> release{false};
    AsyncRequest<int> request([&](std::stop_token, std::string&) {
        while (!release.load()) std::this_thread::sleep_for(std::chrono::microseconds(100));
        return 42;
    });
    for (int frame = 0; frame < 5; ++frame) {
        EXPECT_FALSE(request.isDone());
        // Until the request is done, result() gives the default value, here 0, and does not wait.
        EXPECT_EQ(request.result(), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    release = true;
    test::PollFrames(request);
    ASSERT_TRUE(request.isDone());
    EXPECT_EQ(request.result(), 42);
    EXPECT_EQ(request.error(), "");
}

// A loading panel shown when a request starts must be seen for a frame on a fast
// machine too: under an engine nothing is done in the frame it started in.
TEST(AsyncRequest, UnderAnEngineWorkDoneAtOnceIsDoneOnlyFromTheNextFrame) {
    for (const ClockMode mode : {ClockMode::Offline, ClockMode::Realtime}) {
        // The engine is declared before the request, so it is still there when the request is
        // destroyed at the end of the pass.
        Engine engine(EngineSettings{.clockMode = mode});
        std::atomic<bool> worked{false};
        AsyncRequest<int> request([&](std::stop_token, std::string&) {
            worked = true;
            return 7;
        });
        while (!worked) std::this_thread::yield();
        // The work sets its flag just before it returns. This pause lets it finish, so that the
        // false below comes from the frame rule and not from work still running.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        EXPECT_FALSE(request.isDone());
        engine.RunFrame();
        test::PollFrames(request);
        EXPECT_EQ(request.result(), 7);
    }
}

TEST(AsyncRequest, AnExceptionInTheWorkEndsTheRequestWithItsText) {
    AsyncRequest<int> request([](std::stop_token, std::string&) -> int { throw std::runtime_error("no memory"); });
    test::PollFrames(request);
    ASSERT_TRUE(request.isDone());
    // A request that failed is still done: its result keeps the default value and only error()
    // tells it apart from a real 0.
    EXPECT_EQ(request.result(), 0);
    EXPECT_EQ(request.error(), "no memory");
}

TEST(AsyncRequest, DroppingAPendingRequestStopsItsWork) {
    std::atomic<bool> stopped{false};
    {
        // This loop ends only on a stop request, so if the drop did not signal one, the test would
        // hang.
        AsyncRequest<int> request([&](std::stop_token stop, std::string&) {
            while (!stop.stop_requested()) std::this_thread::sleep_for(std::chrono::microseconds(100));
            stopped = true;
            return 0;
        });
        // Moving hands over the running work without stopping it; the end of the block then drops
        // the new owner.
        AsyncRequest<int> moved = std::move(request);
        EXPECT_FALSE(moved.isDone());
    }
    // Checked straight after the block with no waiting, so destroying the request must both ask
    // for the stop and wait for the work to end. That wait also keeps the captured references
    // valid.
    EXPECT_TRUE(stopped);
}

class AssetBundleTest : public ::testing::Test {
protected:
    // Packs and opens afresh on each call, so a test can unload one bundle and get another. The
    // checks here don't end the test, because a function returning a value can't use ASSERT;
    // callers therefore assert the pointer themselves.
    std::shared_ptr<AssetBundle> Open() {
        std::string error;
        std::filesystem::path path = folder.path() / "Fireworks.bundle";
        EXPECT_TRUE(WriteBundleFile(test::SampleSource(), path, error)) << error;
        AssetBundleCreateRequest request = AssetBundle::LoadFromFileAsync(path);
        test::PollFrames(request);
        EXPECT_TRUE(request.isDone());
        EXPECT_NE(request.result(), nullptr) << request.error();
        return request.result();
    }

    test::TempDir folder;
    test::LogCapture log;
};

TEST_F(AssetBundleTest, PackedBundleOpensOverFramesAndYieldsItsPrefabAndMaterials) {
    std::shared_ptr<AssetBundle> bundle = Open();
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->Name(), "Fireworks");

    AssetBundleRequest load = bundle->LoadAssetAsync("Fireworks");
    test::PollFrames(load);
    ASSERT_TRUE(load.isDone());
    ASSERT_TRUE(load.result());
    EXPECT_EQ(load.result()->bytes, test::SampleSource().prefabs[0].bytes);

    std::vector<BundleEntry> materials = bundle->MaterialEntries();
    ASSERT_EQ(materials.size(), 2u);
    EXPECT_EQ(materials[0].name, "Spark");
    EXPECT_EQ(materials[0].bytes, R"j({"shader":"Particles/Additive (Soft)"})j");
    EXPECT_EQ(materials[1].name, "Glow");
    EXPECT_FALSE(log.Contains("rejected"));
}

TEST_F(AssetBundleTest, MissingPrefabNameYieldsNoneAndALogLine) {
    std::shared_ptr<AssetBundle> bundle = Open();
    ASSERT_TRUE(bundle);
    AssetBundleRequest load = bundle->LoadAssetAsync("Confetti");
    test::PollFrames(load);
    ASSERT_TRUE(load.isDone());
    // A missing name is no exception: the request completes with an empty result and the reason
    // goes to the log.
    EXPECT_FALSE(load.result());
    EXPECT_TRUE(log.Contains("asset bundle \"Fireworks\" has no prefab \"Confetti\""));
}

TEST_F(AssetBundleTest, UnloadTellsItsHooksWhetherToDestroyLoadedObjects) {
    for (bool destroyObjects : {false, true}) {
        std::shared_ptr<AssetBundle> bundle = Open();
        ASSERT_TRUE(bundle);
        // Started before the unload and polled only after it, so this load spans the release.
        AssetBundleRequest pending = bundle->LoadAssetAsync("Fireworks");
        std::vector<std::string> calls;
        bundle->AddUnloadHook([&](bool all) { calls.push_back(std::string("first ") + (all ? "destroy" : "keep")); });
        bundle->AddUnloadHook([&](bool all) { calls.push_back(std::string("second ") + (all ? "destroy" : "keep")); });

        bundle->Unload(destroyObjects);
        // The opposite flag would show in the recorded calls or in UnloadedAllObjects() if a
        // second unload had an effect.
        bundle->Unload(!destroyObjects);  // already released: nothing happens
        const char* word = destroyObjects ? "destroy" : "keep";
        // Hooks run once each, in the order they were added, and get the flag given to Unload.
        EXPECT_EQ(calls, (std::vector<std::string>{std::string("first ") + word, std::string("second ") + word}));
        EXPECT_TRUE(bundle->IsUnloaded());
        EXPECT_EQ(bundle->UnloadedAllObjects(), destroyObjects);
        EXPECT_TRUE(bundle->MaterialEntries().empty());
        EXPECT_EQ(bundle->Archive(), nullptr);

        // A load started before the release still completes; one started after yields none.
        test::PollFrames(pending);
        EXPECT_TRUE(pending.result());
        AssetBundleRequest late = bundle->LoadAssetAsync("Fireworks");
        // No frame is polled here: a load on a released bundle is done as soon as it is returned.
        EXPECT_TRUE(late.isDone());
        EXPECT_FALSE(late.result());
        EXPECT_TRUE(log.Contains("asset bundle \"Fireworks\" was released; cannot load \"Fireworks\""));
    }
}

}  // namespace
}  // namespace pulsereel
