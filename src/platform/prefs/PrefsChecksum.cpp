#include <algorithm>

#include "platform/prefs/PrefsEntry.h"

namespace cardrive::platform {
namespace {

// FNV-1a, 64 bits: every input byte changes the state bijectively, so any single changed byte
// changes the result.
struct Fnv1a {
    std::uint64_t state = 0xcbf29ce484222325ull;
    void Add(std::uint8_t byte) {
        state ^= byte;
        state *= 0x100000001b3ull;
    }
    void AddU32(std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) Add(static_cast<std::uint8_t>(value >> shift));
    }
};

}  // namespace

std::uint64_t PrefsChecksum(const PrefsEntries& entries) {
    std::vector<const PrefsEntry*> sorted;
    sorted.reserve(entries.size());
    for (const PrefsEntry& entry : entries) sorted.push_back(&entry);
    std::sort(sorted.begin(), sorted.end(),
              [](const PrefsEntry* a, const PrefsEntry* b) { return a->key < b->key; });
    Fnv1a hash;
    hash.AddU32(static_cast<std::uint32_t>(entries.size()));
    for (const PrefsEntry* entry : sorted) {
        // Length first so "ab"+"c" and "a"+"bc" cannot collide.
        hash.AddU32(static_cast<std::uint32_t>(entry->key.size()));
        for (char c : entry->key) hash.Add(static_cast<std::uint8_t>(c));
        hash.Add(static_cast<std::uint8_t>(entry->value.type));
        hash.AddU32(entry->value.bits);
    }
    return hash.state;
}

}  // namespace cardrive::platform
