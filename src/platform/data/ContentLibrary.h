#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "platform/data/DataRecord.h"
#include "platform/data/ObjectTemplate.h"

namespace cardrive::platform {

class TypeRegistry;

// The outcome of preparing one scene, template or record: the value, or every error found
// (one per line, each naming file:line:column and what to do).
template <class T>
struct Prepared {
    std::shared_ptr<const T> value;
    std::string error;
    explicit operator bool() const { return static_cast<bool>(value); }
};

// A prepared asset file of the catalog: a template or a record, whichever the file holds.
struct PreparedAsset {
    std::shared_ptr<const ObjectTemplate> templ;
    std::shared_ptr<const DataRecord> record;
    std::string error;
    explicit operator bool() const { return templ || record; }
};

// The game's authored content under one assets directory: the project settings
// (project.json), the catalog of keyed assets (catalog.json), and preparing scenes, templates
// and records from their data files. Preparing is thread-safe and runs on worker threads; the
// type registry must not change once content is being prepared.
class ContentLibrary {
  public:
    ContentLibrary(std::string assetsRoot, const TypeRegistry& types);
    ~ContentLibrary();
    // Null when project.json or catalog.json cannot be read; error then says why.
    static std::unique_ptr<ContentLibrary> Open(const std::string& assetsRoot,
                                                const TypeRegistry& types, std::string& error);
    ContentLibrary(const ContentLibrary&) = delete;
    ContentLibrary& operator=(const ContentLibrary&) = delete;

    // False when project.json or catalog.json could not be read; OpenErrors says why.
    bool IsOpen() const { return _errors.empty(); }
    const std::vector<std::string>& OpenErrors() const { return _errors; }
    const std::string& Root() const { return _root; }
    const TypeRegistry& Types() const { return _types; }

    // --- project.json
    const std::string& ProjectText() const { return _projectText; }
    // A top-level text or number of project.json, as text; fallback when absent.
    std::string Setting(std::string_view key, std::string_view fallback = {}) const;
    double SettingNumber(std::string_view key, double fallback) const;
    const std::string& StartScene() const { return _startScene; }
    const std::vector<std::string>& SceneNames() const { return _sceneNames; }
    bool HasScene(std::string_view name) const;
    // The file of a scene, relative to the assets root; empty when the scene is not listed.
    std::string SceneFile(std::string_view name) const;

    // --- catalog.json
    bool HasAsset(std::string_view key) const;
    std::string AssetFile(std::string_view key) const;  // relative to the assets root
    std::vector<std::string> AssetKeys() const;         // in catalog order
    bool HasLabel(std::string_view label) const;
    std::vector<std::string> LabelKeys(std::string_view label) const;  // in the label's order
    std::vector<std::string> LabelNames() const;

    // --- preparing. Prepared templates and records are shared while anything holds them.
    Prepared<ObjectTemplate> PrepareScene(std::string_view name) const;
    Prepared<ObjectTemplate> PrepareTemplate(std::string_view key) const;
    Prepared<DataRecord> PrepareRecord(std::string_view key) const;
    PreparedAsset PrepareAsset(std::string_view key) const;
    // Any data file by its path under the assets root (the content check reads every file).
    PreparedAsset PrepareFile(const std::string& relativePath) const;

    // Unknown component types and fields are warnings (skipped) unless strict, where they are
    // errors. The content check is strict.
    void SetStrict(bool strict) { _strict = strict; }
    bool Strict() const { return _strict; }

    // Where a value of a data file starts, for the messages of content rules: "file:line:column"
    // of the value at a JSON pointer ("/objects/0/components/1/_vehicleCount"), or the file alone
    // when it cannot be read or has no such value. Each file is read once per library, so the
    // answer is about the file as this library first saw it.
    std::string Where(const std::string& relativePath, std::string_view pointer) const;

    // The text of a file under the assets root; false when unreadable.
    bool ReadText(const std::string& relativePath, std::string& out) const;
    std::string FullPath(const std::string& relativePath) const;

    // Whatever the game keeps about this library's files, one T per library, made on first use
    // and gone with the library. A new library over changed files starts with fresh memos, so
    // nothing read from one set of files is ever seen through another.
    template <class T>
    T& Memo() const {
        return *static_cast<T*>(
            MemoSlot(typeid(T), [] { return std::shared_ptr<void>(std::make_shared<T>()); }));
    }

  private:
    friend class DataLoader;
    struct Cache;

    void* MemoSlot(std::type_index type, std::shared_ptr<void> (*make)()) const;
    void OpenProject();
    void OpenCatalog();

    std::string _root;
    const TypeRegistry& _types;
    bool _strict = false;
    std::vector<std::string> _errors;
    std::string _projectText;
    std::map<std::string, std::string, std::less<>> _settings;  // top-level texts and numbers
    std::map<std::string, double, std::less<>> _numbers;
    std::string _startScene;
    std::vector<std::string> _sceneNames;
    std::map<std::string, std::string, std::less<>> _sceneFiles;
    std::vector<std::string> _assetKeys;
    std::map<std::string, std::string, std::less<>> _assetFiles;
    std::vector<std::string> _labelNames;
    std::map<std::string, std::vector<std::string>, std::less<>> _labels;
    std::unique_ptr<Cache> _cache;
};

}  // namespace cardrive::platform
