// The chapter's final reward on the shipped career screen: claimable once every mission has 3
// stars, granted once through the reward handler, and "Claimed" for good, also after a restart.
#include <string>

#include "career/ChapterRewardClaim.h"
#include "career/MissionCarierSelecter.h"
#include "garage/GarageFixture.h"
#include "platform/prefs/FlushMoments.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/MoneyService.h"

namespace cardrive::testing {
namespace {

class ChapterRewardTest : public GarageFixture {
  protected:
    // Stores `stars` for every mission of the chapter, and `last` for its last one.
    void StoreResults(int chapter, int stars, int last) {
        for (int m = 0; m < 10; ++m)
            prefs->SetInt("CarierMissionResult" + std::to_string(chapter) + std::to_string(m),
                          m == 9 ? last : stars);
    }
    ChapterPage* OpenPage(int chapter) {
        EXPECT_TRUE(Press("Canvas/CareerButton"));
        auto* screen = world->FindObjectOfType<MissionCarierSelecter>(true);
        return screen->pages().at(static_cast<std::size_t>(chapter)).Get();
    }
    platform::Button* Claim(ChapterPage* page) const {
        return page->gameObject()
            .FindChild("FinalReward/ClaimButton")
            ->GetComponent<platform::Button>();
    }
    std::string Label(ChapterPage* page) const {
        return Claim(page)->gameObject().GetComponentInChildren<platform::Text>(true)->text();
    }
    platform::GameObject* Icon(ChapterPage* page) const {
        return page->gameObject().FindChild("FinalReward/Icon");
    }
    int Money() const { return prefs->GetInt("Money", -1); }
};

TEST_F(ChapterRewardTest, OneMissionShortOfThreeStarsKeepsTheRewardOutOfReach) {
    Boot();
    StoreResults(0, 3, 2);
    EnterGarage();
    ChapterPage* page = OpenPage(0);
    EXPECT_FALSE(Claim(page)->interactable());
    EXPECT_EQ(Label(page), "Reward: 30 stars");
    EXPECT_FALSE(Icon(page)->activeSelf());
    EXPECT_FALSE(Claim(page)->Press());
    EXPECT_FALSE(prefs->HasKey("CarierRewardClaimed0"));
}

TEST_F(ChapterRewardTest, TheRewardIsClaimedOnceAndStaysClaimedAfterARestart) {
    Boot();
    StoreResults(1, 3, 3);
    prefs->SetInt("ChapterUnlock1", 3);
    prefs->SetInt("CurrentChapter", 1);  // the screen opens on the chapter played last
    EnterGarage();
    const int before = Money();
    ChapterPage* page = OpenPage(1);
    ASSERT_TRUE(Claim(page)->interactable());
    EXPECT_EQ(Label(page), "Claim");
    EXPECT_TRUE(Icon(page)->activeSelf());
    EXPECT_EQ(Icon(page)->GetComponent<platform::Image>()->sprite().path,
              "templates/career/icons/chapter1_reward.png");
    const int flushes = platform::FlushMoments::Of(*world)->FlushCount();

    ASSERT_TRUE(Claim(page)->Press());
    EXPECT_EQ(Money(), before + 3000);
    EXPECT_EQ(world->FindObjectOfType<MoneyService>(true)->Balance(), before + 3000);
    EXPECT_EQ(prefs->GetInt("CarierRewardClaimed1", -1), 3);
    // Durable at once: a kill right after the press keeps the claim and the money.
    EXPECT_GT(platform::FlushMoments::Of(*world)->FlushCount(), flushes);
    EXPECT_FALSE(Claim(page)->interactable());
    EXPECT_EQ(Label(page), "Claimed");
    EXPECT_FALSE(Claim(page)->Press());
    // Whatever asks again, nothing more is granted.
    auto* handler = world->FindObjectOfType<RewardHandler>(true);
    RewardContainer reward;
    reward._rewards.push_back({RewardContainer::RewardType::Money, 3000});
    EXPECT_FALSE(ChapterRewardClaim::Claim(*world, 1, 10, reward, *handler));
    EXPECT_EQ(Money(), before + 3000);
    ShutDown();

    Boot();
    EnterGarage();
    page = OpenPage(1);
    EXPECT_FALSE(Claim(page)->interactable());
    EXPECT_EQ(Label(page), "Claimed");
    EXPECT_TRUE(Icon(page)->activeSelf());
    EXPECT_EQ(Money(), before + 3000);
}

// The rule itself: every mission at 3 stars, over the chapter's own missions only.
TEST_F(ChapterRewardTest, EarnedOnlyWithThreeStarsInEveryMissionOfTheChapter) {
    Boot();
    struct Case {
        const char* what;
        int stars, last, count;
        bool earned;
    };
    for (const Case& c : {Case{"all three", 3, 3, 10, true}, Case{"one with two", 3, 2, 10, false},
                          Case{"the eleventh is not the chapter's", 3, 3, 11, false},
                          Case{"a chapter of no missions", 3, 3, 0, false}}) {
        SCOPED_TRACE(c.what);
        StoreResults(2, c.stars, c.last);
        EXPECT_EQ(ChapterRewardClaim::IsEarned(*prefs, 2, c.count), c.earned);
    }
}

}  // namespace
}  // namespace cardrive::testing
