// A registry of enabled components reads in the order a walk of the world gives, whatever
// happened to the hierarchy: objects created, moved, deactivated, destroyed, components added,
// enabled and disabled. Checked against the walk after every step of a long random sequence.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

using namespace cardrive::platform;

namespace {

struct Listed : Component {
    ComponentRegistry<Listed>* registry = nullptr;
    RegistrySlot slot;
    void JoinFrameLists() override { registry->Join(this, slot); }
    void LeaveFrameLists() override { registry->Leave(slot); }
};

// The game's own kinds of a listed component, with enable and disable moments of their own
// that call no base: the engine keeps the membership, not the overrides.
struct OwnMoments : Listed {
    int enables = 0;
    void OnEnable() override { ++enables; }
    void OnDisable() override {}
};
struct DisablesItselfOnEnable : Listed {
    void OnEnable() override { SetEnabled(false); }
};
struct EnablesItselfOnDisable : Listed {
    bool once = true;
    void OnDisable() override {
        if (std::exchange(once, false)) SetEnabled(true);
    }
};

struct Other : Component {};

// An object whose destruction was asked for gets no more notifications, so until the end of
// the frame it is listed as it was then, whatever happens to its activation meanwhile.
bool Doomed(const GameObject& o) {
    for (const Transform* t = &o.transform(); t; t = t->Parent()) {
        if (t->Owner().IsDestroyPending()) return true;
    }
    return false;
}
std::vector<Listed*> Settled(std::vector<Listed*> listed) {
    std::erase_if(listed, [](Listed* l) { return Doomed(l->gameObject()); });
    return listed;
}

std::vector<Listed*> Walk(const World& world) {
    std::vector<Listed*> all;
    world.FindObjectsOfType(all);
    std::erase_if(all, [](Listed* l) { return !l->enabled(); });
    return all;
}

TEST(ComponentRegistry, ReadsInTheOrderOfAWalkThroughEveryKindOfChange) {
    ComponentRegistry<Listed> registry;  // outlives the world, whose teardown leaves it
    World world;
    std::mt19937 random(7);
    auto pick = [&](std::size_t n) {
        return static_cast<std::size_t>(
            std::uniform_int_distribution<std::size_t>(0, n - 1)(random));
    };
    auto objects = [&] {
        std::vector<GameObject*> all;
        std::vector<GameObject*> stack(world.Roots().begin(), world.Roots().end());
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            if (!o->IsDestroyPending()) all.push_back(o);
            for (Transform* child : o->transform().Children()) stack.push_back(&child->Owner());
        }
        return all;
    };
    auto add = [&](GameObject* o) {
        auto listed = std::make_unique<Listed>();
        listed->registry = &registry;
        o->AddComponent(std::move(listed));
    };
    for (int step = 0; step < 3000; ++step) {
        const std::vector<GameObject*> all = objects();
        GameObject* some = all.empty() ? nullptr : all[pick(all.size())];
        GameObject* other = all.empty() ? nullptr : all[pick(all.size())];
        const int what = static_cast<int>(pick(10));
        std::string done;
        if (!some || what == 0) {
            GameObject* o = world.CreateGameObject("root");
            add(o);
            done = "create root";
        } else if (what == 1) {
            add(world.CreateGameObject("child", &some->transform()));
            done = "create child";
        } else if (what == 2) {
            some->transform().SetParent(other == some ? nullptr : &other->transform());
            done = "move";
        } else if (what == 3) {
            some->transform().SetParent(nullptr);
            done = "make root";
        } else if (what == 4) {
            some->SetActive(!some->activeSelf());
            done = "toggle active";
        } else if (what == 5) {
            if (auto* l = some->GetComponent<Listed>()) l->SetEnabled(!l->enabled());
            done = "toggle enabled";
        } else if (what == 6) {
            if (some->Components().size() < 3) {
                some->AddComponent<Other>();
                add(some);
            }
            done = "add components";
        } else if (what == 9 && step % 3 == 0) {
            // A built batch (a template or scene): several newcomers join at once.
            std::vector<GameObject*> batch;
            batch.push_back(world.CreateForBuild("built", &some->transform()));
            for (int i = 0; i < 3; ++i)
                batch.push_back(world.CreateForBuild("part", &batch.front()->transform()));
            batch.push_back(world.CreateForBuild("built root"));
            for (GameObject* o : batch) add(o);
            world.FinishBuild(batch);
            done = "build a batch";
        } else if (what == 7 && all.size() > 20) {
            world.DestroyImmediate(some);
            done = "destroy now";
        } else if (what == 8 && all.size() > 20) {
            world.Destroy(some);
            done = "destroy at frame end";
        } else {
            world.RunFrame(1.0f / 60.0f);
            done = "frame";
        }
        ASSERT_EQ(Settled(registry.InHierarchyOrder(world)), Settled(Walk(world)))
            << "after step " << step << " (" << done << ")";
    }
    EXPECT_GT(registry.size(), 10u);
}

}  // namespace

namespace {

template <class T>
T* AddListed(GameObject* o, ComponentRegistry<Listed>& registry) {
    auto c = std::make_unique<T>();
    c->registry = &registry;
    return static_cast<T*>(o->AddComponent(std::move(c)));
}

bool IsListed(ComponentRegistry<Listed>& registry, World& world, Listed* c) {
    const auto& v = registry.InHierarchyOrder(world);
    return std::find(v.begin(), v.end(), c) != v.end();
}

TEST(ComponentRegistry, MembershipFollowsTheComponentsStateWhateverItsOwnMomentsDo) {
    ComponentRegistry<Listed> registry;  // outlives the world, whose teardown leaves it
    World world;
    GameObject* o = world.CreateGameObject("o");

    auto* own = AddListed<OwnMoments>(o, registry);
    EXPECT_TRUE(IsListed(registry, world, own)) << "joined without calling a base OnEnable";
    own->SetEnabled(false);
    EXPECT_FALSE(IsListed(registry, world, own)) << "left without calling a base OnDisable";
    own->SetEnabled(true);
    EXPECT_TRUE(IsListed(registry, world, own));

    auto* off = AddListed<DisablesItselfOnEnable>(o, registry);
    EXPECT_FALSE(off->enabled());
    EXPECT_FALSE(IsListed(registry, world, off)) << "disabled in its own OnEnable";

    auto* back = AddListed<EnablesItselfOnDisable>(o, registry);
    back->SetEnabled(false);
    EXPECT_TRUE(back->enabled());
    EXPECT_TRUE(IsListed(registry, world, back)) << "enabled again in its own OnDisable";

    o->SetActive(false);
    EXPECT_TRUE(registry.InHierarchyOrder(world).empty());
    o->SetActive(true);
    EXPECT_EQ(registry.InHierarchyOrder(world), (std::vector<Listed*>{own, back}));
    world.DestroyImmediate(o);
    EXPECT_TRUE(registry.InHierarchyOrder(world).empty()) << "nothing freed stays listed";
}

}  // namespace
