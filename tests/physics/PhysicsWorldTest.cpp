/*
 * Checks the physics world through what a game object sees of it: resting heights, ray distances,
 * logged contacts and body counts. Most tests build a scene with the fixture's helpers, let some
 * time run and then read the result. Physics advances in fixed steps of 0.02 s while frames last
 * about 0.0167 s, so a change to a transform or velocity needs enough frames for a step before it
 * shows. The last test runs a whole scene twice and compares the motion bit for bit.
 */
#include <cmath>
#include <cstring>

#include "PhysicsFixture.h"

namespace cardrive::platform::testing {
namespace {

using PhysicsWorldTest = PhysicsFixture;

TEST_F(PhysicsWorldTest, ABoxFallsAndComesToRestOnTheGround) {
    Ground();
    GameObject* box = Box("Crate", {0, 5, 0}, {1, 1, 1}, 10.0f);
    Seconds(3.0f);
    // The ground is at y = 0 and positions are box centres, so a crate 1 m high rests at half its
    // height.
    EXPECT_NEAR(box->transform().Position().y, 0.5f, 0.05f);
    EXPECT_NEAR(box->GetComponent<Rigidbody>()->velocity().y, 0.0f, 0.05f);
}

TEST_F(PhysicsWorldTest, FreezeAllHoldsABodyStillUntilFreed) {
    Ground();
    GameObject* box = Box("Prop", {0, 3, 0}, {1, 1, 1}, 5.0f);
    auto* body = box->GetComponent<Rigidbody>();
    body->SetConstraints(FreezeAll);
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(box->transform().Position().y, 3.0f);
    // The body has been still for a second, so lifting the constraints must also set it moving
    // again.
    body->SetConstraints(FreezeNone);
    Seconds(2.0f);
    EXPECT_NEAR(box->transform().Position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsWorldTest, FreezingOnePositionAxisKeepsTheOthersFree) {
    GameObject* box = Box("Slider", {0, 3, 0}, {1, 1, 1}, 1.0f);
    auto* body = box->GetComponent<Rigidbody>();
    body->SetConstraints(FreezePositionY | FreezeRotation);
    // The upward 5 m/s must have no effect on the frozen axis, while 2 m/s along x covers 2 m in
    // the second.
    body->SetVelocity({2, 5, 0});
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(box->transform().Position().y, 3.0f);
    EXPECT_NEAR(box->transform().Position().x, 2.0f, 0.1f);
}

TEST_F(PhysicsWorldTest, AKinematicBodyFollowsItsTransformAndIgnoresGravity) {
    Ground();
    GameObject* box = Box("Lift", {0, 2, 0}, {1, 1, 1}, 5.0f);
    box->GetComponent<Rigidbody>()->SetKinematic(true);
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(box->transform().Position().y, 2.0f);
    box->transform().SetLocalPosition({4, 2, 0});
    Seconds(0.1f);
    RaycastHit hit;
    // The ray asks the simulation rather than the transform: the moved box has its top at 2.5,
    // which is 7.5 m below the ray's start at 10.
    ASSERT_TRUE(physics->Raycast({4, 10, 0}, {0, -1, 0}, 20.0f, hit));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
}

TEST_F(PhysicsWorldTest, MovingAStaticColliderMovesIt) {
    GameObject* wall = Box("Wall", {0, 0, 0}, {2, 2, 2});
    wall->transform().SetLocalPosition({10, 0, 0});
    Seconds(0.05f);
    RaycastHit hit;
    // Nothing else is in this scene, so the ray hits only if the collider followed its transform
    // to x = 10. The wall's top is at y = 1, hence 9 m.
    ASSERT_TRUE(physics->Raycast({10, 10, 0}, {0, -1, 0}, 20.0f, hit));
    EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);
    EXPECT_EQ(hit.collider, wall->GetComponent<Collider>());
}

TEST_F(PhysicsWorldTest, SettingADynamicBodysTransformPlacesItThere) {
    GameObject* box = Box("Crate", {0, 50, 0}, {1, 1, 1}, 1.0f);
    Seconds(0.5f);
    box->transform().SetLocalPosition({7, 20, 0});
    // Two frames' worth of time holds at least one 0.02 s step, so the new place is taken over and
    // gravity has already pulled the box below 20.
    world.RunFrame(kFrame * 2);
    EXPECT_NEAR(box->GetComponent<Rigidbody>()->position().x, 7.0f, 1e-4f);
    EXPECT_LT(box->GetComponent<Rigidbody>()->position().y, 20.0f);
}

// One ray and its result; the distance is compared only when a hit is expected.
struct RayCase {
    const char* name;
    glm::vec3 origin;
    glm::vec3 direction;
    float reach;
    bool hits;
    float distance;
};

// The fixture already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class RaycastTest : public PhysicsFixture, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RaycastTest, ReportsTheClosestHitWithinReach) {
    Ground();
    Box("Crate", {0, 0.5f, 5}, {1, 1, 1});
    Box("Zone", {0, 1, -5}, {4, 2, 4}, 0.0f, /*trigger=*/true);
    Seconds(0.05f);
    const RayCase& c = GetParam();
    RaycastHit hit;
    EXPECT_EQ(physics->Raycast(c.origin, c.direction, c.reach, hit), c.hits);
    if (c.hits) {
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    }
}

// The distances follow from the scene. The crate spans z 4.5 to 5.5, so the forward ray meets it
// at 4.5 even though its direction has length 2: distances are in metres, not multiples of the
// direction. Its top is at y = 1, giving 4 - 1 = 3 from above. The zone's top at y = 2 would give
// 3 to the ray falling through it, but the ground's 5 is expected.
INSTANTIATE_TEST_SUITE_P(
    Rays, RaycastTest,
    ::testing::Values(
        RayCase{"StraightDownToTheGround", {20, 3, 0}, {0, -1, 0}, 4.0f, true, 3.0f},
        RayCase{"GroundBeyondReach", {20, 5, 0}, {0, -1, 0}, 4.0f, false, 0.0f},
        RayCase{"ForwardToTheCrateFace", {0, 0.5f, 0}, {0, 0, 2}, 10.0f, true, 4.5f},
        RayCase{"TopOfTheCrateBeforeTheGround", {0, 4, 5}, {0, -1, 0}, 10.0f, true, 3.0f},
        RayCase{"TriggersAreNotHit", {0, 1, -10}, {0, 0, 1}, 3.0f, false, 0.0f},
        RayCase{"ThroughATriggerToTheGround", {0, 5, -5}, {0, -1, 0}, 10.0f, true, 5.0f},
        RayCase{"ZeroDirection", {0, 5, 0}, {0, 0, 0}, 10.0f, false, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsWorldTest, TriggerEnterAndLeaveOnceEachForBothObjects) {
    GameObject* zone = Box("Zone", {0, 0, 0}, {4, 4, 4}, 0.0f, true);
    auto* zoneLog = zone->AddComponent<ContactLog>();
    GameObject* car = Box("Car", {-10, 0, 0}, {1, 1, 1}, 1.0f);
    auto* carLog = car->AddComponent<ContactLog>();
    // There is no ground here, so the height is frozen to keep the car from falling past the zone.
    car->GetComponent<Rigidbody>()->SetConstraints(FreezePositionY | FreezeRotation);
    car->GetComponent<Rigidbody>()->SetVelocity({5, 0, 0});
    // At 5 m/s the car goes from x = -10 to 10. It overlaps the zone between -2.5 and 2.5, roughly
    // from 1.5 s to 2.5 s.
    Seconds(4.0f);  // through the zone and out
    EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"enter Car", "exit Car"}));
    EXPECT_EQ(carLog->events, (std::vector<std::string>{"enter Zone", "exit Zone"}));
}

