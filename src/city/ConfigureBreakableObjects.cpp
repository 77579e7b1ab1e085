/*
 * Searches the whole world for active objects of one exact name and makes them breakable. The
 * search fills a list before the first component is added, so the hierarchy is not being walked
 * while objects change. A match without children is equipped itself; a match with children is
 * treated as a group, and its direct children are equipped in its place.
 */
#include "city/ConfigureBreakableObjects.h"

#include <vector>

#include "career/CollisionProps.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Colliders.h"

namespace cardrive {

namespace {
// A collider already on the object is kept, so a mesh collider is added just where there is no
// shape to hit.
void Equip(platform::GameObject& object) {
    if (!object.GetComponent<platform::Collider>()) object.AddComponent<platform::MeshCollider>();
    object.AddComponent<CollisionProps>();
}

void CollectNamed(platform::GameObject& object, const std::string& name,
                  std::vector<platform::GameObject*>& out) {
    // Ends the walk for the whole branch: nothing below an inactive object is active in the
    // hierarchy.
    if (!object.ActiveInHierarchy()) return;
    if (object.name() == name) out.push_back(&object);
    for (platform::Transform* child : object.transform().Children()) {
        CollectNamed(child->Owner(), name, out);
    }
}
}  // namespace

void ConfigureBreakableObjects::Reflect(platform::TypeBuilder<ConfigureBreakableObjects>& type) {
    type.Field("_objectsName", &ConfigureBreakableObjects::_objectsName)
        .Operation("ConfigureObjects", &ConfigureBreakableObjects::ConfigureObjects);
}

void ConfigureBreakableObjects::ConfigureObjects() {
    std::vector<platform::GameObject*> found;
    for (platform::GameObject* root : world().Roots()) CollectNamed(*root, _objectsName, found);
    if (found.empty()) {
        platform::Log::Error("objects with name " + _objectsName + " did not exist");
        return;
    }
    for (platform::GameObject* object : found) {
        const auto& children = object->transform().Children();
        if (children.empty()) {
            Equip(*object);
            continue;
        }
        // A copy: equipping adds nothing to the children list, but stays safe if it did.
        std::vector<platform::Transform*> direct(children.begin(), children.end());
        // Children are taken whatever their names, and grandchildren are left alone.
        for (platform::Transform* child : direct) Equip(child->Owner());
    }
}

}  // namespace cardrive
