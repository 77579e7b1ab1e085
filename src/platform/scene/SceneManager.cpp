/*
 * Loads scenes along two paths that meet in Activate. The asynchronous path posts preparation to a
 * worker and queues a Pending, which BeginFrame takes from the front once it is ready. The
 * immediate path prepares on the calling thread, then activates at once or parks the scene in
 * _deferredNow when a callback is running. The worker's job shares only the content library and a
 * mutex-guarded Result with the main thread; the world is changed in Activate alone. A scene that
 * fails to prepare leaves the running one in place.
 */
#include "platform/scene/SceneManager.h"

#include <mutex>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/ContentLibrary.h"
#include "platform/data/internal/Prototype.h"
#include "platform/data/internal/WorkerThread.h"

namespace cardrive::platform {

// A load in flight: the worker fills the result, the main thread reads it at BeginFrame.
struct SceneManager::Pending {
    // Held by both the queue entry and the worker's job, so it lives until the last of them lets
    // go. The scene and error mean something only once ready is true.
    struct Result {
        std::mutex mutex;
        bool ready = false;
        std::shared_ptr<const ObjectTemplate> scene;
        std::string error;
    };
    std::shared_ptr<SceneLoadOperation> operation;
    std::shared_ptr<Result> result = std::make_shared<Result>();
};

SceneManager::SceneManager(World& world, ContentLibrary& content)
    : _world(world), _content(content), _worker(std::make_unique<WorkerThread>()) {}

SceneManager::~SceneManager() {
    // The worker goes first, while everything its jobs refer to still exists.
    _worker.reset();
}

bool SceneManager::HasScene(std::string_view name) const {
    return _content.HasScene(name);
}

const std::vector<std::string>& SceneManager::SceneNames() const {
    return _content.SceneNames();
}

namespace {
std::string NotListed(std::string_view name, const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& n : names) list += (list.empty() ? "" : ", ") + n;
    return "scene '" + std::string(name) +
           "' is not in the scene list of assets/project.json (scenes: " + list + ")";
}
}  // namespace

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    auto operation = std::make_shared<SceneLoadOperation>();
    operation->_sceneName = std::string(name);
    if (!HasScene(name)) {
        operation->_error = NotListed(name, SceneNames());
        operation->_failed = true;
        // The caller still gets an operation, already done and failed, and nothing is queued.
        operation->_done = true;
        Log::Error(operation->_error);
        return operation;
    }
    auto pending = std::make_unique<Pending>();
    pending->operation = operation;
    // The name is copied because the view may not outlive this call, while the job runs later.
    _worker->Post([&content = _content, result = pending->result, sceneName = std::string(name)] {
        Prepared<ObjectTemplate> prepared = content.PrepareScene(sceneName);
        // The lock is taken only after the slow preparation, so BeginFrame never waits on a load,
        // just on these moves.
        std::lock_guard lock(result->mutex);
        result->scene = std::move(prepared.value);
        result->error = std::move(prepared.error);
        result->ready = true;
    });
    _pending.push_back(std::move(pending));
    return operation;
}

void SceneManager::FinishPreparing() {
    _worker->WaitIdle();
}

void SceneManager::BeginFrame(World&) {
    // A scene asked for "now" from inside component code goes first; it was prepared then.
    if (_deferredNow) {
        // Moved out first, so a callback during activation can park another scene without freeing
        // this one.
        std::unique_ptr<Pending> now = std::move(_deferredNow);
        Activate(*now);
    }
    // Loads activate in the order they were asked for; a held one holds those behind it.
    while (!_pending.empty()) {
        // Callbacks in Activate may queue more loads and make the vector grow. This reference
        // stays valid because the vector moves pointers, not the entries.
        Pending& front = *_pending.front();
        {
            // The scope frees the lock before the entry, and perhaps its mutex, is erased. The
            // worker writes nothing after setting ready, so the reads below need no lock.
            std::lock_guard lock(front.result->mutex);
            if (!front.result->ready) return;
        }
        SceneLoadOperation& op = *front.operation;
        if (!front.result->scene) {
            op._error = "scene '" + op._sceneName + "' failed to load; the running scene stays:\n" +
                        front.result->error;
            op._failed = true;
            op._done = true;
            Log::Error(op._error);
        } else if (!op.allowSceneActivation) {
            // If A is held and B behind it is ready, both wait until A is allowed.
            return;
        } else {
            Activate(front);
        }
        // The loop goes on, so two ready and allowed loads both activate in this frame, the second
        // replacing the first.
        _pending.erase(_pending.begin());
    }
}

bool SceneManager::Activate(Pending& pending) {
    SceneLoadOperation& op = *pending.operation;
    // Checked before anything is destroyed, so a failure here keeps the running scene. A null
    // scene also ends up here.
    const auto* compiled = dynamic_cast<const CompiledTemplate*>(pending.result->scene.get());
    if (!compiled) {
        op._error = "scene '" + op._sceneName + "' is not a prepared scene";
        op._failed = true;
        op._done = true;
        Log::Error(op._error);
        return false;
    }
    _world.DestroyNonPersistent();
    // Set between teardown and build, so the new scene's Awake already sees its own name as
    // active.
    _activeScene = op._sceneName;
    BuildPrototype(_world, compiled->proto, nullptr);
    // After the new scene's Awake/OnEnable and before its first Start.
    _world.NotifySceneLoaded(_activeScene);
    op._done = true;
    return true;
}

bool SceneManager::LoadSceneNow(std::string_view name) {
    auto operation = std::make_shared<SceneLoadOperation>();
    operation->_sceneName = std::string(name);
    if (!HasScene(name)) {
        Log::Error(NotListed(name, SceneNames()));
        return false;
    }
    // Prepared at once even if activation must wait, so the caller learns of a load failure from
    // the return value.
    Prepared<ObjectTemplate> prepared = _content.PrepareScene(name);
    if (!prepared) {
        Log::Error("scene '" + std::string(name) + "' failed to load:\n" + prepared.error);
        return false;
    }
    auto pending = std::make_unique<Pending>();
    pending->operation = operation;
    pending->result->scene = std::move(prepared.value);
    // No lock is needed, as no worker job has this result.
    pending->result->ready = true;
    if (_world.InCallback()) {
        // Component code is on the stack, and the teardown would free it under its feet (the
        // caller itself, often): the switch happens at the start of the next frame.
        if (_deferredNow) {
            Log::Warning("scene '" + _deferredNow->operation->_sceneName +
                         "' was asked for now but is replaced by '" + std::string(name) +
                         "' before it could activate");
        }
        _deferredNow = std::move(pending);
        // True here means prepared and parked, not yet active.
        return true;
    }
    return Activate(*pending);
}

}  // namespace cardrive::platform
