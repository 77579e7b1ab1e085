/*
 * Tests loading assets by key or label in the background: when a load completes, how long its
 * result is kept, and what a failed one reports. The fixture writes a small catalog with its data
 * files and builds an AssetSystem over them and a World. A request returns a handle at once, but
 * the load completes only as the world runs frames, so most tests run frames until IsDone before
 * reading the result. LiveHandleCount and LoadedAssetCount then show whether giving handles back
 * also let go of the assets behind them.
 */
#include <gtest/gtest.h>

#include "platform/assets/AssetSystem.h"
#include "platform/core/Log.h"
#include "platform/data/ObjectTemplate.h"
#include "support/ContentFixture.h"

namespace cardrive::platform::testing {
namespace {

class AssetTest : public ContentFixture {
  protected:
    AssetTest() {
        // The "_ring" label lists its keys out of numeric order, so label order can be told from
        // key order. The key "lost" is in the catalog but its file is never written, so it fails
        // at the file and not at the lookup.
        Write("catalog.json",
              R"({"assets": {"Car_0": "templates/car.json", "ring_0": "data/r0.json",
            "ring_1": "data/r1.json", "ring_2": "data/r2.json", "lost": "data/lost.json"},
            "labels": {"_ring": ["ring_2", "ring_0", "ring_1"], "_bad": ["ring_0", "lost"]}})");
        Write("templates/car.json", R"({"name": "Car", "components": [{"type": "Probe"}]})");
        for (int i = 0; i < 3; ++i) {
            Write("data/r" + std::to_string(i) + ".json",
                  R"({"record": "Price", "price": )" + std::to_string(i) + "}");
        }
        assets = std::make_unique<AssetSystem>(world, Library());
    }
    World world;
    // Declared after the world, so it is destroyed before it. A pointer lets a test drop the
    // system early while the world and the handles live on.
    std::unique_ptr<AssetSystem> assets;
};

TEST_F(AssetTest, CompletionNeverArrivesInTheFrameOfTheRequest) {
    world.RunFrame(1.0f / 60.0f);
    // Let the worker finish well inside the request frame: still no completion until the next.
    AssetHandle handle = assets->LoadAsync("Car_0");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto requestFrame = world.time().frameCount;
    std::uint64_t completedIn = 0;
    // completedIn starts at 0, so a completion that fired unheard before this subscription fails
    // the check below too.
    handle->completed.Subscribe([&](AssetLoad&) { completedIn = world.time().frameCount; });
    ASSERT_TRUE(RunUntil(world, [&] { return handle->IsDone(); }));
    EXPECT_GT(completedIn, requestFrame);
    ASSERT_TRUE(handle->Succeeded()) << handle->Error();
    ASSERT_TRUE(handle->Template());
    EXPECT_NE(Instantiate(world, *handle->Template()), nullptr);
}

TEST_F(AssetTest, AnAssetStaysLoadedWhileAnyHandleToItIsHeld) {
    AssetHandle a = assets->LoadAsync("Car_0");
    AssetHandle b = assets->LoadAsync("Car_0");
    AssetHandle r = assets->LoadAsync("ring_1");
    // Two requests for one key are two loads with a handle each, but they share one asset: three
    // live handles here, two loaded assets.
    EXPECT_EQ(assets->LiveHandleCount(), 3u);
    ASSERT_TRUE(RunUntil(world, [&] { return a->IsDone() && b->IsDone() && r->IsDone(); }));
    EXPECT_EQ(assets->LoadedAssetCount(), 2u);
    ASSERT_TRUE(r->Record());
    EXPECT_EQ(r->Record()->AssetKey(), "ring_1");
    a.Reset();
    // If the second reset counted again, it would take away b's hold on Car_0 and the count would
    // drop from 2 to 1.
    a.Reset();                                  // twice is harmless
    EXPECT_EQ(assets->LoadedAssetCount(), 2u);  // b still holds the car
    b.Reset();
    r.Reset();
    EXPECT_EQ(assets->LiveHandleCount(), 0u);
    EXPECT_EQ(assets->LoadedAssetCount(), 0u);
}

TEST_F(AssetTest, CopiesShareOneLoadAndTheLastOneGivesItBack) {
    AssetHandle first = assets->LoadAsync("Car_0");
    ASSERT_TRUE(RunUntil(world, [&] { return first->IsDone(); }));
    {
        AssetHandle copy = first;
        std::vector<AssetHandle> list{copy, copy};
        EXPECT_EQ(assets->LiveHandleCount(), 1u);  // one load, however many holders
        first.Reset();
        // A move passes the hold on and leaves its source empty. With first reset as well, the
        // load now hangs on moved and the two list entries, which all go at the closing brace.
        AssetHandle moved = std::move(copy);
        EXPECT_FALSE(copy);
        EXPECT_TRUE(moved);
        EXPECT_EQ(assets->LoadedAssetCount(), 1u);
    }
    EXPECT_EQ(assets->LiveHandleCount(), 0u);
    EXPECT_EQ(assets->LoadedAssetCount(), 0u);
}

