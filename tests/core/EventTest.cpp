/*
 * Checks which listeners an event calls, and in what order, when they join, leave, are cleared or
 * lose their owner.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Event.h"
#include "platform/core/World.h"

using namespace cardrive::platform;

TEST(Event, ListenersRunInSubscriptionOrder) {
    Event<int> e;
    std::vector<int> seen;
    e.Subscribe([&](int v) { seen.push_back(v * 1); });
    e.Subscribe([&](int v) { seen.push_back(v * 10); });
    e.Invoke(2);
    EXPECT_EQ(seen, (std::vector<int>{2, 20}));
}

TEST(Event, JoiningAndLeavingDuringARunDoesNotDisturbIt) {
    Event<> e;
    std::vector<int> seen;
    // Declared ahead of the first listener, which captures it by reference: the token is filled in
    // below, before Invoke makes that listener read it.
    Event<>::Token second = 0;
    e.Subscribe([&] {
        seen.push_back(1);
        e.Unsubscribe(second);                     // leaves before its turn: skipped
        e.Subscribe([&] { seen.push_back(99); });  // joins: runs from the next run on
    });
    second = e.Subscribe([&] { seen.push_back(2); });
    e.Subscribe([&] { seen.push_back(3); });
    e.Invoke();
    EXPECT_EQ(seen, (std::vector<int>{1, 3}));
    seen.clear();
    // The first listener subscribes another 99 in this run too, but it waits its turn, so 99
    // appears once.
    e.Invoke();
    EXPECT_EQ(seen, (std::vector<int>{1, 3, 99}));
}

TEST(Event, ClearDuringARunStopsTheRest) {
    Event<> e;
    int calls = 0;
    e.Subscribe([&] {
        ++calls;
        e.Clear();
    });
    // Still subscribed when the run starts; a count of 2 would mean Clear took effect only
    // afterwards.
    e.Subscribe([&] { ++calls; });
    e.Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(e.HasListeners());
}

TEST(Event, ListenerOfADestroyedOwnerIsSkipped) {
    World world;
    Event<> e;
    int calls = 0;
    GameObject* owner = world.CreateGameObject("owner");
    e.Subscribe(owner, [&] { ++calls; });
    world.DestroyImmediate(owner);
    e.Invoke();
    EXPECT_EQ(calls, 0);
}
