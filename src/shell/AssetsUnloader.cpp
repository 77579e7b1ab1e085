#include "shell/AssetsUnloader.h"

#include "platform/core/World.h"

namespace cardrive {

using namespace platform;

std::vector<AssetHandle> AssetsUnloader::_loadedAssets;

void AssetsUnloader::RegisterAsset(AssetHandle _asset) {
    if (_asset) _loadedAssets.push_back(std::move(_asset));
}

void AssetsUnloader::UnloadAsset() {
    // Taken out first: a release that registers again must not touch the list being walked.
    std::vector<AssetHandle> handles;
    handles.swap(_loadedAssets);
    for (AssetHandle& h : handles) h.Reset();
}

void AssetsUnloader::Awake() {
    world().MarkPersistent(&gameObject());
}

void AssetsUnloader::OnSceneLoaded(const std::string&) {
    UnloadAsset();
}

}  // namespace cardrive
