#include "platform/core/World.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <stdexcept>

#include "platform/core/Log.h"

namespace cardrive::platform {

namespace {
constexpr int kMaxFixedStepsPerFrame = 8;
constexpr double kStepEpsilon = 1e-7;
}  // namespace

World::World() : _routines(_time) {}

World::~World() {
    // Shut down like a quitting game: every object gets OnDisable and OnDestroy.
    while (!_roots.empty()) DestroyImmediate(_roots.back());
    _routines.StopAll();
    _systemCache.clear();
    _systems.clear();
}

// --- objects -----------------------------------------------------------------------------

GameObject* World::CreateGameObject(std::string name, Transform* parent) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = object.get();
    raw->_worldIndex = _objects.size();
    raw->_siblingStamp = NextSiblingStamp();
    _objects.push_back(std::move(object));
    if (parent) {
        raw->_transform._parent = parent;
        parent->_children.push_back(&raw->_transform);
    } else {
        _roots.push_back(raw);
    }
    return raw;
}

GameObject* World::CreateForBuild(std::string name, Transform* parent) {
    GameObject* object = CreateGameObject(std::move(name), parent);
    object->_building = true;
    return object;
}

void World::FinishBuild(const std::vector<GameObject*>& created) {
    CallbackScope scope(*this);
    // Refs, not pointers: an Awake or OnEnable may destroy any object of the build.
    std::vector<Ref<GameObject>> objects(created.begin(), created.end());
    for (GameObject* object : created) object->_building = false;
    // Awake and OnEnable in creation (file) order, for objects active in the hierarchy.
    for (const Ref<GameObject>& ref : objects) {
        GameObject* object = ref.Get();
        if (!object || object->_destroyPending || !object->ActiveInHierarchy()) continue;
        for (std::size_t i = 0; i < object->_components.size(); ++i) {
            OnComponentActivated(object->_components[i].get());
            if (!ref || object->_destroyPending) break;
        }
    }
}

void World::OnComponentActivated(Component* c) {
    if (c->_destroyed || c->_destroying) return;
    CallbackScope scope(*this);
    if (!c->_awoken) {
        c->_awoken = true;
        RegisterBehaviour(c);
        c->Awake();
        // Awake may have deactivated the object or disabled the component.
        if (c->_destroyed || c->_destroying || !c->_gameObject->ActiveInHierarchy()) return;
    }
    if (c->_enabled && !c->_enabledCalled) {
        c->NotifyEnable();
        if (!c->_started) _pendingStarts.emplace_back(c);
    }
}

void World::RegisterBehaviour(Component* c) {
    c->_behaviourIndex = _behaviours.size();
    _behaviours.push_back(c);
    for (int phase = 0; phase < 3; ++phase) {
        c->_updaterIndex[phase] = _updaters[phase].size();
        _updaters[phase].push_back(c);
    }
}

void World::RunUpdates(int phase) {
    std::vector<Component*>& list = _updaters[phase];
    const std::uint8_t bit = static_cast<std::uint8_t>(1u << phase);
    const std::size_t count = list.size();  // those added meanwhile start next time
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (!c || !c->_started || !c->IsActiveAndEnabled()) continue;
        if (phase == 0) {
            c->FixedUpdate();
        } else if (phase == 1) {
            c->Update();
        } else {
            c->LateUpdate();
        }
        // Nothing frees a component during the frame (destruction waits for its end).
        if (c->_noUpdates & bit) {
            list[i] = nullptr;
            _behavioursHaveHoles = true;
        }
    }
}

void World::Destroy(GameObject* object) {
    if (!object || !object->IsAlive() || object->_destroyPending) return;
    object->_destroyPending = true;
    _pendingObjectDestroys.emplace_back(object);
}

void World::Destroy(Component* component) {
    if (!component || !component->IsAlive() || component->_destroyed || component->_destroying)
        return;
    _pendingComponentDestroys.emplace_back(component);
}

void World::MarkPersistent(GameObject* object) {
    if (!object) return;
    Transform* t = &object->transform();
    while (t->Parent()) t = t->Parent();
    t->Owner()._persistent = true;
}

void World::DestroyImmediate(GameObject* object) {
    if (!object || !object->IsAlive()) return;
    if (InCallback()) {
        // The code that asked may belong to the object, or walk over it: it goes once that
        // code has returned. Until then it is as good as gone (no more notifications).
        object->_destroyPending = true;
        _deferredDestroys.emplace_back(object);
        return;
    }
    DestroyTree(object);
}

