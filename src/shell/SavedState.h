#pragma once

#include <string>
#include <string_view>

namespace cardrive::platform {
class PreferencesStore;
}

namespace cardrive {

// Yes/no facts are stored as 3 for yes and 0 for no; readers accept only 3 as yes, so an old
// or damaged 1 or 2 reads as no.
inline constexpr int SetMarker = 3;
inline constexpr int UnsetMarker = 0;

// What a reader uses when a key is absent (a fresh installation).
struct SavedDefaults {
    static constexpr int Money = 3000;
    static constexpr int Toggle = SetMarker;  // every sound switch starts on
    static constexpr float Volume = 1.0f;
    static constexpr int QualityLevel = 1;
    static constexpr int CurrentCarIndex = 0;
    static constexpr float Distance = 0.0f;
    static constexpr int CurrentChapter = 0;
    static constexpr int CurrentMission = 0;
};

// Prefix, the number as plain decimal digits, then the suffix: ("CarierMissionResult", 14)
// gives "CarierMissionResult14". There is no separator, so different pairs can meet in one
// text (chapter 1 mission 12 and chapter 11 mission 2); the content check reports such pairs.
std::string ComposeKey(std::string_view prefix, int number, std::string_view suffix = {});
// Two numbers in a row, as the mission result keys compose chapter and mission.
std::string ComposeKey(std::string_view prefix, int first, int second);

bool ReadMarker(const platform::PreferencesStore& store, std::string_view key);
void WriteMarker(platform::PreferencesStore& store, std::string_view key, bool yes);

// Reads the float (absent: 0), adds the increment and writes the sum back; returns the sum.
float AccumulateFloat(platform::PreferencesStore& store, std::string_view key, float increment);

// Writes the value only when it beats the stored one (absent counts as 0); returns whether it
// was written.
bool WriteIfBetter(platform::PreferencesStore& store, std::string_view key, int value);

}  // namespace cardrive
