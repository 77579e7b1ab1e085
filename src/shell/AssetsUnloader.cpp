#include "shell/AssetsUnloader.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace cardrive {

using namespace platform;

std::vector<AssetHandle> AssetsUnloader::_loadedAssets;

void AssetsUnloader::RegisterAsset(AssetHandle _asset) {
    if (_asset) _loadedAssets.push_back(std::move(_asset));
}

void AssetsUnloader::UnloadAsset(const Releaser& release) {
    // Taken out first: a release that registers again must not touch the list being walked.
    std::vector<AssetHandle> handles;
    handles.swap(_loadedAssets);
    for (const AssetHandle& h : handles) release(h);
}

void AssetsUnloader::Awake() {
    world().MarkPersistent(&gameObject());
}

void AssetsUnloader::OnSceneLoaded(const std::string&) {
    AssetSystem* assets = world().services().assets;
    if (!assets) {
        if (!_loadedAssets.empty())
            Log::Error("AssetsUnloader: no asset system to release handles with");
        return;
    }
    UnloadAsset([assets](const AssetHandle& h) { assets->Release(h); });
}

}  // namespace cardrive
