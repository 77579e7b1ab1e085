/*
 * Checks props that break when the player's car hits them, and the tool that equips scene objects
 * as obstacles. Both suites boot a small city from a JSON literal and reach its objects by name.
 * The first suite calls the collision handler directly and then runs frames, so it controls
 * exactly when a hit lands and how much time has passed since. The second runs the tool on chosen
 * names and counts the components each object ends up with. Neither needs a real contact between
 * bodies.
 */
#include <gtest/gtest.h>

#include "career/CollisionProps.h"
#include "city/BreakableObject.h"
#include "city/CityFixture.h"
#include "city/ConfigureBreakableObjects.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

namespace cardrive::testing {
namespace {

using platform::Rigidbody;

// A crate with two loose planks, standing on nothing: frozen, it must not fall.
const char* const kCrate = R"({ "name": "Crate", "id": "crate", "components": [
    { "type": "Rigidbody", "mass": 20 }, { "type": "BoxCollider" },
    { "type": "BreakableObject", "_rigid": "#crate:Rigidbody", "parts": ["#plankA:Rigidbody", "#plankB:Rigidbody"] } ] },
  { "name": "PlankA", "id": "plankA", "components": [ { "type": "Rigidbody", "mass": 2, "constraints": 126 }, { "type": "BoxCollider" } ] },
  { "name": "PlankB", "id": "plankB", "components": [ { "type": "Rigidbody", "mass": 2, "constraints": 126 }, { "type": "BoxCollider" } ] })";

// Adds two bare objects to the booted crate scene. Only their tag sets them apart for the
// collision handler, so a test can choose between a hit that counts and one that does not.
class BreakableObjectTest : public CityFixture {
  protected:
    void SetUp() override {
        StartCity(kCrate);
        player = world->CreateGameObject("Car");
        player->SetTag("Player");
        other = world->CreateGameObject("Ball");
    }
    BreakableObject& Crate() { return *Find("Crate")->GetComponent<BreakableObject>(); }
    int Constraints(const char* name) {
        return Find(name)->GetComponent<Rigidbody>()->constraints();
    }
    // Fills in nothing but the object that hit, and calls the handler without a physics contact. A
    // breakable that came to read more of the collision would need those fields set here too.
    void HitBy(platform::GameObject* by) {
        platform::Collision hit;
        hit.gameObject = by;
        Crate().OnCollisionEnter(hit);
    }
    // Turns seconds into frames at 60 a second. Adding 0.5 before the cast rounds to the nearest
    // frame, so a product such as 1.9 * 60 cannot lose a frame if it lands just under 114.
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
    platform::GameObject* player = nullptr;
    platform::GameObject* other = nullptr;
};

TEST_F(BreakableObjectTest, StandsFrozenUntilThePlayerHitsIt) {
    EXPECT_EQ(Constraints("Crate"), platform::FreezeAll);
    const float y = Find("Crate")->transform().Position().y;
    Seconds(1);
    EXPECT_FLOAT_EQ(Find("Crate")->transform().Position().y, y) << "a frozen prop does not fall";
    HitBy(other);
    EXPECT_EQ(Constraints("Crate"), platform::FreezeAll) << "only the player's car breaks props";
    // Four seconds outlast the three-second removal delay, so a removal wrongly started by the
    // ball would have happened by now.
    Seconds(4);
    EXPECT_NE(Find("Crate"), nullptr);
}

// The clock runs from the first hit: at 1 + 1.9 = 2.9 seconds the crate is still there, at 3.1 it
// is gone. Had the second hit restarted the delay, the crate would last until 4 seconds and the
// check at 3.1 would fail.
TEST_F(BreakableObjectTest, AHitReleasesItAndItsPartsThenRemovesThemThreeSecondsAfterTheFirstHit) {
    HitBy(player);
    EXPECT_EQ(Constraints("Crate"), platform::FreezeNone);
    EXPECT_EQ(Constraints("PlankA"), platform::FreezeNone);
    EXPECT_EQ(Constraints("PlankB"), platform::FreezeNone);
    Seconds(1);
    EXPECT_LT(Find("Crate")->transform().Position().y, 0.0f) << "a released prop falls";
    HitBy(player);  // a second hit one second later changes nothing about the first's clock
    Seconds(1.9);
    EXPECT_NE(Find("Crate"), nullptr);
    Seconds(0.2);
    EXPECT_EQ(Find("Crate"), nullptr);
    EXPECT_EQ(Find("PlankA"), nullptr);
    EXPECT_EQ(Find("PlankB"), nullptr);
    // Moves on to 4.6 seconds, past the 4.0 at which a delay begun by the second hit would end.
    Seconds(1.5);  // the second hit's routine finds everything gone and does no harm
}