TEST_F(PhysicsWorldTest, ABodyRestingInATriggerEntersOnce) {
    Ground();
    GameObject* zone = Box("Zone", {0, 1, 0}, {4, 2, 4}, 0.0f, true);
    auto* log = zone->AddComponent<ContactLog>();
    Box("Car", {0, 0.5f, 0}, {1, 1, 1}, 1.0f);
    // Long enough for the car to settle, which must count neither as leaving nor as a fresh entry.
    Seconds(3.0f);
    EXPECT_EQ(log->events, (std::vector<std::string>{"enter Car"}));
}

TEST_F(PhysicsWorldTest, CollisionStartsOnceWhileBodiesPush) {
    Ground();
    GameObject* wall = Box("Wall", {0, 1, 5}, {10, 2, 1});
    auto* wallLog = wall->AddComponent<ContactLog>();
    GameObject* car = Box("Car", {0, 0.5f, 0}, {1, 1, 1}, 100.0f);
    auto* carLog = car->AddComponent<ContactLog>();
    auto* body = car->GetComponent<Rigidbody>();
    // Keeps pushing into the wall for two seconds.
    for (int i = 0; i < 120; ++i) {
        // The force is given anew every frame to keep the car pressed against the wall.
        body->AddForce({0, 0, 3000});
        world.RunFrame(kFrame);
    }
    EXPECT_EQ(wallLog->events, (std::vector<std::string>{"hit Car"}));
    // The car may also log the ground it stands on, so only its wall hits are counted, whereas the
    // wall's whole list can be compared.
    EXPECT_EQ(carLog->Count("hit Wall"), 1);
}