World::CallbackScope::~CallbackScope() {
    // While an error unwinds, the deferred destruction waits for the next scope or frame end.
    if (--_world._callbackDepth == 0 && std::uncaught_exceptions() == 0) {
        _world.RunDeferredDestroys();
    }
}

void World::RunDeferredDestroys() {
    if (_runningDeferred) return;  // the outer drain takes up what its destruction defers
    _runningDeferred = true;
    while (!_deferredDestroys.empty()) {
        _deferredBatch.swap(_deferredDestroys);
        for (const auto& ref : _deferredBatch) {
            if (GameObject* o = ref.Get()) DestroyTree(o);
        }
        _deferredBatch.clear();
    }
    _runningDeferred = false;
}

// Every callback below may create, destroy, enable and disable objects and components and
// start routines. None of that can free an object here: immediate destruction waits for the
// scope, and the walks re-read their lists by index.
void World::DestroyTree(GameObject* object) {
    CallbackScope scope(*this);
    object->_destroyPending = true;
    // Children first, so a parent's OnDestroy still finds itself whole but its children gone.
    DestroyChildren(object);
    for (std::size_t i = 0; i < object->_components.size(); ++i) {
        BeginComponentDestroy(object->_components[i].get());
    }
    for (std::size_t i = 0; i < object->_components.size(); ++i) {
        EndComponentDestroy(object->_components[i].get());
    }
    DestroyChildren(object);  // any its callbacks created or moved under it
    object->Retire();
    Unlink(object);
}

void World::DestroyChildren(GameObject* object) {
    auto& children = object->_transform._children;
    while (!children.empty()) DestroyTree(&children.back()->Owner());
}

void World::DestroyComponentNow(Component* c) {
    CallbackScope scope(*this);
    const Ref<GameObject> owner(c->_gameObject);
    BeginComponentDestroy(c);
    EndComponentDestroy(c);
    // The owner outlives the callbacks (its immediate destruction waits for this scope); the
    // check costs nothing and keeps the rule local.
    if (GameObject* o = owner.Get()) {
        auto& list = o->_components;
        list.erase(
            std::remove_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }),
            list.end());
    }
}

void World::BeginComponentDestroy(Component* c) {
    if (c->_destroying || c->_destroyed) return;
    c->_destroying = true;
    _routines.StopAllOf(c);
    // Whoever had OnEnable gets OnDisable, also when its object was deactivated after its
    // destroy was asked for (that deactivation skipped it).
    if (c->_enabledCalled) c->NotifyDisable();
}

void World::EndComponentDestroy(Component* c) {
    if (c->_destroyed) return;
    c->_destroying = true;  // added during the OnDisable pass: it never woke
    _routines.StopAllOf(c);
    if (c->_awoken) c->OnDestroy();
    c->_destroyed = true;
    if (c->_awoken && c->_behaviourIndex < _behaviours.size() &&
        _behaviours[c->_behaviourIndex] == c) {
        _behaviours[c->_behaviourIndex] = nullptr;
        _behavioursHaveHoles = true;
    }
    for (int phase = 0; phase < 3; ++phase) {
        auto& list = _updaters[phase];
        const std::size_t at = c->_updaterIndex[phase];
        if (c->_awoken && at < list.size() && list[at] == c) list[at] = nullptr;
    }
    c->Retire();
}

void World::Unlink(GameObject* object) {
    if (object->_transform._parent) {
        object->_transform.DetachFromParent();
    } else {
        RemoveRoot(object);
    }
    // Swap-remove from the owning list.
    const std::size_t index = object->_worldIndex;
    std::unique_ptr<GameObject> owned = std::move(_objects[index]);
    if (index + 1 != _objects.size()) {
        _objects[index] = std::move(_objects.back());
        _objects[index]->_worldIndex = index;
    }
    _objects.pop_back();
    owned.reset();
}

void World::AddRoot(GameObject* object) {
    _roots.push_back(object);
}

void World::RemoveRoot(GameObject* object) {
    auto it = std::find(_roots.begin(), _roots.end(), object);
    if (it != _roots.end()) _roots.erase(it);
}

GameObject* World::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (GameObject* root : _roots) {
        if (root->name() != rootName) continue;
        if (slash == std::string_view::npos) return root;
        if (GameObject* found = root->FindChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    std::vector<GameObject*> stack(_roots.rbegin(), _roots.rend());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (o->CompareTag(tag) && o->ActiveInHierarchy()) return o;
        const auto& children = o->transform().Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back(&(*it)->Owner());
    }
    return nullptr;
}

