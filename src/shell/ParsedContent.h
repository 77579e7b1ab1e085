#pragma once

#include <cstddef>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/data/ContentLibrary.h"
#include "platform/data/ParseCache.h"

namespace cardrive {

// A data file of the library as the content rules read it: parsed once per library however
// many rules look at it. A file that cannot be read or parsed is a discarded value; the file
// check reports why, so the rules skip it. The reference stays valid while the library lives.
const nlohmann::json& ParsedContent(const platform::ContentLibrary& library,
                                    const std::string& file);

// How many times the library's files were read for the rules so far (each file once).
std::size_t ParsedContentReads(const platform::ContentLibrary& library);

// The rules' parses kept across libraries, keyed by the file's full path (see ParseCache).
using ParsedContentCache = platform::ParseCache<std::shared_ptr<const nlohmann::json>>;

// The cache ParsedContent keeps its parses in from now on; null (the default, and what
// `--check-content` and the game use) parses every file afresh for each library. Set it while no
// content rule runs; the cache must outlive its use.
void UseParsedContentCache(ParsedContentCache* cache);

}  // namespace cardrive
