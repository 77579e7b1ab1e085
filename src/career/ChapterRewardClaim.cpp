/*
 * Decides whether a chapter's final reward is earned, grants it once, and sets up the button for
 * it. Both facts come from the preferences: the missions' star results and a claimed marker per
 * chapter. SetUpControl puts the button in one of three states, claimed, not yet earned or ready,
 * and in the last its press runs Claim, which tests the stored facts again.
 */
#include "career/ChapterRewardClaim.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/FlushMoments.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/ui/Text.h"
#include "shell/SavedState.h"
#include "shell/StringConstants.h"

namespace cardrive::ChapterRewardClaim {

namespace {
constexpr int kAllStars = 3;

std::string ClaimedKey(int chapter) {
    return ComposeKey(StringConstants::CarierRewardClaimedKey, chapter);
}

void SetLabel(platform::Button& button, const std::string& text) {
    if (auto* label = button.gameObject().GetComponentInChildren<platform::Text>(true))
        label->SetText(text);
}

void ShowClaimed(platform::Button& button) {
    // With the listeners gone, the button no longer leads to Claim.
    button.RemoveAllListeners();
    button.SetInteractable(false);
    SetLabel(button, "Claimed");
}
}  // namespace

// Counts the missions stored with at least minStars: results 3, 1 and 0 give two for a minimum of
// 1, and one for 3.
int CountMissions(const platform::PreferencesStore& prefs, int chapter, int missionsCount,
                  int minStars) {
    int count = 0;
    for (int mission = 0; mission < missionsCount; ++mission) {
        const std::string key =
            ComposeKey(StringConstants::CarierMissionResultKey, chapter, mission);
        if (prefs.HasKey(key) && prefs.GetInt(key, 0) >= minStars) ++count;
    }
    return count;
}

bool IsEarned(const platform::PreferencesStore& prefs, int chapter, int missionsCount) {
    // Without the first test, a chapter of no missions would count as earned, since 0 equals 0.
    return missionsCount > 0 &&
           CountMissions(prefs, chapter, missionsCount, kAllStars) == missionsCount;
}

bool IsClaimed(const platform::PreferencesStore& prefs, int chapter) {
    return ReadMarker(prefs, ClaimedKey(chapter));
}

// Returns false with nothing changed when the reward is claimed already or not yet earned, so a
// second call grants nothing.
bool Claim(platform::World& world, int chapter, int missionsCount, const RewardContainer& reward,
           RewardHandler& handler) {
    auto* prefs = world.services().prefs;
    if (!prefs || IsClaimed(*prefs, chapter) || !IsEarned(*prefs, chapter, missionsCount))
        return false;
    // The marker before the reward: whatever moment a save catches, the reward cannot be
    // granted a second time.
    WriteMarker(*prefs, ClaimedKey(chapter), true);
    handler.HandleReward(reward);
    // Comes after both the marker and the reward, so the flush covers the two together.
    if (auto* flush = platform::FlushMoments::Of(world)) flush->Flush();
    return true;
}

void SetUpControl(platform::Button* claimButton, platform::Image* icon,
                  const platform::SpriteRef& rewardIcon, int chapter, int missionsCount,
                  std::shared_ptr<const RewardContainer> reward,
                  platform::Ref<RewardHandler> handler) {
    if (!claimButton) return;
    platform::World& world = claimButton->world();
    const auto* prefs = world.services().prefs;
    if (!prefs) return;
    if (icon && !rewardIcon.path.empty()) icon->SetSprite(rewardIcon);
    if (IsClaimed(*prefs, chapter)) {
        if (icon) icon->gameObject().SetActive(true);
        ShowClaimed(*claimButton);
        return;
    }
    // Clears what an earlier set-up subscribed, so repeated calls do not stack several claims on
    // one press.
    claimButton->RemoveAllListeners();
    if (!IsEarned(*prefs, chapter, missionsCount) || !reward) {
        if (!reward)
            platform::Log::Error("chapter " + std::to_string(chapter) +
                                 " has no final reward (_reward); nothing to claim");
        if (icon) icon->gameObject().SetActive(false);
        claimButton->SetInteractable(false);
        // Every mission at 3 stars is the chapter's full star total.
        SetLabel(*claimButton, "Reward: " + std::to_string(missionsCount * kAllStars) + " stars");
        return;
    }
    if (icon) icon->gameObject().SetActive(true);
    claimButton->SetInteractable(true);
    SetLabel(*claimButton, "Claim");
    platform::Ref<platform::Button> button(claimButton);
    // The captured shared pointer keeps the reward alive until the press. Button and handler are
    // held as Refs and looked up again then, as either may be gone by that time.
    claimButton->onClick.Subscribe(claimButton, [button, chapter, missionsCount, reward, handler] {
        platform::Button* b = button.Get();
        RewardHandler* h = handler.Get();
        if (!b) return;
        if (!h) {
            platform::Log::Error("chapter " + std::to_string(chapter) +
                                 ": no reward handler; the final reward stays unclaimed");
            return;
        }
        Claim(b->world(), chapter, missionsCount, *reward, *h);
        ShowClaimed(*b);
    });
}

}  // namespace cardrive::ChapterRewardClaim
