/*
 * Feeds touching pairs to a ContactTracker step by step and counts the notices each step leaves.
 * Collisions get a grace time, so a short gap does not start them again, while triggers report
 * leaving in the first step without a touch. Touches come first and EndStep then settles them, so
 * the notices are read after it.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/ContactTracker.h"

namespace cardrive::platform {
namespace {

// Steps of 0.02 s with the pairs touching in each, checked against the notices they give.
class ContactTrackerTest : public ::testing::Test {
  protected:
    ContactTrackerTest() {
        a = world.CreateGameObject("A")->AddComponent<BoxCollider>();
        b = world.CreateGameObject("B")->AddComponent<BoxCollider>();
    }
    int Step(bool touching, bool trigger = false) {
        if (touching) {
            // The pair is reported in both orders, yet must give one notice.
            tracker.Touch(a, b, trigger, {}, {0, 1, 0});
            tracker.Touch(b, a, trigger, {}, {0, -1, 0});  // repeats count once
        }
        time += 0.02;
        tracker.EndStep(time, 0.02);
        return static_cast<int>(tracker.notices().size());
    }
    World world;
    BoxCollider* a;
    BoxCollider* b;
    ContactTracker tracker{0.1};
    double time = 0.0;
};

TEST_F(ContactTrackerTest, ACollisionStartsOnceThroughFlickeringContacts) {
    EXPECT_EQ(Step(true), 1);
    EXPECT_EQ(tracker.notices()[0].kind, ContactTracker::Kind::CollisionStart);
    // Even steps touch and odd ones don't, so each gap stays well under the 0.1 s grace.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Step(i % 2 == 0), 0) << "step " << i;
}

TEST_F(ContactTrackerTest, ApartForOneTenthOfASecondIsStillTheSameCollision) {
    Step(true);
    // Five steps of 0.02 s just use up the grace without exceeding it; the sixth in the next test
    // does.
    for (int i = 0; i < 5; ++i) Step(false);  // 0.1 s apart
    EXPECT_EQ(Step(true), 0);
}

TEST_F(ContactTrackerTest, ApartForLongerStartsAgain) {
    Step(true);
    for (int i = 0; i < 6; ++i) Step(false);  // 0.12 s apart
    EXPECT_EQ(Step(true), 1);
}

TEST_F(ContactTrackerTest, TriggersEnterAndLeaveOncePerPair) {
    EXPECT_EQ(Step(true, true), 1);
    EXPECT_EQ(tracker.notices()[0].kind, ContactTracker::Kind::TriggerEnter);
    EXPECT_EQ(Step(true, true), 0);
    EXPECT_EQ(Step(false, true), 1);
    EXPECT_EQ(tracker.notices()[0].kind, ContactTracker::Kind::TriggerExit);
    EXPECT_EQ(Step(false, true), 0);
}

TEST_F(ContactTrackerTest, AForgottenColliderEntersAfresh) {
    Step(true, true);
    // Without this the next touch would continue the old overlap and give no notice.
    tracker.Forget(a);
    EXPECT_EQ(Step(true, true), 1);
    EXPECT_EQ(tracker.notices()[0].kind, ContactTracker::Kind::TriggerEnter);
}

}  // namespace
}  // namespace cardrive::platform