TEST_F(PhysicsWorldTest, ACollisionStartsAgainOnlyAfterThePairWasApartLongEnough) {
    GameObject* wall = Box("Wall", {0, 0, 5}, {10, 10, 1});
    auto* log = wall->AddComponent<ContactLog>();
    GameObject* ball = Box("Ball", {0, 0, 3.5f}, {1, 1, 1}, 1.0f);
    auto* body = ball->GetComponent<Rigidbody>();
    body->SetConstraints(FreezePositionY | FreezeRotation);
    auto bounce = [&](float awaySeconds) {
        body->SetVelocity({0, 0, 4});
        // The ball's face starts 0.5 m from the wall, which takes about 0.125 s at 4 m/s, so 0.3 s
        // is ample.
        Seconds(0.3f);  // hits the wall
        ball->transform().SetLocalPosition({0, 0, 3.5f});
        // Takes away whatever speed the impact left, so that the ball stays clear of the wall
        // during the wait.
        body->SetVelocity({0, 0, 0});
        Seconds(awaySeconds);
    };
    bounce(0.5f);
    EXPECT_EQ(log->Count("hit"), 1);
    bounce(0.5f);  // apart 0.5 s: a new collision
    EXPECT_EQ(log->Count("hit"), 2);
}

TEST_F(PhysicsWorldTest, HandlersMayDestroyEitherObject) {
    Ground();
    GameObject* prop = Box("Prop", {0, 0.5f, 3}, {1, 1, 1}, 1.0f);
    auto* propLog = prop->AddComponent<ContactLog>();
    GameObject* car = Box("Car", {0, 0.5f, 0}, {1, 1, 1}, 10.0f);
    auto* carLog = car->AddComponent<ContactLog>();
    // Whichever hears of the crash first destroys both; the other must not be told of a
    // collision with an object already gone from the world.
    int crashes = 0;
    auto destroyBoth = [&](const std::string& what, GameObject& other) {
        // Both objects stand on the ground, and those contacts must not set off the destruction.
        if (what != "hit" || other.name() == "Ground") return;
        ++crashes;
        world.Destroy(prop);
        world.Destroy(car);
        // Destroy leaves an object pending for a while, but deactivating the car takes it out of
        // play at once, in the middle of the notices being handed out.
        car->SetActive(false);
    };
    propLog->onEvent = destroyBoth;
    carLog->onEvent = destroyBoth;
    car->GetComponent<Rigidbody>()->SetVelocity({0, 0, 8});
    Seconds(1.0f);
    EXPECT_EQ(world.Find("Prop"), nullptr);
    EXPECT_EQ(world.Find("Car"), nullptr);
    EXPECT_EQ(physics->BodyCount(), 0u);
    // Each object would normally hear of the crash, so a count of 1 shows that the second notice
    // was dropped.
    EXPECT_EQ(crashes, 1);
}

