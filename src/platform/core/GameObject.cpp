/*
 * Carries activation down the object tree and looks up children by path. An object counts as
 * active only when it and all its ancestors have their own flag set, so SetActive compares that
 * combined state before and after the change and notifies the subtree only if it differs.
 * Components are told before children.
 */
#include "platform/core/GameObject.h"

#include "platform/core/World.h"

namespace cardrive::platform {

GameObject::GameObject(World& world, std::string name)
    : _world(world), _name(std::move(name)), _transform(*this) {}

GameObject::~GameObject() = default;

bool GameObject::ActiveInHierarchy() const {
    for (const Transform* t = &_transform; t; t = t->Parent()) {
        if (!t->Owner()._activeSelf) return false;
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    const bool was = ActiveInHierarchy();
    _activeSelf = active;
    const bool now = ActiveInHierarchy();
    // Under an inactive parent the flag changes but nothing is notified.
    if (was != now) PropagateActivation(now);
}

void GameObject::PropagateActivation(bool becameActive) {
    if (_building || _destroyPending) return;
    World::CallbackScope scope(_world);
    // Index loops: notifications may add components or children.
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        if (c->_destroyed || c->_destroying) continue;
        if (becameActive) {
            _world.OnComponentActivated(c);
        } else {
            // Routines end even for a disabled component, which may still have some running, and
            // before its OnDisable is called.
            _world.routines().StopAllOf(c);
            if (c->_enabledCalled) c->NotifyDisable();
        }
    }
    for (std::size_t i = 0; i < _transform.Children().size(); ++i) {
        GameObject& child = _transform.Children()[i]->Owner();
        // A child switched off by its own flag was inactive before and stays so, and its whole
        // subtree with it.
        if (child._activeSelf) child.PropagateActivation(becameActive);
    }
}

bool GameObject::IsPersistent() const {
    // Only the root's flag counts; one set on a child has no effect while it has a parent.
    const Transform* t = &_transform;
    while (t->Parent()) t = t->Parent();
    return t->Owner()._persistent;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->_gameObject = this;
    _components.push_back(std::move(component));
    if (!_building && !_destroyPending && ActiveInHierarchy()) _world.OnComponentActivated(raw);
    return raw;
}

GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* current = this;
    // For "body/wheel" the first pass finds "body" and leaves "wheel", and the second leaves an
    // empty path and ends. An empty path returns this object. Among children of equal name the
    // first is taken, with no return to the others if the rest of the path fails there.
    while (!path.empty() && current) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (Transform* child : current->_transform.Children()) {
            if (child->Owner()._name == name) {
                next = &child->Owner();
                break;
            }
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(current);
}

}  // namespace cardrive::platform
