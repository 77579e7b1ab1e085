#pragma once

#include <memory>
#include <string>

#include "platform/data/ParseCache.h"

namespace cardrive::platform {

namespace data {
class JsonDocument;
}

// A data file as the loader parsed it, with every value's place: the document, or why the text
// is no JSON ("file:line:column: ...").
struct KeptDocument {
    std::shared_ptr<const data::JsonDocument> doc;
    std::string error;
};

// The loader's parses kept across libraries, keyed by the file's name and full path.
using DocumentCache = ParseCache<KeptDocument>;

// The cache every content library parses its data files through from now on; null (the default,
// and what the game and `--check-content` use) parses each file afresh for each library. Set it
// while no content is being prepared; the cache must outlive its use.
void UseDocumentCache(DocumentCache* cache);

}  // namespace cardrive::platform
