#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Routine.h"
#include "platform/data/DataRecord.h"

namespace cardrive::platform {

class World;
class ObjectTemplate;
class ContentLibrary;

// The handle of one asynchronous load: one template or record by key, or every record under a
// label. Completion comes on the main thread, never in the frame of the request.
class AssetLoad : public AsyncOperation {
  public:
    bool IsDone() const override { return _done; }
    bool Succeeded() const { return _succeeded; }
    const std::string& Key() const { return _key; }
    const std::string& Error() const { return _error; }

    std::shared_ptr<const ObjectTemplate> Template() const { return _template; }
    std::shared_ptr<const DataRecord> Record() const { return _record; }
    const std::vector<std::shared_ptr<const DataRecord>>& Records() const { return _records; }

    // Runs once, on completion (at once when subscribed after completion... no: only on
    // completion; check IsDone first).
    Event<AssetLoad&> completed;

  private:
    friend class AssetSystem;
    std::string _key;
    bool _done = false;
    bool _succeeded = false;
    bool _released = false;
    std::string _error;
    std::shared_ptr<const ObjectTemplate> _template;
    std::shared_ptr<const DataRecord> _record;
    std::vector<std::shared_ptr<const DataRecord>> _records;
};

using AssetHandle = std::shared_ptr<AssetLoad>;

// Loads assets named in assets/catalog.json off the main thread and keeps each loaded asset
// while a handle to it is held. A missing key or unreadable file completes as failed with a log
// line naming the key and the file.
class AssetSystem {
  public:
    AssetSystem(World& world, ContentLibrary& content);
    ~AssetSystem();

    AssetHandle LoadAsync(std::string_view key);
    // Every record under a label of the catalog, in the label's order.
    AssetHandle LoadAllAsync(std::string_view label);
    // Gives the handle back; the asset is unloaded when no handle holds it. Releasing twice
    // is harmless.
    void Release(const AssetHandle& handle);

    // Called on the loader's worker with each model file (".glb", relative to the assets
    // folder) that an asset names, itself or through the templates it refers to, before the
    // load completes: the models are then ready when the copy is made on the main thread.
    using ModelPreloader = std::function<void(const std::string& modelFile)>;
    void SetModelPreloader(ModelPreloader preload);

    std::size_t LiveHandleCount() const;
    std::size_t LoadedAssetCount() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

// Gives a load back when it goes out of scope unless it was kept: a routine destroyed at its
// wait (its scene went away mid-load) then releases what it was waiting for.
struct ReleaseUnlessKept {
    AssetSystem& assets;
    AssetHandle handle;
    bool kept = false;
    ~ReleaseUnlessKept() {
        if (!kept) assets.Release(handle);
    }
};

}  // namespace cardrive::platform
