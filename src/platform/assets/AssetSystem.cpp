/*
 * Prepares assets on a worker and publishes them on the main thread, counting which loads hold
 * each key. A request posts work that fills a shared Job, while Start returns a handle and polls
 * that Job from the next frame on. Once the Job is ready, Complete copies the results into the
 * load, adds a holder to each key and notifies listeners. When the last copy of a handle goes,
 * Release takes those holders away and drops entries nobody holds. The Job's mutex guards the
 * hand-over between threads; the table and the counts have no lock and belong to the main thread.
 */
#include "platform/assets/AssetSystem.h"

#include <map>
#include <mutex>
#include <set>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/ContentLibrary.h"
#include "platform/data/internal/WorkerThread.h"

namespace cardrive::platform {

namespace {

// What the worker prepared for one request.
struct Job {
    std::mutex mutex;
    // Set last, under the mutex. The worker writes nothing after it, so Complete can read the
    // other fields without locking.
    bool ready = false;
    std::vector<std::string> keys;  // the assets this request holds once it succeeds
    std::shared_ptr<const ObjectTemplate> templ;
    std::shared_ptr<const DataRecord> record;
    std::vector<std::shared_ptr<const DataRecord>> records;
    std::string error;
};

std::string FileOf(const ContentLibrary& content, const std::string& key) {
    return content.HasAsset(key) ? content.AssetFile(key)
                                 : std::string("not in assets/catalog.json");
}

// Every quoted text of a data file that names a model file or another template.
void ScanReferences(const ContentLibrary& content, const std::string& file,
                    std::set<std::string>& visited, std::set<std::string>& models) {
    // The visited set ends cycles between templates and is shared by all keys of one request. The
    // size is tested after the insert, so the 257th distinct file is added but not read.
    if (!visited.insert(file).second || visited.size() > 256) return;
    std::string text;
    if (!content.ReadText(file, text)) return;
    for (std::size_t open = text.find('"'); open != std::string::npos;) {
        const std::size_t close = text.find('"', open + 1);
        if (close == std::string::npos) break;
        const std::string_view value(text.data() + open + 1, close - open - 1);
        if (const auto glb = value.find(".glb"); glb != std::string_view::npos) {
            // Cuts off whatever follows the extension: "car.glb#body" yields "car.glb". The set
            // keeps one copy of a model named several times.
            models.insert(std::string(value.substr(0, glb + 4)));
        } else if (value.starts_with("template:")) {
            const std::string key(value.substr(9));
            if (content.HasAsset(key))
                ScanReferences(content, content.AssetFile(key), visited, models);
        } else if (value.starts_with("asset:")) {
            const std::string key(value.substr(6));
            if (content.HasAsset(key))
                ScanReferences(content, content.AssetFile(key), visited, models);
        }
        // Continues past the closing quote, so quotes are taken in pairs and the text between two
        // strings is not mistaken for a value.
        open = text.find('"', close + 1);
    }
}

// Collects the models of all keys before preloading, so one shared by several records of a label
// is passed on once per request.
void PreloadModels(const ContentLibrary& content, const AssetSystem::ModelPreloader& preload,
                   const std::vector<std::string>& keys) {
    if (!preload) return;
    std::set<std::string> visited, models;
    for (const std::string& key : keys) {
        if (content.HasAsset(key)) ScanReferences(content, content.AssetFile(key), visited, models);
    }
    for (const std::string& model : models) preload(model);
}

}  // namespace

namespace detail {

struct AssetStore : std::enable_shared_from_this<AssetStore> {
    // Holders counts loads, not handle copies: two LoadAsync calls for one key give 2, while
    // copying a handle leaves the count as it was.
    struct Entry {
        int holders = 0;
        std::shared_ptr<const ObjectTemplate> templ;
        std::shared_ptr<const DataRecord> record;
    };

    AssetStore(World& w, ContentLibrary& c) : world(w), content(c) {}

    AssetHandle Start(std::string key, const std::shared_ptr<Job>& job) {
        auto hold = std::make_shared<AssetHandle::Hold>();
        hold->load = std::make_shared<AssetLoad>();
        hold->load->_key = std::move(key);
        // Weak, so a handle does not keep the store alive. weak_from_this needs the store to be
        // owned by a shared_ptr, as the AssetSystem constructor arranges.
        hold->store = weak_from_this();
        ++liveHandles;
        // Starting at the next frame gives the caller time to subscribe to completed, even if the
        // worker has already finished.
        Poll(hold->load, job, world.time().frameCount + 1);
        return AssetHandle(std::move(hold));
    }

    // Completions are picked up on the main thread: the worker never touches the world, so a
    // world torn down before this system leaves nothing dangling.
    void Poll(const std::shared_ptr<AssetLoad>& load, const std::shared_ptr<Job>& job,
              std::uint64_t notBefore) {
        // The callback owns the load and the job, so both survive the caller dropping its handle.
        // It holds the store weakly and does nothing once the system is gone.
        world.mainThread().Post(
            [store = weak_from_this(), load, job] {
                auto self = store.lock();
                if (!self) return;
                bool ready;
                {
                    std::lock_guard lock(job->mutex);
                    ready = job->ready;
                }
                if (!ready) {
                    // Not ready yet: look again next frame instead of blocking this one.
                    self->Poll(load, job, self->world.time().frameCount + 1);
                } else {
                    self->Complete(*load, *job);
                }
            },
            notBefore);
    }

