#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/FrameSystem.h"
#include "platform/core/Routine.h"

namespace cardrive::platform {

class World;
class ContentLibrary;
class WorkerThread;

// An asynchronous single-mode scene load. The scene's data is read and prepared off the main
// thread; the switch waits until activation is allowed and then happens at the start of a frame.
class SceneLoadOperation : public AsyncOperation {
  public:
    bool IsDone() const override { return _done; }
    bool allowSceneActivation = true;
    const std::string& SceneName() const { return _sceneName; }
    bool Failed() const { return _failed; }
    const std::string& Error() const { return _error; }

  private:
    friend class SceneManager;
    std::string _sceneName;
    bool _done = false;
    bool _failed = false;
    std::string _error;
};

// Loads scenes by name from the project's scene list. On activation every non-persistent object
// is destroyed, the new scene is built (Awake and OnEnable in file order), and every component
// gets the scene-loaded notification before the new scene's first Start.
class SceneManager : public FrameSystem {
  public:
    SceneManager(World& world, ContentLibrary& content);
    ~SceneManager() override;

    // Starts loading; activation is allowed by default, set allowSceneActivation to false at once
    // to hold it back. A name outside the scene list fails with a clear log line and the
    // running scene stays.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name);
    // Loads and activates now (the first scene at start-up, tests). False when it failed.
    // Asked for from component code (inside a frame or any callback) the scene is prepared at
    // once but activates at the start of the next frame, ahead of asynchronous loads.
    bool LoadSceneNow(std::string_view name);
    // Blocks on the wall clock until every scene asked for so far is prepared; each still
    // activates at the start of a frame as it would. Only for runs that must follow their
    // inputs alone, whatever the machine's speed (the soak); the game never calls it, so
    // loads stay asynchronous in play.
    void FinishPreparing();

    const std::string& ActiveSceneName() const { return _activeScene; }
    bool HasScene(std::string_view name) const;
    const std::vector<std::string>& SceneNames() const;

    void BeginFrame(World& world) override;

  private:
    struct Pending;
    bool Activate(Pending& pending);

    World& _world;
    ContentLibrary& _content;
    std::string _activeScene;
    std::vector<std::unique_ptr<Pending>> _pending;
    std::unique_ptr<Pending> _deferredNow;  // LoadSceneNow from component code
    std::unique_ptr<WorkerThread> _worker;  // prepares scenes off the main thread
};

}  // namespace cardrive::platform
