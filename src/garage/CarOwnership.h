#pragma once

#include <string>

#include "garage/CarShopData.h"
#include "garage/IChapterProgress.h"

namespace cardrive::platform {
class PreferencesStore;
}

namespace cardrive::CarOwnership {

// The one marker every way of getting a car writes: a reward, a prize, a purchase, a met target.
std::string MarkerKey(int carIndex);
bool HasMarker(const platform::PreferencesStore& prefs, int carIndex);
void Mark(platform::PreferencesStore& prefs, int carIndex);

bool HasBuyType(const CarShopData& data, CarShopData::BuyType type);

// How far a distance or chapter buy type has come: done of target, in the target's unit
// (kilometres for the distances, missions for a chapter). Other buy types have no progress.
struct Progress {
    double done = 0.0;
    double target = 0.0;
    bool known = true;  // false: a chapter the career does not have, or no career to ask
    bool met() const { return known && done >= target; }
    float fraction() const;
};
bool HasProgress(CarShopData::BuyType type);
Progress ProgressOf(const CarShopData& data, CarShopData::BuyType type,
                    const platform::PreferencesStore& prefs, const IChapterProgress* chapters);

// A distance or chapter buy type whose target is reached now.
bool IsTargetMet(const CarShopData& data, const platform::PreferencesStore& prefs,
                 const IChapterProgress* chapters);

// Free, marked, or a target reached. Money alone never owns a car: it has to be paid.
bool IsOwned(const CarShopData& data, const platform::PreferencesStore& prefs,
             const IChapterProgress* chapters);

}  // namespace cardrive::CarOwnership
