#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/data/TypeRegistry.h"

namespace cardrive {

// The loading overlay: a panel that covers the screen while a scene or a car loads.
class Loader : public platform::Component {
  public:
    static void Reflect(platform::TypeBuilder<Loader>& type);

    void StartLoading();
    void DisableLoading();

    platform::Ref<platform::GameObject> _loadPanel;
};

// Turns its object about its local z axis while enabled, at -50 degrees per scaled second, so
// it stands still while the game is paused.
class LoaderAnimation : public platform::Component {
  public:
    static constexpr float DegreesPerSecond = -50.0f;

    void OnEnable() override;
    void OnDisable() override;

  private:
    platform::Routine Spin();
    platform::RoutineHandle _spin;
};

}  // namespace cardrive
