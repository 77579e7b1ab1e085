#pragma once

#include <string>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

namespace cardrive::platform {

class GameObject;
class Transform;
class World;
class Collider;
struct Collision;

// Base of every component. The engine calls the virtual moments below; a component overrides
// the ones it needs. Order: Awake when its object first becomes active, OnEnable each time it
// becomes active and enabled, Start once before its first Update, OnDestroy at destruction.
class Component : public EngineObject {
  public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *_gameObject; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // Routines belong to this component: deactivating its object or destroying it ends them;
    // disabling only the component does not. Once its destruction has begun (in its OnDisable
    // and OnDestroy) a component starts none: the request is refused with a warning.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    // The registered type name (set when created through the registry; else empty).
    const std::string& TypeName() const { return _typeName; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    // The base versions only note that the component has none, and the frame stops calling
    // that one: idle objects (props, buildings) then cost a frame nothing. So an override never
    // calls Component::Update() (or the other two) itself.
    virtual void Update();
    virtual void LateUpdate();
    virtual void FixedUpdate();
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnSceneLoaded(const std::string& /*sceneName*/) {}
    virtual void OnDestroy() {}

  protected:
    // For engine components that sit in a list a frame reads (what the window draws, what ray
    // casts hit): called just before OnEnable and just before OnDisable, so that no override of
    // those two, in a class deriving from them, can keep a component in a list it has left.
    virtual void JoinFrameLists() {}
    virtual void LeaveFrameLists() {}

  private:
    void NotifyEnable();   // OnEnable, with the lists joined first
    void NotifyDisable();  // OnDisable, with the lists left first
    friend class World;
    friend class GameObject;
    friend class TypeRegistry;
    friend class RoutineScheduler;

    GameObject* _gameObject = nullptr;
    std::string _typeName;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enabledCalled = false;  // OnEnable ran and OnDisable has not yet
    bool _destroying = false;     // destruction began: it starts no routine and wakes no more
    bool _destroyed = false;
    int _routineCount = 0;
    std::size_t _behaviourIndex = 0;
    std::size_t _updaterIndex[3] = {0, 0, 0};  // in World::_updaters, per phase
    std::uint8_t _noUpdates = 0;               // phases (bits) it has no function for
};

}  // namespace cardrive::platform
