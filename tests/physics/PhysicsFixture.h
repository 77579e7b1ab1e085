/*
 * Sets up a world with physics and rendering for tests that build scenes in code and let time pass
 * in frames of a sixtieth of a second. Scenes come from the helpers for ground and boxes, a log
 * component on an object records what it is told, and the tests then compare the log or the poses
 * with what they expect.
 */
#pragma once
// A world with physics and helpers to build small scenes in code.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"

namespace cardrive::platform::testing {

inline constexpr float kFrame = 1.0f / 60.0f;

// Records the physics notifications its object receives.
struct ContactLog : Component {
    std::vector<std::string> events;
    std::function<void(const std::string&, GameObject&)> onEvent;
    // The event is stored before the callback runs, so it is on record even if the callback
    // destroys the objects.
    void Note(const std::string& what, GameObject& other) {
        events.push_back(what + " " + other.name());
        if (onEvent) onEvent(what, other);
    }
    void OnTriggerEnter(Collider& other) override { Note("enter", other.gameObject()); }
    void OnTriggerExit(Collider& other) override { Note("exit", other.gameObject()); }
    void OnCollisionEnter(const Collision& c) override { Note("hit", *c.gameObject); }
    int Count(const std::string& what) const {
        int n = 0;
        // A prefix test: "hit" counts every collision, "hit Wall" only those with objects whose
        // name starts that way.
        for (const auto& e : events) n += e.rfind(what, 0) == 0;
        return n;
    }
};

class PhysicsFixture : public ::testing::Test {
  protected:
    PhysicsFixture() {
        world.AddSystem(std::make_unique<PhysicsWorld>());
        world.AddSystem(std::make_unique<RenderSystem>());
        // Must follow AddSystem, since Of only looks up and gives null in a world without physics.
        physics = PhysicsWorld::Of(world);
    }

    GameObject* Ground(float size = 200.0f) {
        GameObject* g = world.CreateGameObject("Ground");
        g->transform().SetLocalScale({size, 1.0f, size});
        g->AddComponent<MeshRenderer>()->SetMeshName("plane");
        g->AddComponent<MeshCollider>();
        return g;
    }
    GameObject* Box(const std::string& name, glm::vec3 position, glm::vec3 size, float mass = 0.0f,
                    bool trigger = false) {
        GameObject* o = world.CreateGameObject(name);
        o->transform().SetLocalPosition(position);
        // A mass of 0 means no Rigidbody, which leaves a static collider or a fixed trigger zone.
        if (mass > 0.0f) o->AddComponent<Rigidbody>()->SetMass(mass);
        auto* box = o->AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetTrigger(trigger);
        return o;
    }
    void Seconds(float seconds) {
        // Adding 0.5 rounds to the nearest frame; cutting off alone could turn a quotient just
        // under 18 into 17.
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        world.RunFrames(frames, kFrame);
    }

    World world;
    PhysicsWorld* physics = nullptr;
};

}  // namespace cardrive::platform::testing
