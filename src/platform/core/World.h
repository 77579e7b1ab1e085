#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/FrameSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Time.h"

namespace cardrive::platform {

namespace detail {
std::size_t NextSystemSlot();
// A small number per system type, the index of its entry in a world's lookup cache.
template <class T>
std::size_t SystemSlot() {
    static const std::size_t slot = NextSystemSlot();
    return slot;
}
}  // namespace detail

class PreferencesStore;
class AssetSystem;
class SceneManager;
class TypeRegistry;

// Services the game reaches through the world. The application (or a test) provides them.
struct Services {
    PreferencesStore* prefs = nullptr;
    AssetSystem* assets = nullptr;
    SceneManager* scenes = nullptr;
    TypeRegistry* types = nullptr;
};

// One running game: its objects, time, routines and engine systems. Main thread only.
class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Time& time() { return _time; }
    const Time& time() const { return _time; }
    Services& services() { return _services; }
    RoutineScheduler& routines() { return _routines; }
    MainThreadQueue& mainThread() { return _mainThread; }

    // --- objects
    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    // Destruction takes effect at the end of the frame; children go with their parent.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // Destroys now, with OnDisable and OnDestroy: for scene changes, shutdown and tests. Called
    // while component code runs (see CallbackScope) it waits until that code has returned, at
    // the latest to the end of the frame: the code on the stack may belong to the object.
    void DestroyImmediate(GameObject* object);
    // The object (its root, if it has a parent) survives every scene change.
    void MarkPersistent(GameObject* object);

    const std::vector<GameObject*>& Roots() const { return _roots; }
    // Changes when an existing object moves in the hierarchy (new objects and components take
    // their place at the end of their lists without changing the order of the others).
    std::uint64_t HierarchyVersion() const { return _hierarchyVersion; }
    std::size_t ObjectCount() const { return _objects.size(); }
    // A root by name, or a path of names from a root joined by '/'. Active or not.
    GameObject* Find(std::string_view path) const;
    GameObject* FindWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (GameObject* root : _roots) {
            if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        for (GameObject* root : _roots) root->GetComponentsInChildren(out, includeInactive);
    }

    // --- building many objects at once (scene loads, template instantiation): objects created
    // with BeginBuild get no notifications until FinishBuild, which runs Awake and OnEnable
    // for their components in creation order. An object destroyed by an earlier one's Awake or
    // OnEnable is skipped.
    GameObject* CreateForBuild(std::string name, Transform* parent = nullptr);
    void FinishBuild(const std::vector<GameObject*>& created);

    // --- scene changes (used by the scene manager, never from component code)
    void DestroyNonPersistent();
    void NotifySceneLoaded(const std::string& sceneName);

    // --- component code on the stack
    // Held wherever the engine calls into components (the whole frame, building, activation,
    // destruction, a routine's first step). While one is held, destruction that frees memory
    // and scene swaps wait: DestroyImmediate until the outermost scope ends, LoadSceneNow until
    // the next frame.
    class CallbackScope {
      public:
        explicit CallbackScope(World& world) : _world(world) { ++_world._callbackDepth; }
        ~CallbackScope();
        CallbackScope(const CallbackScope&) = delete;
        CallbackScope& operator=(const CallbackScope&) = delete;

      private:
        World& _world;
    };
    bool InCallback() const { return _callbackDepth > 0; }

    // --- the frame
    void RunFrame(float unscaledDeltaTime);
    void RunFrames(int count, float unscaledDeltaTime);

    // --- engine systems
    // The engine composes every system before the first frame (GameEngine); their order in
    // each phase is the order they were added.
    FrameSystem* AddSystem(std::unique_ptr<FrameSystem> system);
    // The first system that is a T, or null. The answer is looked up once per type and kept
    // until the next AddSystem, so per-frame callers pay an index, not a scan.
    template <class T>
    T* GetSystem() const {
        const std::size_t slot = detail::SystemSlot<T>();
        if (slot < _systemCache.size() && _systemCache[slot].resolved) {
            return static_cast<T*>(_systemCache[slot].system);
        }
        return static_cast<T*>(
            ResolveSystem(slot, [](FrameSystem* s) -> void* { return dynamic_cast<T*>(s); }));
    }
    // Like GetSystem, for systems the caller cannot do without: a missing one is a fault of
    // the composition, reported by name (std::logic_error).
    template <class T>
    T& RequireSystem(std::string_view name) const {
        if (T* system = GetSystem<T>()) return *system;
        MissingSystem(name);
    }

    // Internal: called by GameObject and Component.
    void OnComponentActivated(Component* component);
    void RegisterBehaviour(Component* component);

  private:
    struct CachedSystem {
        void* system = nullptr;
        bool resolved = false;
    };
    void* ResolveSystem(std::size_t slot, void* (*cast)(FrameSystem*)) const;
    [[noreturn]] static void MissingSystem(std::string_view name);

    // A system added while a phase runs (only tests do that) joins from the next phase.
    template <class Fn>
    void ForEachSystem(Fn&& fn) {
        const std::size_t count = _systems.size();
        for (std::size_t i = 0; i < count; ++i) fn(*_systems[i]);
    }
    void AdvanceTime(float unscaledDeltaTime);
    void RunPendingStarts();
    void RunFixedSteps();
    void DestroyPendingObjects();
    void RunDeferredDestroys();
    // The one destroy path: a tree (children first; each object's components get OnDisable,
    // then OnDestroy) and a single component use the same two steps per component.
    void DestroyTree(GameObject* object);
    void DestroyChildren(GameObject* object);
    void DestroyComponentNow(Component* component);
    void BeginComponentDestroy(Component* component);
    void EndComponentDestroy(Component* component);
    void Unlink(GameObject* object);
    void AddRoot(GameObject* object);
    void RemoveRoot(GameObject* object);
    std::uint64_t NextSiblingStamp() { return ++_siblingStamps; }
    void RunUpdates(int phase);
    friend class Transform;

    Time _time;
    double _fixedAccumulator = 0.0;
    Services _services;
    RoutineScheduler _routines;
    MainThreadQueue _mainThread;
    std::vector<std::unique_ptr<FrameSystem>> _systems;
    mutable std::vector<CachedSystem> _systemCache;  // by detail::SystemSlot

    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<GameObject*> _roots;
    std::vector<Component*> _behaviours;  // every awoken component, in order; null when gone
    // Per phase (fixed, update, late): the awoken components that may do something there. One
    // whose base implementation ran (it has none of its own) leaves that list for good.
    std::vector<Component*> _updaters[3];
    std::uint64_t _siblingStamps = 0;
    std::uint64_t _hierarchyVersion = 0;
    std::vector<Ref<Component>> _pendingStarts;
    std::vector<Ref<GameObject>> _pendingObjectDestroys;
    std::vector<Ref<Component>> _pendingComponentDestroys;
    std::vector<Ref<GameObject>> _deferredDestroys;  // DestroyImmediate from component code
    std::vector<Ref<GameObject>> _deferredBatch;     // reused while they are carried out
    int _callbackDepth = 0;
    bool _runningDeferred = false;
    bool _behavioursHaveHoles = false;
};

// Whether a walk of the world (roots in order, each object before its children, components in
// order) meets a before b. Costs the depth of the two objects, not the size of the world.
bool ComesBefore(const GameObject& a, const GameObject& b);
bool ComesBefore(const Component& a, const Component& b);

}  // namespace cardrive::platform
