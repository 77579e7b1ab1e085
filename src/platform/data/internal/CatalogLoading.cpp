/*
 * Turns catalog keys and scene names into compiled templates and records, reading and parsing
 * their files on the way. Templates and records are looked up in the library's shared cache first,
 * and compiling one may lead back here for whatever it refers to. Both kinds put their key on one
 * chain while they are being prepared, so a loop is reported instead of recursing without end.
 * Failures go to the Diagnostics and come back as null; scenes are compiled anew on each call.
 */
#include <algorithm>
#include <utility>

#include "platform/data/internal/DataLoader.h"
#include "platform/data/internal/LibraryCache.h"

namespace cardrive::platform {

namespace {

std::string Context(const std::string& referencedBy) {
    return referencedBy.empty() ? std::string() : " (" + referencedBy + ")";
}

// Works on the text alone, segment by segment, with both slash kinds as separators. "a/../b"
// splits into "a", "..", "b" and is refused even though it would resolve inside the root, while
// "a..b" is one ordinary segment and passes.
bool StaysUnderRoot(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
    std::size_t start = 0;
    // start may equal the size, as after the trailing slash of "a/"; compare allows that position
    // and sees an empty segment.
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("/\\", start);
        if (end == std::string::npos) end = path.size();
        if (path.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

// Guards against a file that, through its references, needs itself.
class CycleGuard {
  public:
    // On a cycle the key is not pushed and the text shows the whole chain: with "s", "a", "b" in
    // progress, asking for "a" gives "s -> a -> b -> a".
    CycleGuard(std::vector<std::string>& chain, std::string key) : _chain(chain) {
        _cycle = std::find(chain.begin(), chain.end(), key) != chain.end();
        if (_cycle) {
            for (const std::string& k : chain) _text += k + " -> ";
            _text += key;
        } else {
            chain.push_back(std::move(key));
        }
    }
    ~CycleGuard() {
        // Only a guard that pushed may pop; otherwise a detected cycle would remove the key of an
        // outer load still in progress. Popping the last entry relies on guards ending in reverse
        // order of their creation, as locals do.
        if (!_cycle) _chain.pop_back();
    }
    bool IsCycle() const { return _cycle; }
    const std::string& Text() const { return _text; }

  private:
    std::vector<std::string>& _chain;
    bool _cycle = false;
    std::string _text;
};

}  // namespace

std::shared_ptr<const data::JsonDocument> DataLoader::LoadDocument(const ContentLibrary& library,
                                                                   const std::string& file,
                                                                   Diagnostics& diag) {
    // Checked before any read, so a refused path never reaches the file system.
    if (!StaysUnderRoot(file)) {
        diag.Error("'" + file +
                   "': data file paths must be relative and stay under the assets directory");
        return nullptr;
    }
    std::string text;
    if (!library.ReadText(file, text)) {
        diag.Error(file + ": cannot read the file (" + library.FullPath(file) +
                   " is missing or unreadable)");
        return nullptr;
    }
    std::string error;
    auto doc = data::ParseDataFile(library.FullPath(file), file, std::move(text), error);
    if (!doc) diag.Error(error);
    return doc;
}

std::shared_ptr<const CompiledTemplate> DataLoader::TemplateFor(const ContentLibrary& library,
                                                                const std::string& key,
                                                                const std::string& referencedBy,
                                                                Diagnostics& diag) {
    ContentLibrary::Cache& cache = *library._cache;
    // Held through the whole compile, which protects the chain as well as the maps. A nested
    // reference enters again on the same thread, so this mutex has to allow repeated locking by
    // its owner.
    std::lock_guard lock(cache.mutex);
    if (auto it = cache.templates.find(key); it != cache.templates.end()) {
        // The cache holds weak references: once the last user drops a template, lock() gives null
        // and the file is compiled again. Callers must keep the returned pointer for as long as
        // they need the template.
        if (auto alive = it->second.lock()) return alive;
    }
    if (!library.HasAsset(key)) {
        diag.Error("template '" + key + "' not found in assets/catalog.json" +
                   Context(referencedBy));
        return nullptr;
    }
    CycleGuard guard(cache.preparing, key);
    if (guard.IsCycle()) {
        diag.Error("template cycle " + guard.Text() + Context(referencedBy) +
                   ": a template cannot contain or refer to itself");
        return nullptr;
    }
    std::string file = library.AssetFile(key);
    auto doc = LoadDocument(library, file, diag);
    std::shared_ptr<CompiledTemplate> compiled;
    // Tested before compiling so that a key of the wrong kind gets its own message.
    if (doc && IsRecordFile(*doc)) {
        diag.Error("'" + key + "' (" + file + ") is a data record, not an object template" +
                   Context(referencedBy));
        return nullptr;
    }
    if (doc) compiled = DataLoader(library, *doc, diag).CompileObjects(key, false);
    if (!compiled) {
        // The cause is already in the diagnostics at this point; this adds which reference led
        // here, and a direct request has none to name.
        if (!referencedBy.empty()) {
            diag.Error("template '" + key + "' (" + file + ") failed to load" +
                       Context(referencedBy));
        }
        return nullptr;
    }
    // Stored only on success, so a failed key is tried, and its errors reported, again on the next
    // request.
    cache.templates[key] = compiled;
    return compiled;
}

std::shared_ptr<const DataRecord> DataLoader::RecordFor(const ContentLibrary& library,
                                                        const std::string& key,
                                                        const std::string& referencedBy,
                                                        Diagnostics& diag) {
    ContentLibrary::Cache& cache = *library._cache;
    std::lock_guard lock(cache.mutex);
    if (auto it = cache.records.find(key); it != cache.records.end()) {
        if (auto alive = it->second.lock()) return alive;
    }
    if (!library.HasAsset(key)) {
        diag.Error("asset '" + key + "' not found in assets/catalog.json" + Context(referencedBy));
        return nullptr;
    }
    // Same chain as for templates, so a loop that passes through both kinds is found too.
    CycleGuard guard(cache.preparing, key);
    if (guard.IsCycle()) {
        diag.Error("record cycle " + guard.Text() + Context(referencedBy) +
                   ": a record cannot contain or refer to itself");
        return nullptr;
    }
    std::string file = library.AssetFile(key);
    auto doc = LoadDocument(library, file, diag);
    if (doc && !IsRecordFile(*doc)) {
        diag.Error("'" + key + "' (" + file + ") is an object template, not a data record" +
                   Context(referencedBy));
        return nullptr;
    }
    std::shared_ptr<DataRecord> record;
    if (doc) record = DataLoader(library, *doc, diag).CompileRecord(key);
    if (!record) {
        if (!referencedBy.empty()) {
            diag.Error("record '" + key + "' (" + file + ") failed to load" +
                       Context(referencedBy));
        }
        return nullptr;
    }
    // The cache and the caller share this one record, handed out as const from here on.
    cache.records[key] = record;
    return record;
}

std::shared_ptr<const CompiledTemplate> DataLoader::SceneFor(const ContentLibrary& library,
                                                             const std::string& name,
                                                             Diagnostics& diag) {
    if (!library.HasScene(name)) {
        diag.Error("scene '" + name + "' is not in the scene list of assets/project.json");
        return nullptr;
    }
    // Taken before compiling, like the template and record paths, which the scene's references may
    // enter while it is held.
    std::lock_guard lock(library._cache->mutex);
    std::string file = library.SceneFile(name);
    auto doc = LoadDocument(library, file, diag);
    if (!doc) return nullptr;
    return DataLoader(library, *doc, diag).CompileObjects(name, true);
}

}  // namespace cardrive::platform
