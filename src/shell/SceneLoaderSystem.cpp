/*
 * Offers scene changes and platform requests as operations bound by name. The scene changes all
 * end in SceneActivationDelay::LoadHeldBack with the same delay, and LoadMenu and LoadCity show
 * the overlay first. The address and quit requests go to AppPlatform and come down to a warning
 * when there is none. InitialRootStart takes the same road from the start scene to the menu.
 */
#include "shell/SceneLoaderSystem.h"

#include "platform/app/AppPlatform.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"
#include "shell/GameBehavior.h"
#include "shell/SceneActivationDelay.h"
#include "shell/StringConstants.h"

namespace cardrive {

using namespace platform;

void SceneLoaderSystem::Reflect(TypeBuilder<SceneLoaderSystem>& type) {
    // RestartScene is bound through the private wrapper because the public function is static and
    // needs the world passed in.
    type.Field("_sceneLoader", &SceneLoaderSystem::_sceneLoader)
        .Operation("LoadLevel", &SceneLoaderSystem::LoadLevel)
        .Operation("RestartScene", &SceneLoaderSystem::RestartSceneFromBinding)
        .Operation("LoadMenu", &SceneLoaderSystem::LoadMenu)
        .Operation("LoadCity", &SceneLoaderSystem::LoadCity)
        .Operation("OpenURL", &SceneLoaderSystem::OpenURL)
        .Operation("OpenRateUs", &SceneLoaderSystem::OpenRateUs)
        .Operation("QuitGame", &SceneLoaderSystem::QuitGame);
}

// A missing overlay costs only a warning; the load that follows in the caller still goes ahead.
void SceneLoaderSystem::ShowOverlay() {
    if (Loader* overlay = _sceneLoader.Get()) {
        overlay->StartLoading();
    } else {
        Log::Warning("SceneLoaderSystem on '" + gameObject().name() +
                     "' has no overlay in _sceneLoader");
    }
}

// Shows no overlay and leaves the in-mission flag as it is, so a caller that wants either changed
// does it itself. The result of LoadHeldBack is dropped: a refused name leaves the player in the
// current scene.
void SceneLoaderSystem::LoadLevel(std::string SceneName) {
    SceneActivationDelay::LoadHeldBack(world(), SceneName, ActivationDelaySeconds);
}

void SceneLoaderSystem::RestartScene(World& world) {
    SceneManager* scenes = world.services().scenes;
    if (!scenes) {
        Log::Error("cannot restart the scene: no scene manager is running");
        return;
    }
    // Copied: the active name changes when the load activates.
    const std::string active = scenes->ActiveSceneName();
    SceneActivationDelay::LoadHeldBack(world, active, ActivationDelaySeconds);
}

void SceneLoaderSystem::LoadMenu() {
    // Cleared at once and not when the menu activates, so code that runs during the 0.2 s hold
    // already reads false.
    GameBehavior::IsInMission = false;
    ShowOverlay();
    SceneActivationDelay::LoadHeldBack(world(), StringConstants::MenuSceneName,
                                       ActivationDelaySeconds);
}

// Unlike LoadMenu this does not touch IsInMission, so the value set before the call is still there
// when the city activates.
void SceneLoaderSystem::LoadCity() {
    ShowOverlay();
    SceneActivationDelay::LoadHeldBack(world(), StringConstants::CitySceneName,
                                       ActivationDelaySeconds);
}

void SceneLoaderSystem::OpenURL(std::string URL) {
    AppPlatform* app = AppPlatform::Of(world());
    if (!app) {
        Log::Warning("cannot open '" + URL + "': the platform offers no address handler");
        return;
    }
    app->OpenURL(URL);
}

void SceneLoaderSystem::OpenRateUs() {
    AppPlatform* app = AppPlatform::Of(world());
    if (!app) {
        Log::Warning("cannot open the store page: the platform offers no address handler");
        return;
    }
    // A desktop has no application store to hand a store scheme to: the game's page is an
    // https address, set in the project.
    const std::string& page = app->StoreUrl();
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test. An empty address fails it too, and the message then tells the two cases apart.
    if (page.rfind("https://", 0) != 0) {
        Log::Warning(page.empty() ? std::string("assets/project.json has no \"storeUrl\": "
                                                "Rate us has no store page to open")
                                  : "assets/project.json: \"storeUrl\" '" + page +
                                        "' is not an https address; Rate us opens nothing");
        return;
    }
    app->OpenURL(page);
}

void SceneLoaderSystem::QuitGame() {
    AppPlatform* app = AppPlatform::Of(world());
    if (!app) {
        Log::Warning("Quit: the platform offers no way out of the game; it keeps running");
        return;
    }
    // Only a request: the call returns and the current frame goes on.
    app->RequestQuit();
}

void InitialRootStart::Reflect(TypeBuilder<InitialRootStart>& type) {
    type.Field("_sceneLoader", &InitialRootStart::_sceneLoader);
}

void InitialRootStart::Start() {
    if (SceneLoaderSystem* flow = _sceneLoader.Get()) {
        // The switch comes at least 0.2 s later, so the start scene keeps running under the
        // overlay until then.
        flow->LoadMenu();
    } else {
        Log::Error("InitialRootStart on '" + gameObject().name() +
                   "' has no SceneLoaderSystem in _sceneLoader: the game stays in the start scene");
    }
}

}  // namespace cardrive
