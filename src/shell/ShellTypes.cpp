/*
 * Ties each of the shell's component classes to the text name it is registered under, in one flat
 * run of calls that keeps no state beyond the registry passed in.
 */
#include "shell/ShellTypes.h"

#include "platform/data/TypeRegistry.h"
#include "shell/AdManager.h"
#include "shell/AssetsUnloader.h"
#include "shell/ButtonClickSound.h"
#include "shell/GameBehavior.h"
#include "shell/InternetConnectionCheck.h"
#include "shell/Loader.h"
#include "shell/MoneyService.h"
#include "shell/PopUpController.h"
#include "shell/PopUpDialogs.h"
#include "shell/SceneLoaderSystem.h"

namespace cardrive {

void RegisterShellTypes(platform::TypeRegistry& registry) {
    // The name is a separate string that the compiler does not compare with the template argument.
    // Renaming a class therefore leaves its registered name as it was, and a misspelt string still
    // builds, so a change here needs both sides of the pair read together.
    registry.RegisterComponent<InitialRootStart>("InitialRootStart");
    registry.RegisterComponent<SceneLoaderSystem>("SceneLoaderSystem");
    registry.RegisterComponent<Loader>("Loader");
    registry.RegisterComponent<LoaderAnimation>("LoaderAnimation");
    registry.RegisterComponent<MoneyService>("MoneyService");
    registry.RegisterComponent<MoneyUISystem>("MoneyUISystem");
    registry.RegisterComponent<PopUpController>("PopUpController");
    registry.RegisterComponent<AdsPopUp>("AdsPopUp");
    registry.RegisterComponent<UnlockPopUP>("UnlockPopUP");
    registry.RegisterComponent<InternetPopUp>("InternetPopUp");
    registry.RegisterComponent<InternetConnectionCheck>("InternetConnectionCheck");
    registry.RegisterComponent<AssetsUnloader>("AssetsUnloader");
    registry.RegisterComponent<AbstractAdManager>("AbstractAdManager");
    registry.RegisterComponent<AdManager>("AdManager");
    registry.RegisterComponent<GameBehavior>("GameBehavior");
    registry.RegisterComponent<ButtonClickSound>("ButtonClickSound");
}

}  // namespace cardrive
