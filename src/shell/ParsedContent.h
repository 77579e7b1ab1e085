#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/data/ContentLibrary.h"

namespace cardrive {

// A data file of the library as the content rules read it: parsed once per library however
// many rules look at it. A file that cannot be read or parsed is a discarded value; the file
// check reports why, so the rules skip it. The reference stays valid while the library lives.
const nlohmann::json& ParsedContent(const platform::ContentLibrary& library,
                                    const std::string& file);

// How many times the library's files were read and parsed for the rules so far.
std::size_t ParsedContentReads(const platform::ContentLibrary& library);

}  // namespace cardrive
