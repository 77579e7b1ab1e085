#pragma once

#include <string>
#include <vector>

#include "platform/assets/AssetSystem.h"
#include "platform/core/Component.h"

namespace cardrive {

// Holds the load handles of car templates until the next scene load, once the cars made from
// them have gone with the scene that was left. The list is class-level: registration works in
// any scene, and a second registry finds the list already emptied.
class AssetsUnloader : public platform::Component {
  public:
    static void RegisterAsset(platform::AssetHandle _asset);
    // Drops every registered handle, in registration order (each gives its load back unless
    // someone else still holds it), and empties the list.
    static void UnloadAsset();
    static std::size_t RegisteredCount() { return _loadedAssets.size(); }

    void Awake() override;
    void OnSceneLoaded(const std::string& sceneName) override;

  private:
    static std::vector<platform::AssetHandle> _loadedAssets;
};

}  // namespace cardrive
