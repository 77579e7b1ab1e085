#pragma once
// The shipped garage with its prize case: opening it, spinning it and reading what it shows.
#include <string>

#include "garage/GarageFixture.h"
#include "platform/ads/AdSdk.h"
#include "platform/ui/Text.h"
#include "prize_case/CaseScroll.h"
#include "prize_case/CaseSlotSpawner.h"
#include "prize_case/ClaimReward.h"
#include "prize_case/PrizeHolderSlot.h"
#include "shell/MoneyService.h"
#include "shell/StringConstants.h"

namespace cardrive::testing {

class PrizeCaseFixture : public GarageFixture {
  protected:
    // The garage with the case open; `unlocked` stores a watched video first.
    void OpenCase(bool unlocked) {
        Boot();
        if (unlocked) prefs->SetInt(StringConstants::CaseAccessKey, 3);
        EnterGarage();
        ASSERT_TRUE(Press("PrizeCaseCanvas/PrizeCaseButton"));
        Frames(2);  // the case starts, and the strip is laid out
        ASSERT_TRUE(Case() && Spawner2());
    }
    CaseScroll* Case() const { return world->FindObjectOfType<CaseScroll>(true); }
    CaseSlotSpawner* Spawner2() const { return world->FindObjectOfType<CaseSlotSpawner>(true); }
    ClaimReward* Claim() const { return world->FindObjectOfType<ClaimReward>(true); }
    bool Shown(const std::string& path) const {
        platform::GameObject* o = Find(path);
        return o && o->ActiveInHierarchy();
    }
    bool ClaimShown() const { return Shown("ClaimPanel"); }
    std::string ClaimText() const {
        return Find("ClaimPanel/Panel/Text")->GetComponent<platform::Text>()->text();
    }
    int Balance() const { return world->FindObjectOfType<MoneyService>()->Balance(); }
    int CaseAccess() const { return prefs->GetInt(StringConstants::CaseAccessKey, -1); }
    // Which of the case's three controls show.
    std::string Controls() const {
        std::string s;
        for (const char* b : {"WatchAdButton", "SpinButton", "TakePrizeButton"}) {
            if (Shown(std::string("PrizeCase/") + b)) s += (s.empty() ? "" : " ") + std::string(b);
        }
        return s.empty() ? "none" : s;
    }
    float MarkerX() const { return Find("PrizeCase/WinMarker")->transform().Position().x; }
    float StripX() const { return Find("PrizeCase/Strip")->transform().Position().x; }
    // Spins until the strip stops (or the time runs out); false when it did not stop.
    bool SpinToStop(double seconds = 20.0) {
        if (!Press("PrizeCase/SpinButton")) return false;
        return RunUntil([&] { return !Case()->IsCaseOpened; }, seconds);
    }
    bool WaitRewardedReady() {
        return RunUntil([&] { return ads->IsLoaded(platform::AdType::RewardedVideo); });
    }
};

}  // namespace cardrive::testing
