#pragma once
// For tests that build a world of their own, without the game's content: the engine systems
// that widgets, renderers and sound sources look up. The game composes these (and the rest) in
// GameEngine.
#include <memory>

#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/UiSystem.h"

namespace cardrive::testing {

inline void AddViewSystems(platform::World& world) {
    world.AddSystem(std::make_unique<platform::UiSystem>());
    world.AddSystem(std::make_unique<platform::RenderSystem>());
    world.AddSystem(std::make_unique<platform::AudioSystem>());
}

// A world with those systems from its first frame.
struct ViewWorld : platform::World {
    ViewWorld() { AddViewSystems(*this); }
};

}  // namespace cardrive::testing
