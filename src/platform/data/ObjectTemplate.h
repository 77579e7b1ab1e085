#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <typeinfo>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/data/References.h"

namespace cardrive::platform {

class World;
class GameObject;
class Transform;

// A prepared object template (a data file of one root object, or a whole scene's objects).
// Instantiating builds a fresh copy whose internal references point into the copy.
class ObjectTemplate {
  public:
    virtual ~ObjectTemplate() = default;
    const std::string& Key() const { return _key; }
    const std::string& File() const { return _file; }

  protected:
    std::string _key;
    std::string _file;
};

// Builds a copy of the template under parent (or as a root), at the given local pose when given.
// Runs Awake and OnEnable of the copy's components before returning.
// Null when the template has not one root, or when the copy destroyed its root as it woke.
GameObject* Instantiate(World& world, const ObjectTemplate& templ, Transform* parent = nullptr);
GameObject* Instantiate(World& world, const ObjectTemplate& templ, Transform* parent,
                        const glm::vec3& position, const glm::quat& rotation);
GameObject* Instantiate(World& world, const TemplateRef& ref, Transform* parent = nullptr);

// Destroys a copy that turned out unusable (at the end of the frame, like every destroy).
void DestroyInstance(World& world, GameObject* object);

// The root's component of type T, or null (with the object destroyed) when it has none.
template <class T>
T* InstantiateAs(World& world, const TemplateRef& ref, Transform* parent = nullptr) {
    GameObject* object = Instantiate(world, ref, parent);
    if (!object) return nullptr;
    if (T* component = object->template GetComponent<T>()) return component;
    Log::Error("template '" + ref.key + "' has no " + typeid(T).name() + " on its root object");
    DestroyInstance(world, object);
    return nullptr;
}

}  // namespace cardrive::platform
