#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/assets/AssetSystem.h"
#include "platform/core/Component.h"

namespace cardrive {

// Releases the load handles of car templates after each scene load, once the cars made from
// them have gone with the scene that was left. The list is class-level: registration works in
// any scene, and a second registry finds the list already emptied.
class AssetsUnloader : public platform::Component {
  public:
    using Releaser = std::function<void(const platform::AssetHandle&)>;

    static void RegisterAsset(platform::AssetHandle _asset);
    // Releases every registered handle in registration order, then empties the list.
    static void UnloadAsset(const Releaser& release);
    static std::size_t RegisteredCount() { return _loadedAssets.size(); }

    void Awake() override;
    void OnSceneLoaded(const std::string& sceneName) override;

  private:
    static std::vector<platform::AssetHandle> _loadedAssets;
};

}  // namespace cardrive
