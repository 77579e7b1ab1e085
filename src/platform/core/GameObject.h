#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"

namespace cardrive::platform {

class World;

// A scene object: a name, a tag, an active flag, a transform and its components. Created and
// destroyed through the World; children go with their parent.
class GameObject final : public EngineObject {
  public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    World& world() const { return _world; }
    Transform& transform() { return _transform; }
    const Transform& transform() const { return _transform; }

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }

    bool activeSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const;
    // Deactivating runs OnDisable and ends the routines of every component below; activating
    // runs Awake (first time) and OnEnable.
    void SetActive(bool active);

    bool IsPersistent() const;
    bool IsDestroyPending() const { return _destroyPending; }

    // Adds a component now: Awake and OnEnable run at once when the object is active.
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto component = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = component.get();
        AddComponent(std::move(component));
        return raw;
    }
    Component* AddComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components) {
            if (c->_destroyed) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : _components) {
            if (c->_destroyed) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
    }
    // Depth first, this object included. Inactive objects are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : _transform.Children()) {
            if (T* t = child->Owner().GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        GetComponents(out);
        for (Transform* child : _transform.Children()) {
            child->Owner().GetComponentsInChildren(out, includeInactive);
        }
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &_transform; t; t = t->Parent()) {
            if (T* c = t->Owner().GetComponent<T>()) return c;
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    // The child with this name, or a path of names joined by '/'.
    GameObject* FindChild(std::string_view path) const;

  private:
    friend class World;
    friend class Transform;
    friend class Component;
    friend bool ComesBefore(const GameObject&, const GameObject&);
    void PropagateActivation(bool becameActive);

    World& _world;
    std::string _name;
    std::string _tag = "Untagged";
    bool _activeSelf = true;
    bool _destroyPending = false;
    bool _persistent = false;
    bool _building = false;  // being built by a loader: notifications wait until it is done
    std::size_t _worldIndex = 0;
    std::uint64_t _siblingStamp = 0;  // grows with each join of a sibling list: their order
    Transform _transform;
    std::vector<std::unique_ptr<Component>> _components;
};

}  // namespace cardrive::platform
