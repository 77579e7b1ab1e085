#pragma once

namespace cardrive::platform {

class World;

// An engine service that takes part in the frame (scenes, physics, input, UI, render, audio).
// Each phase runs the systems in the order they were added.
class FrameSystem {
  public:
    virtual ~FrameSystem() = default;
    virtual void BeginFrame(World&) {}               // pending scene activation
    virtual void FixedStep(World&, float /*dt*/) {}  // physics and its notifications
    virtual void Input(World&) {}
    virtual void Render(World&) {}
    virtual void EndFrame(World&) {}
    // A scene is about to be torn down (objects still alive) or was built.
    virtual void SceneUnloading(World&) {}
};

}  // namespace cardrive::platform
