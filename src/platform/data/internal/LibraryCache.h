#pragma once

// Internal: what a content library keeps between preparations.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/data/ContentLibrary.h"
#include "platform/data/internal/JsonReader.h"
#include "platform/data/internal/Prototype.h"

namespace cardrive::platform {

// Prepared entries are shared while anything holds them and prepared again after that. One
// preparation runs at a time (nested references re-enter on the same thread), which keeps the
// cycle check simple and costs nothing on the main thread.
struct ContentLibrary::Cache {
    std::recursive_mutex mutex;
    std::map<std::string, std::weak_ptr<const CompiledTemplate>, std::less<>> templates;
    std::map<std::string, std::weak_ptr<const DataRecord>, std::less<>> records;
    std::vector<std::string> preparing;  // keys being prepared, outermost first
    std::mutex memoMutex;  // apart from the preparation's, so a memo may prepare content
    std::map<std::type_index, std::shared_ptr<void>> memos;
    // The documents Where has read (null: unreadable): the content rules ask for places in
    // the same files over and over, and each answer used to parse the file again.
    std::map<std::string, std::shared_ptr<const data::JsonDocument>, std::less<>> placed;
};

}  // namespace cardrive::platform
