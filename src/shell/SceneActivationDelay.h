#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/FrameSystem.h"

namespace cardrive::platform {
class World;
class SceneLoadOperation;
}  // namespace cardrive::platform

namespace cardrive {

// Holds a scene load's activation back for a span of unscaled time. It lives with the world
// rather than with the component that asked, so the wait survives the asking scene and needs no
// instance (a class-level restart has none), and the time scale never stops it.
class SceneActivationDelay : public platform::FrameSystem {
  public:
    // The world's delay (the engine composes it); a missing one is reported by name.
    static SceneActivationDelay& Of(platform::World& world);

    // Starts the load with activation held back and allows it `seconds` of unscaled time later.
    // False when the scene manager refused the name (it logs why).
    static bool LoadHeldBack(platform::World& world, std::string_view sceneName, double seconds);

    void Hold(std::shared_ptr<platform::SceneLoadOperation> load, double releaseAtUnscaledTime);
    std::size_t HeldCount() const { return _held.size(); }

    void EndFrame(platform::World& world) override;

  private:
    struct Held {
        std::shared_ptr<platform::SceneLoadOperation> load;
        double releaseAt;
    };
    std::vector<Held> _held;
};

}  // namespace cardrive
