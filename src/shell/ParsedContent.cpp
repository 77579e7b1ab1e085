#include "shell/ParsedContent.h"

#include <atomic>
#include <map>
#include <mutex>
#include <utility>

namespace cardrive {

namespace {

// The big scenes are walked by half a dozen rules; each of them parsing the scene again made
// the check spend most of its time in the parser. The library's memo holds its documents, so
// they stay whatever a shared cache later keeps for the same path.
struct ParsedFiles {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const nlohmann::json>, std::less<>> documents;
    std::size_t reads = 0;
};

std::atomic<ParsedContentCache*> sharedCache{nullptr};

std::shared_ptr<const nlohmann::json> Discarded() {
    return std::make_shared<const nlohmann::json>(nlohmann::json::value_t::discarded);
}

std::shared_ptr<const nlohmann::json> ParseText(const std::string& text) {
    return std::make_shared<const nlohmann::json>(nlohmann::json::parse(text, nullptr, false));
}

}  // namespace

const nlohmann::json& ParsedContent(const platform::ContentLibrary& library,
                                    const std::string& file) {
    ParsedFiles& parsed = library.Memo<ParsedFiles>();
    std::lock_guard lock(parsed.mutex);
    if (auto it = parsed.documents.find(file); it != parsed.documents.end()) return *it->second;
    ++parsed.reads;
    std::string text;
    std::shared_ptr<const nlohmann::json> root;
    if (file.empty() || !library.ReadText(file, text)) {
        root = Discarded();
    } else if (ParsedContentCache* cache = sharedCache.load()) {
        root = cache->Get(library.FullPath(file), std::move(text), ParseText);
    } else {
        root = ParseText(text);
    }
    return *parsed.documents.emplace(file, std::move(root)).first->second;
}

std::size_t ParsedContentReads(const platform::ContentLibrary& library) {
    ParsedFiles& parsed = library.Memo<ParsedFiles>();
    std::lock_guard lock(parsed.mutex);
    return parsed.reads;
}

void UseParsedContentCache(ParsedContentCache* cache) {
    sharedCache.store(cache);
}

}  // namespace cardrive
