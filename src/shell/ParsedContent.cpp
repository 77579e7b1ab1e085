#include "shell/ParsedContent.h"

#include <map>
#include <mutex>

namespace cardrive {

namespace {

// The big scenes are walked by half a dozen rules; each of them parsing the scene again made
// the check spend most of its time in the parser.
struct ParsedFiles {
    std::mutex mutex;
    std::map<std::string, nlohmann::json, std::less<>> documents;
    std::size_t reads = 0;
};

}  // namespace

const nlohmann::json& ParsedContent(const platform::ContentLibrary& library,
                                    const std::string& file) {
    ParsedFiles& parsed = library.Memo<ParsedFiles>();
    std::lock_guard lock(parsed.mutex);
    if (auto it = parsed.documents.find(file); it != parsed.documents.end()) return it->second;
    ++parsed.reads;
    std::string text;
    nlohmann::json root = nlohmann::json::value_t::discarded;
    if (!file.empty() && library.ReadText(file, text))
        root = nlohmann::json::parse(text, nullptr, false);
    return parsed.documents.emplace(file, std::move(root)).first->second;
}

std::size_t ParsedContentReads(const platform::ContentLibrary& library) {
    ParsedFiles& parsed = library.Memo<ParsedFiles>();
    std::lock_guard lock(parsed.mutex);
    return parsed.reads;
}

}  // namespace cardrive
