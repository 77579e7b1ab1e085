/*
 * Reads project.json and catalog.json into lookup tables while the library is constructed, then
 * answers queries from those tables and turns data files into templates and records on request.
 * Problems in either file collect in _errors, and a single entry is enough for Open to return
 * null. A Prepare call gathers its problems in a Diagnostics of its own, lets DataLoader do the
 * work under Guarded, and returns the value together with the error text. The tables are filled
 * only during construction, so lookups take no lock. The shared cache is guarded by two mutexes:
 * one for prepared content, the other for memos and the documents Where looks into.
 */
#include "platform/data/ContentLibrary.h"

#include <sstream>

#include "platform/core/Log.h"
#include "platform/data/TypeRegistry.h"
#include "platform/data/internal/DataLoader.h"
#include "platform/data/internal/LibraryCache.h"

namespace cardrive::platform {

using data::Json;

namespace {
void LogWarnings(const Diagnostics& diag) {
    for (const std::string& w : diag.warnings) Log::Warning(w + " (skipped)");
}

// The loader reports every data error itself. An exception from the JSON library would be a
// fault of the loader, and must still end as a message rather than take the game down.
template <class F>
auto Guarded(const std::string& what, Diagnostics& diag, F&& prepare) -> decltype(prepare()) {
    // The result type is whatever prepare returns, so the empty value after an exception is a null
    // pointer for the loaders and false for the bool lambda in PrepareFile. Callers therefore see
    // a failure the same way whether it was reported or thrown.
    try {
        return prepare();
    } catch (const std::exception& e) {
        diag.Error(what + ": could not be read (" + e.what() + ")");
        return {};
    }
}
}  // namespace

// Trailing slashes are dropped because FullPath adds its own: "assets//" becomes "assets". A root
// of just "/" keeps its one character. Errors do not stop construction, so whoever constructs
// directly instead of through Open must check IsOpen.
ContentLibrary::ContentLibrary(std::string assetsRoot, const TypeRegistry& types)
    : _root(std::move(assetsRoot)), _types(types), _cache(std::make_unique<Cache>()) {
    while (_root.size() > 1 && _root.back() == '/') _root.pop_back();
    // Both files are read even if the first one fails, so one run reports the problems of both.
    OpenProject();
    OpenCatalog();
}

// Defined here because the header only declares Cache, and unique_ptr needs the complete type to
// delete it.
ContentLibrary::~ContentLibrary() = default;

std::unique_ptr<ContentLibrary> ContentLibrary::Open(const std::string& assetsRoot,
                                                     const TypeRegistry& types,
                                                     std::string& error) {
    // Any recorded error closes the library, not just an unreadable file: one label entry that is
    // a number has the same effect. The messages are joined with line breaks, without one at the
    // end.
    auto library = std::make_unique<ContentLibrary>(assetsRoot, types);
    if (library->IsOpen()) return library;
    error.clear();
    for (const std::string& e : library->OpenErrors()) {
        if (!error.empty()) error += '\n';
        error += e;
    }
    return nullptr;
}

std::string ContentLibrary::FullPath(const std::string& relativePath) const {
    return _root + "/" + relativePath;
}

// The slot is created empty on first use and filled under the lock, so two threads asking for the
// same type get one object. The returned pointer stays good as long as the library, because the
// cache keeps the owning shared_ptr. make also runs under the lock, so the constructor of a memo
// type should stay away from Memo and Where, which take the same mutex.
void* ContentLibrary::MemoSlot(std::type_index type, std::shared_ptr<void> (*make)()) const {
    std::lock_guard lock(_cache->memoMutex);
    std::shared_ptr<void>& slot = _cache->memos[type];
    if (!slot) slot = make();
    return slot.get();
}

bool ContentLibrary::ReadText(const std::string& relativePath, std::string& out) const {
    return data::ReadTextFile(FullPath(relativePath), out);
}

void ContentLibrary::OpenProject() {
    if (!ReadText("project.json", _projectText)) {
        _errors.push_back("project.json: cannot read " + FullPath("project.json"));
        return;
    }
    // The text is passed as a copy because ProjectText still has to return it afterwards.
    std::string error;
    auto doc = data::ParseDataFile(FullPath("project.json"), "project.json", _projectText, error);
    if (!doc) {
        _errors.push_back(error);
        return;
    }
    const Json& root = doc->Root();
    if (!root.is_object()) {
        _errors.push_back(doc->Where(root) + ": project.json must be an object");
        return;
    }
    // Only top-level scalars become settings. A number goes into both maps, so "lives": 3 reads as
    // "3" through Setting and 3.0 through SettingNumber; a boolean is text only, and SettingNumber
    // gives its fallback for it. Objects, arrays and null are passed over.
    for (const auto& member : root.items()) {
        const Json& v = member.value();
        if (v.is_string()) {
            _settings[member.key()] = v.get<std::string>();
        } else if (v.is_number()) {
            _numbers[member.key()] = v.get<double>();
            _settings[member.key()] = v.dump();
        } else if (v.is_boolean()) {
            _settings[member.key()] = v.get<bool>() ? "true" : "false";
        }
    }
    if (root.contains("scenes")) {
        const Json& scenes = root["scenes"];
        if (!scenes.is_object()) {
            _errors.push_back(doc->Where(scenes) + ": \"scenes\" must map scene names to files");
        } else {
            for (const auto& scene : scenes.items()) {
                // A bad entry is reported and left out, and the loop goes on so that the other
                // entries are still checked.
                if (!scene.value().is_string()) {
                    _errors.push_back(doc->Where(scene.value()) + ": the file of scene '" +
                                      scene.key() +
                                      "' must be a text such as \"scenes/start.json\"");
                    continue;
                }
                _sceneNames.push_back(scene.key());
                _sceneFiles[scene.key()] = scene.value().get<std::string>();
            }
        }
    }
    // Must come after both the settings and the scenes are filled in. An absent start scene is
    // accepted. A non-empty name proves that the member exists, which the lookup of
    // root["startScene"] on a const object relies on.
    _startScene = Setting("startScene");
    if (!_startScene.empty() && !HasScene(_startScene)) {
        _errors.push_back(doc->Where(root["startScene"]) + ": start scene '" + _startScene +
                          "' is not in \"scenes\"");
    }
}

void ContentLibrary::OpenCatalog() {
    std::string text;
    if (!ReadText("catalog.json", text)) {
        _errors.push_back("catalog.json: cannot read " + FullPath("catalog.json"));
        return;
    }
    std::string error;
    auto doc =
        data::ParseDataFile(FullPath("catalog.json"), "catalog.json", std::move(text), error);
    if (!doc) {
        _errors.push_back(error);
        return;
    }
    const Json& root = doc->Root();
    if (!root.is_object()) {
        _errors.push_back(doc->Where(root) +
                          ": catalog.json must be an object {\"assets\", \"labels\"}");
        return;
    }
    // Assets have to be read before labels, since the label check asks HasAsset about each key.
    if (root.contains("assets")) {
        const Json& assets = root["assets"];
        if (!assets.is_object()) {
            _errors.push_back(doc->Where(assets) + ": \"assets\" must map keys to files");
        } else {
            for (const auto& a : assets.items()) {
                if (!a.value().is_string()) {
                    _errors.push_back(doc->Where(a.value()) + ": the file of asset '" + a.key() +
                                      "' must be a text such as \"data/x.json\"");
                    continue;
                }
                _assetKeys.push_back(a.key());
                _assetFiles[a.key()] = a.value().get<std::string>();
            }
        }
    }
    if (root.contains("labels")) {
        const Json& labels = root["labels"];
        if (!labels.is_object()) {
            _errors.push_back(doc->Where(labels) +
                              ": \"labels\" must map labels to arrays of keys");
            return;
        }
        for (const auto& l : labels.items()) {
            std::vector<std::string> keys;
            if (!l.value().is_array()) {
                _errors.push_back(doc->Where(l.value()) + ": label '" + l.key() +
                                  "' must be an array of keys");
                continue;
            }
            for (const Json& k : l.value()) {
                if (!k.is_string()) {
                    _errors.push_back(doc->Where(k) + ": label '" + l.key() +
                                      "' lists a non-text key");
                    continue;
                }
                // An unknown key is reported but still added to the label's list; the error
                // already keeps Open from handing out this library.
                if (!HasAsset(k.get<std::string>())) {
                    _errors.push_back(doc->Where(k) + ": label '" + l.key() + "' names '" +
                                      k.get<std::string>() + "', which is not in \"assets\"");
                }
                keys.push_back(k.get<std::string>());
            }
            // Reached only for labels that are arrays, so _labelNames and _labels hold the same
            // names. An empty array still makes a label, one without keys.
            _labelNames.push_back(l.key());
            _labels[l.key()] = std::move(keys);
        }
    }
}

// The maps compare with std::less<>, so a string_view is looked up without building a string
// first. The result is a copy, independent of the library and of the fallback's storage.
std::string ContentLibrary::Setting(std::string_view key, std::string_view fallback) const {
    auto it = _settings.find(key);
    return it == _settings.end() ? std::string(fallback) : it->second;
}

double ContentLibrary::SettingNumber(std::string_view key, double fallback) const {
    auto it = _numbers.find(key);
    return it == _numbers.end() ? fallback : it->second;
}

bool ContentLibrary::HasScene(std::string_view name) const {
    return _sceneFiles.count(name) > 0;
}

std::string ContentLibrary::SceneFile(std::string_view name) const {
    auto it = _sceneFiles.find(name);
    return it == _sceneFiles.end() ? std::string() : it->second;
}

bool ContentLibrary::HasAsset(std::string_view key) const {
    return _assetFiles.count(key) > 0;
}

std::string ContentLibrary::AssetFile(std::string_view key) const {
    auto it = _assetFiles.find(key);
    return it == _assetFiles.end() ? std::string() : it->second;
}

std::vector<std::string> ContentLibrary::AssetKeys() const {
    return _assetKeys;
}

bool ContentLibrary::HasLabel(std::string_view label) const {
    return _labels.count(label) > 0;
}

std::vector<std::string> ContentLibrary::LabelKeys(std::string_view label) const {
    auto it = _labels.find(label);
    return it == _labels.end() ? std::vector<std::string>() : it->second;
}

std::vector<std::string> ContentLibrary::LabelNames() const {
    return _labelNames;
}

std::string ContentLibrary::Where(const std::string& relativePath, std::string_view pointer) const {
    try {
        std::shared_ptr<const data::JsonDocument> doc;
        {
            // The lock covers the first read too, so threads asking about the same file do not
            // parse it twice. A failed load is stored as null and is not tried again. The
            // shared_ptr is copied out so that the search below runs without the lock.
            std::lock_guard lock(_cache->memoMutex);
            auto it = _cache->placed.find(relativePath);
            if (it == _cache->placed.end()) {
                Diagnostics ignored;
                it = _cache->placed
                         .emplace(relativePath,
                                  DataLoader::LoadDocument(*this, relativePath, ignored))
                         .first;
            }
            doc = it->second;
        }
        if (!doc) return relativePath;
        // The constructor throws on malformed pointer syntax, such as text that does not begin
        // with a slash, and the handler below turns that into the bare file name.
        const Json::json_pointer at{std::string(pointer)};
        return doc->Root().contains(at) ? doc->Where(doc->Root().at(at)) : relativePath;
    } catch (const std::exception&) {
        return relativePath;  // a pointer that is not one
    }
}

Prepared<ObjectTemplate> ContentLibrary::PrepareScene(std::string_view name) const {
    Diagnostics diag;
    // Strictness is copied for each call, so SetStrict affects later calls and not one already
    // past this point.
    diag.strict = _strict;
    auto scene = Guarded("scene '" + std::string(name) + "'", diag,
                         [&] { return DataLoader::SceneFor(*this, std::string(name), diag); });
    LogWarnings(diag);
    return {scene, diag.ErrorText()};
}

Prepared<ObjectTemplate> ContentLibrary::PrepareTemplate(std::string_view key) const {
    Diagnostics diag;
    diag.strict = _strict;
    auto templ = Guarded("template '" + std::string(key) + "'", diag, [&] {
        return DataLoader::TemplateFor(*this, std::string(key), "", diag);
    });
    LogWarnings(diag);
    return {templ, diag.ErrorText()};
}

Prepared<DataRecord> ContentLibrary::PrepareRecord(std::string_view key) const {
    Diagnostics diag;
    diag.strict = _strict;
    auto record = Guarded("record '" + std::string(key) + "'", diag,
                          [&] { return DataLoader::RecordFor(*this, std::string(key), "", diag); });
    LogWarnings(diag);
    return {record, diag.ErrorText()};
}

PreparedAsset ContentLibrary::PrepareAsset(std::string_view key) const {
    std::string k(key);
    if (!HasAsset(k))
        return {nullptr, nullptr, "asset '" + k + "' not found in assets/catalog.json"};
    {
        // Already prepared: no need to read the file to learn what it holds.
        std::lock_guard lock(_cache->mutex);
        // The cache holds weak pointers: lock succeeds only while someone still uses the value. An
        // expired entry falls through to the file, and the block's end releases the mutex before
        // that file is read.
        if (auto it = _cache->templates.find(k); it != _cache->templates.end()) {
            if (auto alive = it->second.lock()) return {alive, nullptr, ""};
        }
        if (auto it = _cache->records.find(k); it != _cache->records.end()) {
            if (auto alive = it->second.lock()) return {nullptr, alive, ""};
        }
    }
    Diagnostics diag;
    diag.strict = _strict;
    auto doc = Guarded(AssetFile(k), diag,
                       [&] { return DataLoader::LoadDocument(*this, AssetFile(k), diag); });
    if (!doc) return {nullptr, nullptr, diag.ErrorText()};
    // The document is loaded here just to learn which kind it holds. The matching Prepare call
    // then does the real work with its own diagnostics, so its errors are the ones returned.
    if (DataLoader::IsRecordFile(*doc)) {
        auto r = PrepareRecord(k);
        return {nullptr, r.value, r.error};
    }
    auto t = PrepareTemplate(k);
    return {t.value, nullptr, t.error};
}

PreparedAsset ContentLibrary::PrepareFile(const std::string& relativePath) const {
    Diagnostics diag;
    diag.strict = _strict;
    PreparedAsset result;
    // Held for the whole compile, so calls to PrepareFile run one after another.
    std::lock_guard lock(_cache->mutex);
    Guarded(relativePath, diag, [&] {
        auto doc = DataLoader::LoadDocument(*this, relativePath, diag);
        if (!doc) return false;
        // The catalog key of the file, when it has one, so records know their key.
        std::string key;
        // There is no early exit, so the last match in key order wins: if "a" and "b" both name
        // this file, key is "b". A file outside the catalog gets an empty key.
        for (const auto& [k, file] : _assetFiles) {
            if (file == relativePath) key = k;
        }
        DataLoader loader(*this, *doc, diag);
        if (DataLoader::IsRecordFile(*doc)) {
            result.record = loader.CompileRecord(key);
        } else {
            // A top-level "objects" member marks a scene; other non-record files compile as plain
            // templates.
            bool scene = doc->Root().is_object() && doc->Root().contains("objects");
            result.templ = loader.CompileObjects(key, scene);
        }
        return true;
    });
    LogWarnings(diag);
    result.error = diag.ErrorText();
    return result;
}

}  // namespace cardrive::platform
