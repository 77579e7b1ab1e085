#include "platform/data/DocumentCache.h"

#include <atomic>
#include <utility>

#include "platform/data/internal/JsonReader.h"

namespace cardrive::platform {

namespace {
std::atomic<DocumentCache*> sharedDocuments{nullptr};
}  // namespace

void UseDocumentCache(DocumentCache* cache) {
    sharedDocuments.store(cache);
}

namespace data {

std::shared_ptr<const JsonDocument> ParseDataFile(const std::string& fullPath,
                                                  const std::string& file, std::string text,
                                                  std::string& error) {
    DocumentCache* cache = sharedDocuments.load();
    if (!cache) return JsonDocument::Parse(file, text, error);
    // The document names its file in every message, so two names of one file are two keys.
    const std::string key = std::to_string(file.size()) + ':' + file + fullPath;
    KeptDocument kept = cache->Get(key, std::move(text), [&](const std::string& bytes) {
        KeptDocument parsed;
        parsed.doc = JsonDocument::Parse(file, bytes, parsed.error);
        return parsed;
    });
    if (!kept.doc) error = kept.error;
    return kept.doc;
}

}  // namespace data
}  // namespace cardrive::platform
