#pragma once

#include <string>
#include <vector>

namespace cardrive::platform {

class TypeRegistry;

// What the content check found: every problem, each naming file:line:column (or the key) and
// what to do.
struct ContentCheckReport {
    std::vector<std::string> errors;
    std::vector<std::string> checkedFiles;

    // Adds an error once (the same problem reached through two files is reported once).
    void Error(std::string message);
    bool Ok() const { return errors.empty(); }
    std::string Text() const;
};

// Validates every file the project and catalog name, and every .json under scenes/, templates/
// and data/: parse, component and record types, fields, value types, references, catalog keys,
// labels. Unknown types and fields are errors here. Then runs the rules registered with
// TypeRegistry::AddContentRule (the game's own conditions on its authored data).
ContentCheckReport CheckContent(const std::string& assetsRoot, const TypeRegistry& types);

}  // namespace cardrive::platform