TEST_F(PhysicsWorldTest, DeactivatingInsideATriggerAndComingBackEntersAgain) {
    GameObject* zone = Box("Zone", {0, 0, 0}, {4, 4, 4}, 0.0f, true);
    auto* log = zone->AddComponent<ContactLog>();
    GameObject* car = Box("Car", {0, 0, 0}, {1, 1, 1}, 1.0f);
    // Held still, the car can only enter or leave through its activation.
    car->GetComponent<Rigidbody>()->SetConstraints(FreezeAll);
    Seconds(0.1f);
    car->SetActive(false);
    Seconds(0.1f);
    car->SetActive(true);
    Seconds(0.1f);
    // Deactivation gives no exit, yet it ends the overlap, so coming back counts as a new entry.
    EXPECT_EQ(log->events, (std::vector<std::string>{"enter Car", "enter Car"}));
}

TEST_F(PhysicsWorldTest, CollidersOnChildrenBelongToTheBodyAbove) {
    Ground();
    GameObject* cart = world.CreateGameObject("Cart");
    cart->transform().SetLocalPosition({0, 3, 0});
    cart->AddComponent<Rigidbody>()->SetMass(2.0f);
    GameObject* left = world.CreateGameObject("Left", &cart->transform());
    left->transform().SetLocalPosition({-1, 0, 0});
    left->AddComponent<BoxCollider>();
    GameObject* right = world.CreateGameObject("Right", &cart->transform());
    right->transform().SetLocalPosition({1, 0, 0});
    right->AddComponent<BoxCollider>();
    // The counts are right before any frame has run: two child colliders make one body and add
    // nothing to the static ones.
    EXPECT_EQ(physics->BodyCount(), 1u);
    EXPECT_EQ(physics->StaticColliderCount(), 1u);  // the ground
    EXPECT_EQ(left->GetComponent<Collider>()->attachedRigidbody(), cart->GetComponent<Rigidbody>());
    Seconds(3.0f);
    EXPECT_NEAR(cart->transform().Position().y, 0.5f, 0.05f);
    // Removing the body leaves the colliders static where they are.
    world.Destroy(cart->GetComponent<Rigidbody>());
    // The removal takes effect with the frame, after which the ground and the two boxes make three
    // static colliders.
    world.RunFrame(kFrame);
    EXPECT_EQ(physics->StaticColliderCount(), 3u);
}

TEST_F(PhysicsWorldTest, SphereAndCapsuleRestAtTheirSize) {
    Ground();
    GameObject* ball = world.CreateGameObject("Ball");
    ball->transform().SetLocalPosition({0, 4, 0});
    ball->AddComponent<Rigidbody>();
    ball->AddComponent<SphereCollider>()->SetRadius(0.25f);
    GameObject* pill = world.CreateGameObject("Pill");
    pill->transform().SetLocalPosition({5, 4, 0});
    // Keeps the capsule upright; toppled over, it would rest at its radius of 0.3 instead.
    pill->AddComponent<Rigidbody>()->SetConstraints(FreezeRotation);
    pill->AddComponent<CapsuleCollider>()->SetSize(0.3f, 2.0f);
    Seconds(3.0f);
    EXPECT_NEAR(ball->transform().Position().y, 0.25f, 0.03f);
    // Resting at 1 m means that the height of 2 includes the round ends.
    EXPECT_NEAR(pill->transform().Position().y, 1.0f, 0.03f);
}

// Draws between steps: at 60 frames per second over 50 steps, the shown pose is the blend of
// the last two steps, so it moves every frame and never ahead of the simulation.
TEST_F(PhysicsWorldTest, BodiesAreDrawnBlendedBetweenTheirLastTwoSteps) {
    GameObject* box = Box("Crate", {0, 0, 0}, {1, 1, 1}, 1.0f);
    auto* body = box->GetComponent<Rigidbody>();
    body->SetConstraints(FreezePositionY | FreezeRotation);
    body->SetVelocity({3, 0, 0});
    float last = 0.0f;
    for (int frame = 0; frame < 60; ++frame) {
        world.RunFrame(kFrame);
        const float shown = box->transform().Position().x;
        const float simulated = body->position().x;
        EXPECT_LE(shown, simulated + 1e-5f);
        // One step at 3 m/s is 0.06 m, the furthest the drawn pose may trail the simulated one.
        EXPECT_GE(shown, simulated - 3.0f * 0.02f - 1e-5f);
        // The first frame is shorter than a step, so nothing has moved yet and growth can't be
        // asked of it.
        if (frame > 1) {
            EXPECT_GT(shown, last) << "frame " << frame;
        }
        last = shown;
    }
    // Blend 0.5 halfway between steps: exactly between the two poses.
    const float blend = world.time().fixedStepBlend;
    // The drawn pose is the previous step plus blend times 0.06, which equals the current one
    // minus the rest. A blend of 0.5 leaves it 0.03 m behind.
    EXPECT_NEAR(box->transform().Position().x, body->position().x - (1.0f - blend) * 0.06f, 1e-4f);
}

