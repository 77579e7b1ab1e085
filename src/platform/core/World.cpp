#include "platform/core/World.h"

#include <algorithm>
#include <atomic>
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
    for (GameObject* object : created) object->_building = false;
    // Awake and OnEnable in creation (file) order, for objects active in the hierarchy.
    for (GameObject* object : created) {
        if (!object->IsAlive() || object->_destroyPending || !object->ActiveInHierarchy()) continue;
        for (std::size_t i = 0; i < object->_components.size(); ++i) {
            Component* c = object->_components[i].get();
            if (!c->_destroyed) OnComponentActivated(c);
        }
    }
}

void World::OnComponentActivated(Component* c) {
    if (c->_destroyed) return;
    if (!c->_awoken) {
        c->_awoken = true;
        RegisterBehaviour(c);
        c->Awake();
        // Awake may have deactivated the object or disabled the component.
        if (c->_destroyed || !c->_gameObject->ActiveInHierarchy()) return;
    }
    if (c->_enabled && !c->_enabledCalled) {
        c->_enabledCalled = true;
        c->OnEnable();
        if (!c->_started) _pendingStarts.emplace_back(c);
    }
}

void World::RegisterBehaviour(Component* c) {
    c->_behaviourIndex = _behaviours.size();
    _behaviours.push_back(c);
}

void World::Destroy(GameObject* object) {
    if (!object || !object->IsAlive() || object->_destroyPending) return;
    object->_destroyPending = true;
    _pendingObjectDestroys.emplace_back(object);
}

void World::Destroy(Component* component) {
    if (!component || !component->IsAlive() || component->_destroyed) return;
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
    DestroyTree(object);
}

void World::DestroyTree(GameObject* object) {
    // Children first, so a parent's OnDestroy still finds itself whole but its children gone.
    while (!object->_transform._children.empty()) {
        DestroyTree(&object->_transform._children.back()->Owner());
    }
    // OnDisable for every component that had OnEnable: an object deactivated after its destroy
    // was asked for skipped it then.
    for (auto& c : object->_components) {
        if (c->_destroyed) continue;
        _routines.StopAllOf(c.get());
        if (c->_enabledCalled) {
            c->_enabledCalled = false;
            c->OnDisable();
        }
    }
    for (auto& c : object->_components) {
        if (c->_destroyed) continue;
        if (c->_awoken) c->OnDestroy();
        c->_destroyed = true;
        if (c->_awoken && c->_behaviourIndex < _behaviours.size() &&
            _behaviours[c->_behaviourIndex] == c.get()) {
            _behaviours[c->_behaviourIndex] = nullptr;
            _behavioursHaveHoles = true;
        }
        c->Retire();
    }
    object->Retire();
    Unlink(object);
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
    std::vector<GameObject*> doomed;
    for (GameObject* root : _roots) {
        if (!root->_persistent) doomed.push_back(root);
    }
    for (GameObject* root : doomed) DestroyImmediate(root);
}

void World::NotifySceneLoaded(const std::string& sceneName) {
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
    AdvanceTime(unscaledDeltaTime);
    ForEachSystem([this](FrameSystem& s) { s.BeginFrame(*this); });
    RunPendingStarts();
    RunFixedSteps();
    ForEachSystem([this](FrameSystem& s) { s.Input(*this); });

    const std::size_t count = _behaviours.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = _behaviours[i];
        if (c && c->_started && c->IsActiveAndEnabled()) c->Update();
    }

    _mainThread.RunDue(_time.frameCount);
    _routines.ResumeFrameWaiters();

    const std::size_t lateCount = _behaviours.size();
    for (std::size_t i = 0; i < lateCount; ++i) {
        Component* c = _behaviours[i];
        if (c && c->_started && c->IsActiveAndEnabled()) c->LateUpdate();
    }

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
        const std::size_t count = _behaviours.size();
        for (std::size_t i = 0; i < count; ++i) {
            Component* c = _behaviours[i];
            if (c && c->_started && c->IsActiveAndEnabled()) c->FixedUpdate();
        }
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
    while (!_pendingComponentDestroys.empty() || !_pendingObjectDestroys.empty()) {
        std::vector<Ref<Component>> components;
        components.swap(_pendingComponentDestroys);
        for (const auto& ref : components) {
            Component* c = ref.Get();
            if (!c) continue;
            GameObject& owner = c->gameObject();
            _routines.StopAllOf(c);
            if (c->_enabledCalled) {
                c->_enabledCalled = false;
                c->OnDisable();
            }
            if (c->_awoken) c->OnDestroy();
            c->_destroyed = true;
            if (c->_awoken && c->_behaviourIndex < _behaviours.size() &&
                _behaviours[c->_behaviourIndex] == c) {
                _behaviours[c->_behaviourIndex] = nullptr;
                _behavioursHaveHoles = true;
            }
            auto& list = owner._components;
            list.erase(std::remove_if(list.begin(), list.end(),
                                      [c](const auto& p) { return p.get() == c; }),
                       list.end());
        }
        std::vector<Ref<GameObject>> objects;
        objects.swap(_pendingObjectDestroys);
        for (const auto& ref : objects) {
            if (GameObject* o = ref.Get()) DestroyTree(o);
        }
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
    }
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
