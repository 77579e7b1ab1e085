/*
 * Decides whether a car belongs to the player and how far its targets have come. Ownership has
 * three sources, tried in turn: the Free buy type, a stored marker, and a target that is reached
 * now. Progress is worked out from the stored totals or the career on each call, and nothing is
 * cached here.
 */
#include "garage/CarOwnership.h"

#include <algorithm>

#include "platform/prefs/PreferencesStore.h"
#include "shell/SavedState.h"
#include "shell/StringConstants.h"

namespace cardrive::CarOwnership {

using BuyType = CarShopData::BuyType;

std::string MarkerKey(int carIndex) {
    return ComposeKey(StringConstants::WonCarKey, carIndex);
}

bool HasMarker(const platform::PreferencesStore& prefs, int carIndex) {
    return ReadMarker(prefs, MarkerKey(carIndex));
}

void Mark(platform::PreferencesStore& prefs, int carIndex) {
    ::cardrive::WriteMarker(prefs, MarkerKey(carIndex), true);
}

bool HasBuyType(const CarShopData& data, BuyType type) {
    return std::find(data._buyType.begin(), data._buyType.end(), type) != data._buyType.end();
}

float Progress::fraction() const {
    if (!known) return 0.0f;
    // Handled apart to avoid dividing by zero: a target of 0 is a full bar.
    if (target <= 0.0) return 1.0f;
    // 30 of 40 gives 0.75; 50 of 40 is held at 1.
    return static_cast<float>(std::clamp(done / target, 0.0, 1.0));
}

bool HasProgress(BuyType type) {
    return type == BuyType::Drive || type == BuyType::Drift || type == BuyType::Jump ||
           type == BuyType::Chapter;
}

namespace {
Progress Distance(const platform::PreferencesStore& prefs, const std::string& key, float target) {
    // Both in kilometres: the totals as the city counts them, the targets as authored.
    return Progress{prefs.GetFloat(key, SavedDefaults::Distance), target, true};
}
}  // namespace

Progress ProgressOf(const CarShopData& data, BuyType type, const platform::PreferencesStore& prefs,
                    const IChapterProgress* chapters) {
    switch (type) {
        case BuyType::Drive:
            return Distance(prefs, StringConstants::DriveCounter, data._targetDriveDistance);
        case BuyType::Drift:
            return Distance(prefs, StringConstants::DriftCounter, data._targetDriftDistance);
        case BuyType::Jump:
            return Distance(prefs, StringConstants::JumpCounter, data._targetJumpDistance);
        case BuyType::Chapter: {
            const int count = chapters ? chapters->MissionsCount(data._chapterNumber) : 0;
            // No career, or a chapter without missions. It has to be marked unknown, since 0 of 0
            // would otherwise count as met.
            if (count <= 0) return Progress{0.0, 0.0, false};
            return Progress{static_cast<double>(chapters->MissionsPassed(data._chapterNumber)),
                            static_cast<double>(count), true};
        }
        case BuyType::Free:
        case BuyType::Money:
            break;
    }
    return Progress{0.0, 0.0, false};
}

bool IsTargetMet(const CarShopData& data, const platform::PreferencesStore& prefs,
                 const IChapterProgress* chapters) {
    // One reached target is enough, even when the car lists several. The HasProgress test keeps
    // Free and Money out of the question.
    return std::any_of(data._buyType.begin(), data._buyType.end(), [&](BuyType type) {
        return HasProgress(type) && ProgressOf(data, type, prefs, chapters).met();
    });
}

// A reached target counts without a marker, and asking does not write one; Mark is a separate
// call.
bool IsOwned(const CarShopData& data, const platform::PreferencesStore& prefs,
             const IChapterProgress* chapters) {
    return HasBuyType(data, BuyType::Free) || HasMarker(prefs, data.index) ||
           IsTargetMet(data, prefs, chapters);
}

}  // namespace cardrive::CarOwnership
