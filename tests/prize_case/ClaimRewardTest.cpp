// The claim panel: what it shows and what taking a prize grants.
#include "garage/CarAccess.h"
#include "prize_case/PrizeCaseFixture.h"

namespace cardrive::testing {
namespace {

class ClaimRewardTest : public PrizeCaseFixture {
  protected:
    void SetUp() override {
        BootToGarage();
        ASSERT_TRUE(Claim());
    }
    void Offer(PrizePtr prize) {
        Claim()->Initizlize([this] { ++exits; }, std::move(prize));
        Claim()->gameObject().SetActive(true);
    }
    int exits = 0;
};

TEST_F(ClaimRewardTest, TheLabelFollowsTheWordsDirectly) {
    auto prize = std::make_shared<MoneyPrize>();
    prize->_label = "Gold";
    Offer(prize);
    EXPECT_EQ(ClaimText(), "Your prize isGold");
}

TEST_F(ClaimRewardTest, AMoneyPrizeIsPaidOnceAndNothingBeforeAStop) {
    const int start = Balance();
    Claim()->ProcessReward();  // no stop yet: no prize
    EXPECT_EQ(Balance(), start);

    auto prize = std::make_shared<MoneyPrize>();
    prize->_amount = 500;
    Offer(prize);
    Claim()->ProcessReward();
    Claim()->ProcessReward();
    EXPECT_EQ(Balance(), start + 500);
    EXPECT_EQ(prefs->GetInt("Money"), start + 500);

    // The next stop offers again, and its exit runs once however many stops came before.
    Offer(prize);
    Claim()->ProcessReward();
    EXPECT_EQ(Balance(), start + 1000);
    ASSERT_TRUE(Press("ClaimPanel/Panel/TakeButton"));
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(Balance(), start + 1000);
    EXPECT_FALSE(ClaimShown());
}

TEST_F(ClaimRewardTest, ACarPrizeMarksTheCarAndShowsIt) {
    auto prize = std::make_shared<CarPrize>();
    prize->_carIndex = 2;
    prize->_label = " the Pickup";
    Offer(prize);
    ASSERT_TRUE(Press("ClaimPanel/Panel/TakeButton"));
    EXPECT_EQ(prefs->GetInt("Car2"), 3);
    EXPECT_EQ(prefs->GetInt(StringConstants::CurrentCarIndexKey), 2);
    ASSERT_TRUE(RunUntil([&] {
        return Car() && ShopDataOf(*Car()) && ShopDataOf(*Car())->index == 2 && !OverlayShown();
    }));
}

// Closing the game on the panel (the window's close, Quit) takes the prize on show before the
// final save: a spin paid for with a video is never thrown away. A panel already taken, or
// shut, grants nothing more.
TEST_F(ClaimRewardTest, ClosingTheGameOnThePanelTakesThePrizeOnShow) {
    const int start = Balance();
    auto money = std::make_shared<MoneyPrize>();
    money->_amount = 500;
    Offer(money);
    ASSERT_TRUE(game->Close());
    ShutDown();
    BootToGarage();
    EXPECT_EQ(prefs->GetInt("Money"), start + 500) << "the prize on show was lost at closing";

    // Taken, then closed: paid once.
    Offer(money);
    Claim()->ProcessReward();
    ASSERT_TRUE(game->Close());
    ShutDown();
    BootToGarage();
    EXPECT_EQ(prefs->GetInt("Money"), start + 1000);

    // A car on show at closing is the player's at the next start.
    auto car = std::make_shared<CarPrize>();
    car->_carIndex = 2;
    Offer(car);
    ASSERT_TRUE(game->Close());
    ShutDown();
    BootToGarage();
    EXPECT_EQ(prefs->GetInt("Car2"), 3);
    EXPECT_EQ(prefs->GetInt(StringConstants::CurrentCarIndexKey), 2);
}

TEST_F(ClaimRewardTest, APlainPrizeGrantsNothing) {
    const int start = Balance();
    Offer(std::make_shared<Prize>());
    Claim()->ProcessReward();
    EXPECT_EQ(Balance(), start);
    EXPECT_FALSE(Claim()->IsClaimed());
}

}  // namespace
}  // namespace cardrive::testing