TEST_F(BreakableObjectTest, WhilePausedAReleasedPropIsNeverRemoved) {
    HitBy(player);
    // The pause starts before any frame has run since the hit, so the whole delay is still ahead.
    // Ten seconds of frames at scale 0 use up none of it, and 3.1 seconds at normal scale then
    // complete it.
    world->time().timeScale = 0.0f;
    Seconds(10);
    EXPECT_NE(Find("Crate"), nullptr);
    world->time().timeScale = 1.0f;
    Seconds(3.1);
    EXPECT_EQ(Find("Crate"), nullptr);
}

}  // namespace
}  // namespace cardrive::testing

namespace cardrive::testing {
namespace {

// Two fences of posts (one with a collider already), a lone sign, and a fence that is hidden.
const char* const kFences = R"({ "name": "Fence", "children": [
      { "name": "PostA", "components": [ { "type": "BoxCollider" } ] },
      { "name": "PostB", "children": [ { "name": "Cap" } ] } ] },
  { "name": "Fence", "children": [ { "name": "PostC" } ] },
  { "name": "Street", "children": [ { "name": "Sign" } ] },
  { "name": "Hidden", "active": false, "children": [ { "name": "Fence", "children": [ { "name": "Post" } ] } ] },
  { "name": "Tool", "components": [ { "type": "ConfigureBreakableObjects", "_objectsName": "Fence" } ] })";

class ConfigureBreakableObjectsTest : public CityFixture {
  protected:
    void SetUp() override { StartCity(kFences); }
    // A path below the n-th root of its name ("Fence#1/PostC").
    platform::GameObject* At(const std::string& path) {
        // A path without '#' goes straight to Find. Otherwise one digit after '#' picks the root,
        // counted from 0, and the rest is compared as a single child name, so this form reaches
        // just one level below the root.
        const auto hash = path.find('#');
        if (hash == std::string::npos) return Find(path);
        const std::string root = path.substr(0, hash);
        int nth = path[hash + 1] - '0';
        for (platform::GameObject* r : world->Roots()) {
            // The name test comes first, so nth drops only on roots of the right name. For
            // "Fence#1/PostC" the first Fence takes nth from 1 to 0 and is skipped; the second is
            // searched for PostC.
            if (r->name() != root || nth-- > 0) continue;
            platform::GameObject* o = r;
            for (const std::string& name : {path.substr(path.find('/', hash) + 1)}) {
                for (platform::Transform* child : o->transform().Children()) {
                    if (child->Owner().name() == name) return &child->Owner();
                }
            }
        }
        return nullptr;
    }
    // A missing object gives -1, so an expected count of 0 also proves that the object was found.
    // The casts accept derived classes, so a collider of any shape counts.
    int Count(const std::string& path, bool collider) {
        platform::GameObject* o = At(path);
        if (!o) return -1;
        int n = 0;
        for (const auto& c : o->Components()) {
            n += collider ? dynamic_cast<platform::Collider*>(c.get()) != nullptr
                          : dynamic_cast<CollisionProps*>(c.get()) != nullptr;
        }
        return n;
    }
    void Configure(const std::string& name) {
        auto* tool = world->FindObjectOfType<ConfigureBreakableObjects>();
        tool->_objectsName = name;
        tool->ConfigureObjects();
    }
};

TEST_F(ConfigureBreakableObjectsTest, EquipsTheDirectChildrenOfEveryActiveObjectOfTheName) {
    Configure("Fence");
    Configure("Sign");  // no children: the object itself
    struct Case {
        const char* path;
        int colliders;
        int props;
    };
    // PostA keeps the one collider it came with, while PostB gains one. Cap stays bare because it
    // is a grandchild of Fence, and the Post under Hidden because its Fence is inactive through
    // its parent.
    for (const Case& c : {Case{"Fence/PostA", 1, 1}, Case{"Fence/PostB", 1, 1},
                          Case{"Fence/PostB/Cap", 0, 0}, Case{"Fence#1/PostC", 1, 1},
                          Case{"Street/Sign", 1, 1}, Case{"Hidden/Fence/Post", 0, 0}}) {
        EXPECT_EQ(Count(c.path, true), c.colliders) << c.path;
        EXPECT_EQ(Count(c.path, false), c.props) << c.path;
    }
    Configure("Fence");
    EXPECT_EQ(Count("Fence/PostA", false), 2) << "run again, it adds another obstacle";
    EXPECT_EQ(Count("Fence/PostA", true), 1) << "but no second collider";
}

TEST_F(ConfigureBreakableObjectsTest, ANameThatMatchesNothingOnlyLogs) {
    platform::LogCapture log;
    Configure("Bollard");
    EXPECT_NE(log.Text().find("objects with name Bollard did not exist"), std::string::npos);
}

}  // namespace
}  // namespace cardrive::testing