// --- scene changes -------------------------------------------------------------------------

void World::DestroyNonPersistent() {
    ForEachSystem([this](FrameSystem& s) { s.SceneUnloading(*this); });
    // Refs: one root's OnDestroy may destroy another, at once or at the end of the frame.
    std::vector<Ref<GameObject>> doomed;
    for (GameObject* root : _roots) {
        if (!root->_persistent) doomed.emplace_back(root);
    }
    for (const auto& ref : doomed) {
        if (GameObject* root = ref.Get()) DestroyTree(root);
    }
}

void World::NotifySceneLoaded(const std::string& sceneName) {
    CallbackScope scope(*this);
    const std::size_t n = _behaviours.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = _behaviours[i];
        if (c && !c->_destroyed) c->OnSceneLoaded(sceneName);
    }
}

// --- the frame -------------------------------------------------------------------------------

void World::RunFrame(float unscaledDeltaTime) {
    // Order of a frame, exactly:
    //  1. pending scene activation
    //  2. Start of components enabled since the last frame
    //  3. fixed steps while the accumulator holds a whole step; each runs FixedUpdate, the
    //     physics simulation with its trigger and collision notifications, then the routines
    //     waiting for a physics step
    //  4. input
    //  5. Update
    //  6. completions posted by worker threads (loads, web requests), then the routines waiting
    //     for a frame, for scaled or real seconds, or for an async completion
    //  7. LateUpdate
    //  8. render
    //  9. end-of-frame destruction
    //
    // The lifecycle rule: every callback (Awake, OnEnable, Start, the updates, OnDisable,
    // OnDestroy, scene loaded, routine steps, event listeners, button presses, physics
    // notifications) may create, destroy, enable and disable objects and components, start and
    // stop routines, raise events and ask for a scene change, and nothing it does can reach
    // freed memory or skip another object's callbacks. What makes it hold:
    //  - the frame is one CallbackScope: DestroyImmediate asked for from inside it is carried
    //    out at 9 (Destroy always is), and LoadSceneNow activates at 1 of the next frame;
    //  - walks over objects and components hold Refs or re-read their lists by index;
    //  - one destroy path: OnDisable then OnDestroy per component, children before parents;
    //  - a component whose destruction began starts no routine, and no routine is resumed
    //    once its owner is gone.
    CallbackScope scope(*this);
    AdvanceTime(unscaledDeltaTime);
    ForEachSystem([this](FrameSystem& s) { s.BeginFrame(*this); });
    RunPendingStarts();
    RunFixedSteps();
    ForEachSystem([this](FrameSystem& s) { s.Input(*this); });

    RunUpdates(1);
    _mainThread.RunDue(_time.frameCount);
    _routines.ResumeFrameWaiters();
    RunUpdates(2);

    ForEachSystem([this](FrameSystem& s) { s.Render(*this); });
    DestroyPendingObjects();
    ForEachSystem([this](FrameSystem& s) { s.EndFrame(*this); });
}

void World::RunFrames(int count, float unscaledDeltaTime) {
    for (int i = 0; i < count; ++i) RunFrame(unscaledDeltaTime);
}

void World::AdvanceTime(float unscaledDeltaTime) {
    ++_time.frameCount;
    const float dt = std::max(0.0f, unscaledDeltaTime);
    _time.unscaledDeltaTime = dt;
    _time.unscaledTime += dt;
    _time.deltaTime = std::min(dt, _time.maximumDeltaTime) * std::max(0.0f, _time.timeScale);
    _time.time += _time.deltaTime;
    _fixedAccumulator += _time.deltaTime;
}

void World::RunPendingStarts() {
    // Starts may enable more components; those start in this same pass.
    while (!_pendingStarts.empty()) {
        std::vector<Ref<Component>> batch;
        batch.swap(_pendingStarts);
        for (const auto& ref : batch) {
            Component* c = ref.Get();
            if (!c || c->_started || !c->IsActiveAndEnabled()) continue;
            c->_started = true;
            c->Start();
        }
    }
}

