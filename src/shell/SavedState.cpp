/*
 * Builds preference keys from text and numbers, and reads or updates single values in the store
 * the caller passes in.
 */
#include "shell/SavedState.h"

#include "platform/prefs/PreferencesStore.h"

namespace cardrive {

std::string ComposeKey(std::string_view prefix, int number, std::string_view suffix) {
    std::string key(prefix);
    key += std::to_string(number);
    key += suffix;
    return key;
}

std::string ComposeKey(std::string_view prefix, int first, int second) {
    // The second number becomes the suffix: ("M", 2, 7) gives "M27".
    return ComposeKey(prefix, first, std::to_string(second));
}

bool ReadMarker(const platform::PreferencesStore& store, std::string_view key) {
    return store.GetInt(key, UnsetMarker) == SetMarker;
}

void WriteMarker(platform::PreferencesStore& store, std::string_view key, bool yes) {
    store.SetInt(key, yes ? SetMarker : UnsetMarker);
}

float AccumulateFloat(platform::PreferencesStore& store, std::string_view key, float increment) {
    const float sum = store.GetFloat(key, 0.0f) + increment;
    store.SetFloat(key, sum);
    return sum;
}

bool WriteIfBetter(platform::PreferencesStore& store, std::string_view key, int value) {
    // A tie is not better: with 40 stored, 40 returns false and 41 is written. As absent counts as
    // 0, a first value of 0 or less is not stored.
    if (value <= store.GetInt(key, 0)) return false;
    store.SetInt(key, value);
    return true;
}

}  // namespace cardrive