    void Complete(AssetLoad& load, Job& job) {
        load._done = true;
        // Such a load ends as done but not succeeded, and its listeners are not called.
        if (load._released) return;  // given back before it arrived: nothing to hold
        if (!job.error.empty()) {
            load._succeeded = false;
            load._error = job.error;
            Log::Error(job.error);
        } else {
            load._succeeded = true;
            load._template = job.templ;
            load._record = job.record;
            load._records = job.records;
            for (std::size_t i = 0; i < job.keys.size(); ++i) {
                Entry& e = loaded[job.keys[i]];
                ++e.holders;
                if (job.templ) e.templ = job.templ;
                if (job.record) e.record = job.record;
                // For a label, records[i] belongs to keys[i]. A single-key load leaves records
                // empty and uses the two lines above.
                if (i < job.records.size()) e.record = job.records[i];
            }
            // Remembers exactly the keys counted above, so Release subtracts one holder for each
            // one added.
            load._heldKeys = job.keys;
        }
        // Comes last so that a listener sees the final state and may even drop the last handle,
        // since the holders are already counted.
        load.completed.Invoke(load);
    }

    // The last handle of a load went.
    void Release(AssetLoad& load) {
        load._released = true;
        --liveHandles;
        // Empty for a load that failed or has not completed, so only the live count changes. With
        // two holders the first release leaves 1 and keeps the entry; the second reaches 0 and
        // erases it.
        for (const std::string& key : load._heldKeys) {
            auto entry = loaded.find(key);
            if (entry != loaded.end() && --entry->second.holders <= 0) loaded.erase(entry);
        }
        load._heldKeys.clear();
    }

    World& world;
    ContentLibrary& content;
    std::map<std::string, Entry> loaded;
    std::size_t liveHandles = 0;
    AssetSystem::ModelPreloader preloadModels;
    WorkerThread worker;  // last: joined before the rest goes
};

}  // namespace detail

AssetHandle::Hold::~Hold() {
    // The lock fails once the system is destroyed, and then there is no count left to correct.
    if (auto s = store.lock()) s->Release(*load);
}

AssetSystem::AssetSystem(World& world, ContentLibrary& content)
    : _store(std::make_shared<detail::AssetStore>(world, content)) {}

AssetSystem::~AssetSystem() = default;

AssetHandle AssetSystem::LoadAsync(std::string_view key) {
    auto job = std::make_shared<Job>();
    // The preloader is copied into the task, so the worker never reads the member that
    // SetModelPreloader may replace. The content library is captured by reference and must outlive
    // the worker.
    _store->worker.Post([&content = _store->content, job, k = std::string(key),
                         preload = _store->preloadModels] {
        PreparedAsset prepared = content.PrepareAsset(k);
        if (prepared) PreloadModels(content, preload, {k});
        // Locked only after the file reading and model preloading, so a poll on the main thread
        // does not wait for them.
        std::lock_guard lock(job->mutex);
        if (prepared) {
            job->keys = {k};
            job->templ = std::move(prepared.templ);
            job->record = std::move(prepared.record);
        } else {
            job->error =
                "loading asset '" + k + "' (" + FileOf(content, k) + ") failed: " + prepared.error;
        }
        job->ready = true;
    });
    return _store->Start(std::string(key), job);
}

AssetHandle AssetSystem::LoadAllAsync(std::string_view label) {
    auto job = std::make_shared<Job>();
    _store->worker.Post(
        [&content = _store->content, job, l = std::string(label), preload = _store->preloadModels] {
            std::vector<std::shared_ptr<const DataRecord>> records;
            std::string error;
            if (!content.HasLabel(l)) {
                error = "loading label '" + l + "' failed: the label is not in assets/catalog.json";
            }
            std::vector<std::string> keys = content.LabelKeys(l);
            for (const std::string& k : keys) {
                // An unknown label stops here before any read, and the first failing record ends
                // the loop. The load is all or nothing: records read before the failure are
                // discarded.
                if (!error.empty()) break;
                Prepared<DataRecord> prepared = content.PrepareRecord(k);
                if (!prepared) {
                    error = "loading label '" + l + "' failed at asset '" + k + "' (" +
                            FileOf(content, k) + "): " + prepared.error;
                } else {
                    records.push_back(std::move(prepared.value));
                }
            }
            if (error.empty()) PreloadModels(content, preload, keys);
            std::lock_guard lock(job->mutex);
            if (error.empty()) {
                job->keys = std::move(keys);
                job->records = std::move(records);
            } else {
                job->error = std::move(error);
            }
            job->ready = true;
        });
    return _store->Start(std::string(label), job);
}

void AssetSystem::FinishPreparing() {
    // Waits for the worker only. Completion still needs the main thread's queue to run in a later
    // frame.
    _store->worker.WaitIdle();
}

void AssetSystem::SetModelPreloader(ModelPreloader preload) {
    // Applies to loads requested from now on; those already posted keep the copy they captured.
    _store->preloadModels = std::move(preload);
}

std::size_t AssetSystem::LiveHandleCount() const {
    return _store->liveHandles;
}

std::size_t AssetSystem::LoadedAssetCount() const {
    return _store->loaded.size();
}

}  // namespace cardrive::platform
