#pragma once

#include <string>

namespace cardrive {

// The fixed texts of stored keys and scene names. Every key text of the game is defined here or
// composed from a prefix here (SavedState.h); nothing else spells one out.
struct StringConstants {
    // Settings.
    static inline const std::string MusicToggle = "IsMusicPlaying";
    static inline const std::string FxToggle = "IsFxPlaying";
    static inline const std::string CarToggle = "IsPlayingCar";
    static inline const std::string MusicVolume = "MusicVolume";
    // Installations from before the effects volume had a key of its own stored both volumes
    // under "MusicVolume"; readers of the effects volume fall back to it (SettingsValue).
    static inline const std::string FxVolume = "FxVolume";
    static inline const std::string CarVolume = "CarVolume";
    static inline const std::string QualityLevel = "QualityLevel";

    // Driving statistics (the drift key's spelling is what installed games have stored).
    static inline const std::string DriftCounter = "FriftCount";
    static inline const std::string JumpCounter = "JumpCount";
    static inline const std::string DriveCounter = "DriveCount";

    // Garage: the catalogue index of the car last requested.
    static inline const std::string CurrentCarIndexKey = "CurrentCarIndex";
    // Career.
    static inline const std::string CurrentChapterKey = "CurrentChapter";
    static inline const std::string CurrentMissionKey = "CurrentMission";
    static inline const std::string CarierMissionResultKey =
        "CarierMissionResult";  // + chapter + mission
    static inline const std::string CarierChapterUnlockKey = "ChapterUnlock";        // + chapter
    static inline const std::string CarierRewardClaimedKey = "CarierRewardClaimed";  // + chapter
    // A car won as a reward or prize.
    static inline const std::string WonCarKey = "Car";  // + car index

    // Prize case.
    static inline const std::string CaseAccessKey = "CaseAccess";
    // A car won as a prize or reward.
    static inline const std::string CarWonKey = "Car";  // + catalogue index

    // Scenes.
    static inline const std::string MenuSceneName = "Garage";
    static inline const std::string CitySceneName = "City";
    static inline const std::string CarierSceneKey = "Carier";
};

}  // namespace cardrive
