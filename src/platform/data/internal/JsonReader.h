#pragma once

// Internal to the data loader's .cpp files: game code never includes this header, so the JSON
// library stays out of the game's build.

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unordered_map>

namespace cardrive::platform::data {

using Json = nlohmann::ordered_json;

struct TextPosition {
    int line = 0;
    int column = 0;
};

// A parsed data file: its values, and where each value starts in the file, so every message
// about a value can name file:line:column.
class JsonDocument {
  public:
    const std::string& File() const { return _file; }
    const Json& Root() const { return _root; }
    // Where a value of this document starts; {0, 0} for values not from this document.
    TextPosition PositionOf(const Json& value) const;
    // "file:line:column" of a value.
    std::string Where(const Json& value) const;

    // Parses text; on failure returns null and sets error to "file:line:column: what is wrong".
    static std::shared_ptr<JsonDocument> Parse(std::string file, std::string_view text,
                                               std::string& error);

  private:
    std::string _file;
    Json _root;
    std::unordered_map<const Json*, TextPosition> _positions;
};

// JsonDocument::Parse of the text of the file at fullPath, through the document cache when one
// is in use (DocumentCache.h).
std::shared_ptr<const JsonDocument> ParseDataFile(const std::string& fullPath,
                                                  const std::string& file, std::string text,
                                                  std::string& error);

// No data file of the game comes near this; a bigger one is refused rather than read.
inline constexpr std::size_t kLargestDataFile = 256u * 1024 * 1024;

// Reads a whole regular file of at most kLargestDataFile bytes; false when it cannot be read.
bool ReadTextFile(const std::string& path, std::string& out);

}  // namespace cardrive::platform::data
