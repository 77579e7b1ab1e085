/*
 * Starts scene loads with activation switched off and lets them through once their release time is
 * reached. LoadHeldBack passes the load to the world's own instance through Hold, and EndFrame
 * compares the held loads with the unscaled clock.
 */
#include "shell/SceneActivationDelay.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"

namespace cardrive {

using platform::World;

SceneActivationDelay& SceneActivationDelay::Of(World& world) {
    return world.RequireSystem<SceneActivationDelay>("SceneActivationDelay");
}

bool SceneActivationDelay::LoadHeldBack(World& world, std::string_view sceneName, double seconds) {
    platform::SceneManager* scenes = world.services().scenes;
    if (!scenes) {
        platform::Log::Error("cannot load scene '" + std::string(sceneName) +
                             "': no scene manager is running");
        return false;
    }
    auto load = scenes->LoadSceneAsync(sceneName);
    if (!load || load->Failed()) return false;
    // Cleared before the caller gets control back, so the load waits for EndFrame to set it again.
    load->allowSceneActivation = false;
    Of(world).Hold(std::move(load), world.time().unscaledTime + seconds);
    return true;
}

void SceneActivationDelay::Hold(std::shared_ptr<platform::SceneLoadOperation> load,
                                double releaseAt) {
    _held.push_back(Held{std::move(load), releaseAt});
}

void SceneActivationDelay::EndFrame(World& world) {
    const double now = world.time().unscaledTime;
    for (Held& h : _held) {
        // The wait ends on a frame: a load asked for at 10.0 s with 0.2 s of delay is released by
        // the first EndFrame that reads 10.2 or more.
        if (now >= h.releaseAt) h.load->allowSceneActivation = true;
    }
    // Tests the flag and not the time, so a load that other code has let through is dropped as
    // well.
    std::erase_if(_held, [](const Held& h) { return h.load->allowSceneActivation; });
}

}  // namespace cardrive
