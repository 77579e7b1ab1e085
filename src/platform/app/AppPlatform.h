#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/FrameSystem.h"

namespace cardrive::platform {

class World;

// What the game asks of the platform around it: its package identifier, a few settings of
// assets/project.json, opening an address with the desktop's handler, and leaving the game.
struct AppConfig {
    std::string packageId;  // "packageId"
    std::string probeUrl;   // "probeUrl", or CARDRIVE_PROBE_URL; empty turns the probe off
    std::string adsKey;     // "adsKey", or CARDRIVE_ADS_KEY; never logged
    std::string storeUrl;   // "storeUrl": the game's page in the store, an https address
};

// Reads a project setting: (key, fallback) -> value.
using SettingLookup = std::function<std::string(std::string_view key, std::string_view fallback)>;

// The project's settings with the environment's overrides applied. A variable that is set, even
// to an empty text, wins over the project file.
AppConfig ResolveAppConfig(const SettingLookup& projectSetting);

class AppPlatform : public FrameSystem {
  public:
    using Opener = std::function<bool(const std::string& address)>;

    explicit AppPlatform(AppConfig config);

    // The world's platform, or null when the application installed none.
    static AppPlatform* Of(World& world);

    const std::string& PackageId() const { return _config.packageId; }
    const std::string& ProbeUrl() const { return _config.probeUrl; }
    const std::string& AdsKey() const { return _config.adsKey; }
    const std::string& StoreUrl() const { return _config.storeUrl; }
    void SetProbeUrl(std::string url) { _config.probeUrl = std::move(url); }

    // Checks the address and hands it to the opener (the desktop's handler unless replaced).
    bool OpenURL(std::string_view address);
    // Headless runs and tests replace the desktop with a recorder.
    void SetOpener(Opener opener) { _opener = std::move(opener); }
    const std::vector<std::string>& OpenedAddresses() const { return _opened; }

    // The player asked to leave the game (its Quit button). Only a request: the loop that runs
    // the frames ends after the frame that asked, so no object goes while a callback of its
    // own is still running, and the game saves on its way out as when the window closes.
    void RequestQuit();
    bool QuitRequested() const { return _quitRequested; }

    // Raised once as the game closes, before its final save (the window closed, Quit, the end
    // of a scripted run): what the player has won but not yet taken is taken there, so closing
    // the game loses nothing earned.
    Event<> closing;

  private:
    AppConfig _config;
    Opener _opener;
    std::vector<std::string> _opened;
    bool _quitRequested = false;
};

}  // namespace cardrive::platform
