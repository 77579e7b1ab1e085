#pragma once

#include <memory>

#include "career/RewardContainer.h"
#include "career/RewardHandler.h"
#include "platform/data/References.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace cardrive::platform {
class PreferencesStore;
}

namespace cardrive::ChapterRewardClaim {

// Missions 0 to missionsCount - 1 of the chapter whose stored result has at least minStars.
int CountMissions(const platform::PreferencesStore& prefs, int chapter, int missionsCount,
                  int minStars);
// Every mission of the chapter passed with 3 stars.
bool IsEarned(const platform::PreferencesStore& prefs, int chapter, int missionsCount);
bool IsClaimed(const platform::PreferencesStore& prefs, int chapter);

// Grants the chapter's final reward through the handler, once: false (nothing granted) when it
// is claimed already or not earned yet.
bool Claim(platform::World& world, int chapter, int missionsCount, const RewardContainer& reward,
           RewardHandler& handler);

// Sets a page's claim control and reward icon from the store: claimed for good, claimable (the
// icon shown, a press claims), or not yet earned.
void SetUpControl(platform::Button* claimButton, platform::Image* icon,
                  const platform::SpriteRef& rewardIcon, int chapter, int missionsCount,
                  std::shared_ptr<const RewardContainer> reward,
                  platform::Ref<RewardHandler> handler);

}  // namespace cardrive::ChapterRewardClaim
