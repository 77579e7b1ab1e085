#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/data/TypeRegistry.h"
#include "shell/Loader.h"

namespace cardrive {

// The only road from one scene to another. Every change starts an asynchronous load with
// activation held back and lets the switch happen 200 ms of real time later, so a caller may
// still write state that the new scene reads when it is created. Fire and forget: nothing is
// reported back.
class SceneLoaderSystem : public platform::Component {
  public:
    static constexpr double ActivationDelaySeconds = 0.2;

    static void Reflect(platform::TypeBuilder<SceneLoaderSystem>& type);

    void LoadLevel(std::string SceneName);
    // Reloads the scene that is active now; needs no instance.
    static void RestartScene(platform::World& world);
    // Shows the overlay and clears the in-mission flag.
    void LoadMenu();
    // Shows the overlay.
    void LoadCity();

    void OpenURL(std::string URL);
    // The game's page in the store: "market://details?id=" + the package identifier.
    void OpenRateUs();
    // Leaves the game from its pause panel: asks the platform to end the run after this frame,
    // which saves everything on the way out, as closing the window does.
    void QuitGame();

    platform::Ref<Loader> _sceneLoader;  // the overlay, despite the name

  private:
    void RestartSceneFromBinding() { RestartScene(world()); }
    void ShowOverlay();
};

// The start scene's entry: before its first frame it asks for the menu scene.
class InitialRootStart : public platform::Component {
  public:
    static void Reflect(platform::TypeBuilder<InitialRootStart>& type);
    void Start() override;

    platform::Ref<SceneLoaderSystem> _sceneLoader;
};

}  // namespace cardrive
