#pragma once
// One stored preference as the file layer sees it: the value's raw 32 bits and its type, so a
// float goes to disk and back bit for bit.
#include <cstdint>
#include <string>
#include <vector>

namespace cardrive::platform {

enum class PrefsValueType : std::uint8_t { Int = 0, Float = 1 };

struct PrefsValue {
    PrefsValueType type = PrefsValueType::Int;
    std::uint32_t bits = 0;
    bool operator==(const PrefsValue&) const = default;
};

struct PrefsEntry {
    std::string key;
    PrefsValue value;
    bool operator==(const PrefsEntry&) const = default;
};

using PrefsEntries = std::vector<PrefsEntry>;

// Checksum over the whole state, independent of the order of the entries. SQLite checks its
// pages but not the values inside them, so this is what catches a flipped byte in a value.
std::uint64_t PrefsChecksum(const PrefsEntries& entries);

}  // namespace cardrive::platform
