/*
 * Builds the game's settings from the project file and the environment, then carries requests
 * outward. An address is checked and recorded before it reaches the replaceable opener, while a
 * quit request just raises a flag that is read back through QuitRequested.
 */
#include "platform/app/AppPlatform.h"

#include <cstdlib>

#include "platform/app/UrlOpener.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace cardrive::platform {

namespace {
std::string FromEnvironmentOr(const char* variable, std::string value) {
    if (const char* overridden = std::getenv(variable)) return overridden;
    return value;
}
}  // namespace

AppConfig ResolveAppConfig(const SettingLookup& projectSetting) {
    AppConfig config;
    config.packageId = projectSetting("packageId", "");
    config.probeUrl = FromEnvironmentOr("CARDRIVE_PROBE_URL", projectSetting("probeUrl", ""));
    config.adsKey = FromEnvironmentOr("CARDRIVE_ADS_KEY", projectSetting("adsKey", ""));
    config.storeUrl = projectSetting("storeUrl", "");
    if (config.packageId.empty()) {
        Log::Warning(
            "assets/project.json has no \"packageId\": the store page address is incomplete");
    }
    return config;
}

AppPlatform::AppPlatform(AppConfig config)
    : _config(std::move(config)), _opener(OpenWithDesktopHandler) {}

AppPlatform* AppPlatform::Of(World& world) {
    return world.GetSystem<AppPlatform>();
}

bool AppPlatform::OpenURL(std::string_view address) {
    if (std::string problem = AddressProblem(address); !problem.empty()) {
        Log::Warning("not opening '" + std::string(address) + "': " + problem);
        return false;
    }
    // Recorded before the opener runs, so OpenedAddresses also lists addresses whose opener failed
    // or is empty; refused ones never get this far.
    _opened.emplace_back(address);
    return _opener ? _opener(_opened.back()) : false;
}

void AppPlatform::RequestQuit() {
    // Tested before the flag is set, so repeated requests log one line.
    if (!_quitRequested) Log::Info("the player quits the game");
    _quitRequested = true;
}

}  // namespace cardrive::platform