TEST_F(AssetTest, GivenBackBeforeCompletionHoldsNothing) {
    AssetHandle a = assets->LoadAsync("Car_0");
    // Keeps the load object in reach without counting as a handle, so the test can still watch it
    // finish after the reset.
    const std::shared_ptr<AssetLoad> load = a.Operation();
    a.Reset();
    EXPECT_EQ(assets->LiveHandleCount(), 0u);
    ASSERT_TRUE(RunUntil(world, [&] { return load->IsDone(); }));
    EXPECT_EQ(assets->LoadedAssetCount(), 0u);
}

// A routine keeps the handle in its frame: destroyed at its wait, it gives the load back.
struct Waiter : Component {
    int resumed = 0;
    // The handle is taken by value so that the coroutine frame owns a copy; a reference would
    // dangle once the caller's temporary is gone. With thenWaitForever the routine never returns
    // by itself, so only its destruction can release the handle.
    Routine Wait(AssetHandle handle, bool thenWaitForever) {
        co_await WaitFor{handle};
        ++resumed;
        while (thenWaitForever) co_await NextFrame{};
    }
};

TEST_F(AssetTest, AHandleCopiedIntoARoutineIsGivenBackWhenTheRoutineIsDestroyed) {
    for (bool loadedFirst : {false, true}) {
        SCOPED_TRACE(loadedFirst ? "destroyed after the load arrived" : "destroyed at its wait");
        auto* waiter = world.CreateGameObject("waiter")->AddComponent<Waiter>();
        waiter->StartRoutine(waiter->Wait(assets->LoadAsync("Car_0"), true));
        // The temporary handle passed in is gone by now, so this one is the routine's own.
        EXPECT_EQ(assets->LiveHandleCount(), 1u);
        if (loadedFirst) {
            ASSERT_TRUE(RunUntil(world, [&] { return waiter->resumed == 1; }));
            EXPECT_EQ(assets->LoadedAssetCount(), 1u);
        }
        world.Destroy(&waiter->gameObject());
        // The count is read only after a frame has run, which lets the destruction take effect.
        world.RunFrame(1.0f / 60.0f);
        EXPECT_EQ(assets->LiveHandleCount(), 0u);
        world.RunFrames(30, 1.0f / 60.0f);  // a load still under way lands on nobody
        EXPECT_EQ(assets->LoadedAssetCount(), 0u);
    }
}

TEST_F(AssetTest, HandlesMayOutliveTheSystem) {
    AssetHandle a = assets->LoadAsync("Car_0");
    ASSERT_TRUE(RunUntil(world, [&] { return a->IsDone(); }));
    // The handle is still held here, so its later Reset has to work with no system behind it.
    assets.reset();
    EXPECT_TRUE(a->Succeeded());  // what it loaded is still readable
    a.Reset();
}

TEST_F(AssetTest, LoadAllReturnsRecordsInLabelOrder) {
    AssetHandle all = assets->LoadAllAsync("_ring");
    ASSERT_TRUE(RunUntil(world, [&] { return all->IsDone(); }));
    ASSERT_TRUE(all->Succeeded()) << all->Error();
    ASSERT_EQ(all->Records().size(), 3u);
    std::vector<std::string> keys;
    for (const auto& rec : all->Records()) keys.push_back(rec->AssetKey());
    EXPECT_EQ(keys, (std::vector<std::string>{"ring_2", "ring_0", "ring_1"}));
    // One label handle holds each asset it loaded, and a single Reset gives all three back.
    EXPECT_EQ(assets->LoadedAssetCount(), 3u);
    all.Reset();
    EXPECT_EQ(assets->LoadedAssetCount(), 0u);
}

TEST_F(AssetTest, MissingKeyOrFileFailsNamingKeyAndFile) {
    // In place before the requests, so no message is missed, however early a load fails.
    LogCapture log;
    AssetHandle missing = assets->LoadAsync("Car_9");
    AssetHandle lost = assets->LoadAsync("lost");
    AssetHandle label = assets->LoadAllAsync("_bad");
    ASSERT_TRUE(
        RunUntil(world, [&] { return missing->IsDone() && lost->IsDone() && label->IsDone(); }));
    EXPECT_FALSE(missing->Succeeded());
    EXPECT_NE(missing->Error().find("asset 'Car_9' not found in assets/catalog.json"),
              std::string::npos);
    EXPECT_FALSE(lost->Succeeded());
    EXPECT_NE(lost->Error().find("'lost' (data/lost.json)"), std::string::npos) << lost->Error();
    EXPECT_FALSE(label->Succeeded());
    EXPECT_NE(label->Error().find("label '_bad' failed at asset 'lost' (data/lost.json)"),
              std::string::npos);
    EXPECT_TRUE(log.Contains("Car_9"));
    EXPECT_TRUE(log.Contains("data/lost.json"));
    // The three handles are still held, yet nothing stays loaded: a label with one bad member
    // fails whole, and its good ring_0 is not kept.
    EXPECT_EQ(assets->LoadedAssetCount(), 0u);
}

TEST_F(AssetTest, SystemOutlivedByNothingItPosted) {
    // The app tears the world down before this system: nothing may touch the dead world.
    AssetHandle a = assets->LoadAsync("Car_0");
    // Dropped while the load is pending. The frames below would run anything it had left queued,
    // and the load must stay unfinished.
    assets.reset();
    world.RunFrames(3, 1.0f / 60.0f);
    EXPECT_FALSE(a->IsDone());
}

}  // namespace
}  // namespace cardrive::platform::testing
