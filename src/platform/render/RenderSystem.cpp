#include "platform/render/RenderSystem.h"

#include <memory>

#include "platform/core/World.h"

namespace cardrive::platform {

RenderSystem& RenderSystem::Of(World& world) {
    if (auto* system = world.GetSystem<RenderSystem>()) return *system;
    return *static_cast<RenderSystem*>(world.AddSystem(std::make_unique<RenderSystem>()));
}

}  // namespace cardrive::platform