TEST_F(PhysicsWorldTest, SceneUnloadLeavesTheWorldEmpty) {
    Ground();
    Box("Crate", {0, 3, 0}, {1, 1, 1}, 1.0f);
    Box("Zone", {0, 0, 0}, {4, 4, 4}, 0.0f, true);
    Seconds(0.5f);
    // The counts are read without another frame, so bodies, static colliders and triggers must be
    // released during this call.
    world.DestroyNonPersistent();
    EXPECT_EQ(physics->BodyCount(), 0u);
    EXPECT_EQ(physics->StaticColliderCount(), 0u);
    EXPECT_EQ(physics->TriggerCount(), 0u);
}

TEST_F(PhysicsWorldTest, OfIsALookupThatCreatesNothing) {
    World bare;
    EXPECT_EQ(PhysicsWorld::Of(bare), nullptr);
    GameObject* box = bare.CreateGameObject("Crate");
    box->AddComponent<Rigidbody>();
    box->AddComponent<BoxCollider>();
    // Physics components must also get through frames in a world without physics, and must not
    // bring one into being.
    bare.RunFrames(5, kFrame);
    EXPECT_EQ(PhysicsWorld::Of(bare), nullptr);
}

// The same scene and inputs give the same motion, to the bit.
std::uint64_t DriveAndHash() {
    World world;
    world.AddSystem(std::make_unique<PhysicsWorld>());
    world.AddSystem(std::make_unique<RenderSystem>());
    GameObject* ground = world.CreateGameObject("Ground");
    ground->transform().SetLocalScale({100, 1, 100});
    ground->AddComponent<MeshRenderer>()->SetMeshName("plane");
    ground->AddComponent<MeshCollider>();
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 12; ++i) {
        GameObject* o = world.CreateGameObject("Crate" + std::to_string(i));
        // Four columns by three rows, each crate higher than the last. With integer division,
        // crate 5 lands at x = 0.7, y = 6.5, z = 0.6. The tilts make the crates tumble, so a small
        // difference would soon grow.
        o->transform().SetLocalPosition({(i % 4) * 0.7f, 1.0f + i * 1.1f, (i / 4) * 0.6f});
        o->transform().SetLocalEulerAngles({i * 7.0f, i * 13.0f, 0});
        bodies.push_back(o->AddComponent<Rigidbody>());
        o->AddComponent<BoxCollider>();
    }
    std::uint64_t hash = 1469598103934665603ull;
    for (int frame = 0; frame < 600; ++frame) {
        bodies[0]->AddForce({std::sin(frame * 0.1f) * 30.0f, 0, 20.0f});
        // Mixed frame lengths make the fixed steps fall unevenly across the frames, so the way
        // steps are scheduled is tested too.
        world.RunFrame(frame % 3 == 0 ? 0.02f : 1.0f / 60.0f);
        for (Rigidbody* b : bodies) {
            const glm::vec3 p = b->position();
            for (float v : {p.x, p.y, p.z}) {
                std::uint32_t bits;
                // Copies the float's raw bits, so even a difference in the last digit changes the
                // hash.
                std::memcpy(&bits, &v, sizeof bits);
                // Multiplying after each mix makes the order of the values count; unsigned
                // overflow simply wraps.
                hash = (hash ^ bits) * 1099511628211ull;
            }
        }
    }
    return hash;
}

TEST(PhysicsDeterminismTest, TheSameInputsGiveTheSameTrajectory) {
    // Each call builds its own world, so state left over from the first run would show up here.
    // Comparing two runs, not a stored number, keeps the test independent of the machine.
    EXPECT_EQ(DriveAndHash(), DriveAndHash());
}

}  // namespace
}  // namespace cardrive::platform::testing