void World::RunFixedSteps() {
    const float frameDelta = _time.deltaTime;
    const double step = _time.fixedDeltaTime;
    int steps = 0;
    while (_fixedAccumulator + kStepEpsilon >= step) {
        if (++steps > kMaxFixedStepsPerFrame) {
            _fixedAccumulator = 0.0;  // too far behind: drop the backlog rather than spiral
            break;
        }
        _fixedAccumulator -= step;
        _time.inFixedStep = true;
        _time.deltaTime = _time.fixedDeltaTime;
        RunUpdates(0);
        ForEachSystem([this](FrameSystem& s) { s.FixedStep(*this, _time.fixedDeltaTime); });
        _routines.ResumeAfterFixedStep();
        _time.fixedTime += step;
        _time.inFixedStep = false;
        _time.deltaTime = frameDelta;
    }
    if (_fixedAccumulator < 0.0) _fixedAccumulator = 0.0;
    _time.fixedStepBlend = static_cast<float>(std::clamp(_fixedAccumulator / step, 0.0, 1.0));
}

void World::DestroyPendingObjects() {
    // Destroying may queue more destruction (OnDestroy destroying others): drain until empty.
    while (!_pendingComponentDestroys.empty() || !_pendingObjectDestroys.empty() ||
           !_deferredDestroys.empty()) {
        std::vector<Ref<Component>> components;
        components.swap(_pendingComponentDestroys);
        for (const auto& ref : components) {
            if (Component* c = ref.Get()) DestroyComponentNow(c);
        }
        std::vector<Ref<GameObject>> objects;
        objects.swap(_pendingObjectDestroys);
        for (const auto& ref : objects) {
            if (GameObject* o = ref.Get()) DestroyTree(o);
        }
        RunDeferredDestroys();
    }
    if (_behavioursHaveHoles) {
        _behavioursHaveHoles = false;
        std::size_t out = 0;
        for (std::size_t i = 0; i < _behaviours.size(); ++i) {
            if (Component* c = _behaviours[i]) {
                c->_behaviourIndex = out;
                _behaviours[out++] = c;
            }
        }
        _behaviours.resize(out);
        for (int phase = 0; phase < 3; ++phase) {
            auto& list = _updaters[phase];
            out = 0;
            for (std::size_t i = 0; i < list.size(); ++i) {
                if (Component* c = list[i]) {
                    c->_updaterIndex[phase] = out;
                    list[out++] = c;
                }
            }
            list.resize(out);
        }
    }
}

namespace {
int Depth(const GameObject& o) {
    int depth = 0;
    for (const Transform* t = o.transform().Parent(); t; t = t->Parent()) ++depth;
    return depth;
}
const GameObject* ParentOf(const GameObject& o) {
    const Transform* p = o.transform().Parent();
    return p ? &p->Owner() : nullptr;
}
}  // namespace

bool ComesBefore(const GameObject& a, const GameObject& b) {
    if (&a == &b) return false;
    const GameObject* x = &a;
    const GameObject* y = &b;
    int dx = Depth(a), dy = Depth(b);
    for (; dx > dy; --dx) {
        x = ParentOf(*x);
        if (x == &b) return false;  // b holds a: a parent comes before its children
    }
    for (; dy > dx; --dy) {
        y = ParentOf(*y);
        if (y == &a) return true;
    }
    while (ParentOf(*x) != ParentOf(*y)) {
        x = ParentOf(*x);
        y = ParentOf(*y);
    }
    // Siblings (or roots): in the order they joined their list.
    return x->_siblingStamp < y->_siblingStamp;
}

bool ComesBefore(const Component& a, const Component& b) {
    const GameObject& oa = a.gameObject();
    const GameObject& ob = b.gameObject();
    if (&oa != &ob) return ComesBefore(oa, ob);
    for (const auto& c : oa.Components()) {
        if (c.get() == &a) return &a != &b;
        if (c.get() == &b) return false;
    }
    return false;
}

FrameSystem* World::AddSystem(std::unique_ptr<FrameSystem> system) {
    _systems.push_back(std::move(system));
    _systemCache.clear();  // a type that had no system may have one now
    return _systems.back().get();
}

std::size_t detail::NextSystemSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

void* World::ResolveSystem(std::size_t slot, void* (*cast)(FrameSystem*)) const {
    void* found = nullptr;
    for (const auto& s : _systems) {
        if ((found = cast(s.get()))) break;
    }
    if (slot >= _systemCache.size()) _systemCache.resize(slot + 1);
    _systemCache[slot] = {found, true};
    return found;
}

void World::MissingSystem(std::string_view name) {
    const std::string message =
        std::string(name) +
        " is not part of this world: every engine system is added when the engine is composed "
        "(GameEngine), and a test that builds its own world adds the ones it uses";
    Log::Error(message);
    throw std::logic_error(message);
}

}  // namespace cardrive::platform
