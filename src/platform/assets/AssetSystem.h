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
namespace detail {
struct AssetStore;  // what is loaded, and by whom; shared with the handles that may outlive it
}

// One asynchronous load: one template or record by key, or every record under a label.
// Completion comes on the main thread, never in the frame of the request.
class AssetLoad : public AsyncOperation {
  public:
    bool IsDone() const override { return _done; }
    bool Succeeded() const { return _succeeded; }
    const std::string& Key() const { return _key; }
    const std::string& Error() const { return _error; }

    std::shared_ptr<const ObjectTemplate> Template() const { return _template; }
    std::shared_ptr<const DataRecord> Record() const { return _record; }
    const std::vector<std::shared_ptr<const DataRecord>>& Records() const { return _records; }

    // Runs once, on completion; a listener that joins later hears nothing (check IsDone).
    Event<AssetLoad&> completed;

  private:
    friend struct detail::AssetStore;
    friend class AssetHandle;
    std::string _key;
    bool _done = false;
    bool _succeeded = false;
    bool _released = false;  // its last handle went before it completed
    std::string _error;
    std::shared_ptr<const ObjectTemplate> _template;
    std::shared_ptr<const DataRecord> _record;
    std::vector<std::shared_ptr<const DataRecord>> _records;
    std::vector<std::string> _heldKeys;  // the loaded assets it holds, once it succeeded
};

// What a caller keeps of a load: a value that counts its holders. Copies hold the same load;
// when the last copy goes (reset, destroyed with the component, routine or list that held it)
// the load is given back, and an asset no load holds is unloaded. So a routine destroyed at its
// wait, a spawner replaced mid-load or an early return gives its load back by itself.
class AssetHandle {
    struct Hold {
        std::shared_ptr<AssetLoad> load;
        std::weak_ptr<detail::AssetStore> store;
        ~Hold();
    };

  public:
    AssetHandle() = default;

    AssetLoad* operator->() const { return _hold ? _hold->load.get() : nullptr; }
    AssetLoad& operator*() const { return *_hold->load; }
    explicit operator bool() const { return _hold != nullptr; }
    // Gives this holder's share back now.
    void Reset() { _hold.reset(); }
    // What a routine waits for: co_await WaitFor{handle}.
    std::shared_ptr<AssetLoad> Operation() const { return _hold ? _hold->load : nullptr; }

    friend bool operator==(const AssetHandle& a, const AssetHandle& b) {
        return a._hold == b._hold;
    }

  private:
    friend struct detail::AssetStore;
    explicit AssetHandle(std::shared_ptr<Hold> hold) : _hold(std::move(hold)) {}
    std::shared_ptr<Hold> _hold;
};

// Loads assets named in assets/catalog.json off the main thread and keeps each loaded asset
// while a handle to a load of it is held. A missing key or unreadable file completes as failed
// with a log line naming the key and the file. Handles may outlive the system; they then hold
// nothing.
class AssetSystem {
  public:
    AssetSystem(World& world, ContentLibrary& content);
    ~AssetSystem();

    AssetHandle LoadAsync(std::string_view key);
    // Every record under a label of the catalog, in the label's order.
    AssetHandle LoadAllAsync(std::string_view label);

    // Called on the loader's worker with each model file (".glb", relative to the assets
    // folder) that an asset names, itself or through the templates it refers to, before the
    // load completes: the models are then ready when the copy is made on the main thread.
    using ModelPreloader = std::function<void(const std::string& modelFile)>;
    void SetModelPreloader(ModelPreloader preload);

    // Blocks on the wall clock until every load asked for so far is prepared on the worker;
    // each still completes in a later frame, never in the frame of its request, so the frame a
    // load completes in follows from when it was asked for alone. Only for runs that must not
    // depend on the machine's speed (the soak); the game never calls it, so loads stay
    // asynchronous in play.
    void FinishPreparing();

    // Loads with a handle alive, and assets some load holds.
    std::size_t LiveHandleCount() const;
    std::size_t LoadedAssetCount() const;

  private:
    std::shared_ptr<detail::AssetStore> _store;
};

}  // namespace cardrive::platform
