// The prize case in the shipped garage: unlocking, spinning, stopping and closing.
#include <set>

#include "platform/core/Log.h"
#include "platform/ui/UiSystem.h"
#include "prize_case/PrizeCaseFixture.h"
#include "shell/SavedState.h"
#include "shell/StringConstants.h"

namespace cardrive::testing {
namespace {

using CaseSpinTest = PrizeCaseFixture;

TEST_F(CaseSpinTest, TheShippedTableAddsUpToOneWithTwoCarsAndAnIconEach) {
    OpenCase(false);
    const PrizeList& prizes = Spawner2()->_prizes;
    ASSERT_FALSE(Spawner2()->Cumulative.empty());
    EXPECT_EQ(Spawner2()->Cumulative.back(), 1.0f);
    int cars = 0;
    std::set<std::string> icons;
    for (const PrizePtr& prize : prizes) {
        ASSERT_TRUE(prize);
        if (dynamic_cast<const CarPrize*>(prize.get())) ++cars;
        icons.insert(prize->_icon.path);
    }
    EXPECT_GE(cars, 2);
    EXPECT_EQ(icons.size(), prizes.size());
    // Every slot of the strip holds a prize.
    for (const auto& slot : Spawner2()->slots())
        EXPECT_TRUE(slot->GetComponent<PrizeHolderSlot>()->_prize);
}

TEST_F(CaseSpinTest, SlotsToEndStaysWithinSeventyAndNinetyNine) {
    OpenCase(true);
    CaseScroll& scroll = *Case();
    ASSERT_EQ(scroll._slotsNumber, 120);
    std::set<int> seen;
    for (int i = 0; i < 3000; ++i) seen.insert(scroll.RandomNumberOfSlotsToPrize());
    EXPECT_EQ(*seen.begin(), 70);
    EXPECT_EQ(*seen.rbegin(), 99);
}

TEST_F(CaseSpinTest, TheSpeedFallsWithTheSlotsCounted) {
    OpenCase(true);
    CaseScroll& scroll = *Case();
    ASSERT_TRUE(Press("PrizeCase/SpinButton"));
    struct Step {
        int counted;
        float speed;
    };
    // With 80 slots to go: half way at half speed; the stop test opens at 78.
    for (Step s : {Step{40, -4000.0f}, Step{78, -200.0f}, Step{80, 0.0f}, Step{85, 0.0f}}) {
        SCOPED_TRACE(s.counted);
        scroll.IsCaseOpened = true;
        scroll.SlotsToEnd = 80;
        scroll._slotsCounted = s.counted;
        scroll.FixedUpdate();
        EXPECT_FLOAT_EQ(scroll.Speed, s.speed);
    }
}

TEST_F(CaseSpinTest, TheFirstStepAfterAResetMovesAtTheWidthScaledSpeed) {
    OpenCase(true);
    // Half the reference width: the reset's speed is half the full speed.
    platform::UiSystem::Of(*world).SetScreenSize(*world, 1480, 720);
    Frames(1);
    CaseScroll& scroll = *Case();
    scroll.ResetToDefault();
    EXPECT_FLOAT_EQ(scroll.Speed, -4000.0f);
    Frames(1);
    scroll.StartSpin();
    const float before = StripX();
    const float dt = world->time().fixedDeltaTime;
    scroll.FixedUpdate();
    EXPECT_NEAR(StripX() - before, -4000.0f * dt, 1e-3);
    // From then on the count decides: the first slot was counted in that step.
    EXPECT_FLOAT_EQ(scroll.Speed, -8000.0f);
    const float second = StripX();
    scroll.FixedUpdate();
    EXPECT_NEAR(StripX() - second, -8000.0f * dt, 1e-3);
}

TEST_F(CaseSpinTest, ASpinStopsWithASlotOnTheMarkerAndOffersItsPrize) {
    OpenCase(true);
    EXPECT_EQ(Controls(), "SpinButton");
    EXPECT_EQ(Spawner2()->_currentSlotsCount(), 120);
    ASSERT_TRUE(Press("PrizeCase/SpinButton"));
    // The unlock is used up at once: one video, one spin.
    EXPECT_EQ(CaseAccess(), 0);
    EXPECT_FALSE(ButtonAt("PrizeCase/SpinButton")->interactable());
    EXPECT_TRUE(Shown("PrizeCase/SpinButton"));
    Frames(60);
    // Mid-spin the strip has moved left and is slowing down.
    EXPECT_LT(StripX(), MarkerX() - 1000.0f);
    EXPECT_GT(Case()->Speed, -8000.0f);
    EXPECT_LT(Case()->Speed, 0.0f);

    ASSERT_TRUE(RunUntil([&] { return !Case()->IsCaseOpened; }, 20.0));
    CaseScroll& scroll = *Case();
    // The stop test opens with at most a fortieth of the slots still to come.
    EXPECT_GE(scroll._slotsCounted, scroll.SlotsToEnd - scroll.SlotsToEnd / 40);
    ASSERT_TRUE(ClaimShown());
    EXPECT_EQ(Controls(), "TakePrizeButton");
    // The slot under the marker is the one whose prize is offered.
    const PrizePtr offered = Claim()->prizeData();
    ASSERT_TRUE(offered);
    int onMarker = 0;
    for (const auto& slot : Spawner2()->slots()) {
        if (std::abs(slot->transform().Position().x - MarkerX()) < 2.0f) {
            ++onMarker;
            EXPECT_EQ(slot->GetComponent<PrizeHolderSlot>()->_prize, offered);
        }
    }
    EXPECT_EQ(onMarker, 1);
    EXPECT_EQ(ClaimText(), "Your prize is" + offered->_label);
}

// Frames come at 60 a second and physics steps at 50: drawn between its last two steps, the
// strip moves in every frame, never standing still for one and jumping two steps in the next.
TEST_F(CaseSpinTest, TheStripMovesInEveryFrameWhileItSpins) {
    OpenCase(true);
    ASSERT_TRUE(Press("PrizeCase/SpinButton"));
    Frames(6);
    float last = StripX();
    float smallest = 1e9f, largest = 0.0f;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        const float moved = last - StripX();
        smallest = std::min(smallest, moved);
        largest = std::max(largest, moved);
        last = StripX();
    }
    EXPECT_GT(smallest, 0.0f);
    EXPECT_LT(largest, 1.5f * smallest);
}

TEST_F(CaseSpinTest, TakingThePrizePaysOnceAndTheCaseAsksForANewVideo) {
    OpenCase(true);
    ASSERT_TRUE(SpinToStop());
    auto money = std::make_shared<MoneyPrize>();
    money->_label = " 750 coins";
    money->_amount = 750;
    // The strip's own draw decides the prize; offer a known one for the payment check.
    Claim()->Initizlize([this] { Case()->ResetToDefault(); }, money);
    const int before = Balance();
    ASSERT_TRUE(Press("ClaimPanel/Panel/TakeButton"));
    EXPECT_EQ(Balance(), before + 750);
    Claim()->ProcessReward();
    EXPECT_EQ(Balance(), before + 750);
    Frames(1);
    EXPECT_FALSE(ClaimShown());
    EXPECT_EQ(Controls(), "WatchAdButton");
    EXPECT_EQ(Spawner2()->_currentSlotsCount(), 120);
    EXPECT_NEAR(StripX(), Case()->StartPosition.x, 1e-3);
}

TEST_F(CaseSpinTest, ClosingMidSpinOffersThePrizeAtSlotsToEndAndReopeningIsLocked) {
    OpenCase(true);
    ASSERT_TRUE(Press("PrizeCase/SpinButton"));
    Frames(30);
    CaseScroll& scroll = *Case();
    ASSERT_TRUE(scroll.IsCaseOpened);
    const PrizePtr expected = Spawner2()->GetSlotWithIndexPosition(scroll.SlotsToEnd);
    ASSERT_TRUE(Press("PrizeCase/BackButton"));
    EXPECT_FALSE(Shown("PrizeCase"));
    ASSERT_TRUE(ClaimShown());
    EXPECT_EQ(Claim()->prizeData(), expected);
    EXPECT_EQ(Spawner2()->_currentSlotsCount(), 0);

    ASSERT_TRUE(Press("ClaimPanel/Panel/TakeButton"));
    Frames(1);
    // Reopened: exactly one strip of slots, and no free spin.
    ASSERT_TRUE(Press("PrizeCaseCanvas/PrizeCaseButton"));
    Frames(1);
    EXPECT_EQ(Spawner2()->_currentSlotsCount(), 120);
    EXPECT_EQ(CountRoots("PrizeCase"), 1);
    EXPECT_EQ(Find("PrizeCase/Strip")->transform().ChildCount(), 120);
    EXPECT_EQ(Controls(), "WatchAdButton");
}

// The game shut mid-spin (the window's close, Quit): the strip stops as when the case is closed,
// its prize is taken before the final save, and nothing complains on the way out.
TEST_F(CaseSpinTest, TheGameClosedMidSpinKeepsThePrizeThatClosingTheCaseOffers) {
    OpenCase(true);
    const int before = Balance();
    ASSERT_TRUE(Press("PrizeCase/SpinButton"));
    Frames(30);
    ASSERT_TRUE(Case()->IsCaseOpened);
    const PrizePtr expected = Spawner2()->GetSlotWithIndexPosition(Case()->SlotsToEnd);
    ASSERT_TRUE(expected);
    int errors = 0;
    const auto previous = platform::Log::SetSink([&](platform::LogLevel level, std::string_view) {
        if (level == platform::LogLevel::Error) ++errors;
    });
    const bool saved = game->Close();
    ShutDown();
    platform::Log::SetSink(previous);
    ASSERT_TRUE(saved);
    EXPECT_EQ(errors, 0);
    BootToGarage();
    if (const auto* car = dynamic_cast<const CarPrize*>(expected.get())) {
        EXPECT_EQ(prefs->GetInt(ComposeKey(StringConstants::CarWonKey, car->_carIndex)), 3);
    } else {
        const auto* money = dynamic_cast<const MoneyPrize*>(expected.get());
        ASSERT_TRUE(money);
        EXPECT_EQ(prefs->GetInt("Money"), before + money->_amount);
    }
}

TEST_F(CaseSpinTest, ClosingWhileNotSpinningOffersNothingAndClearsTheStrip) {
    OpenCase(false);
    EXPECT_EQ(Controls(), "WatchAdButton");
    ASSERT_TRUE(Press("PrizeCase/BackButton"));
    EXPECT_FALSE(ClaimShown());
    EXPECT_EQ(Spawner2()->_currentSlotsCount(), 0);
    Frames(1);
    EXPECT_EQ(Find("PrizeCase/Strip")->transform().ChildCount(), 0);
}

TEST_F(CaseSpinTest, AStripThatRunsOutOfSlotsStopsOnItsLastSlot) {
    OpenCase(true);
    ASSERT_TRUE(Press("PrizeCase/SpinButton"));
    // More slots to pass than the strip holds.
    Case()->SlotsToEnd = 1000;
    ASSERT_TRUE(RunUntil([&] { return !Case()->IsCaseOpened; }, 30.0));
    const auto& slots = Spawner2()->slots();
    ASSERT_FALSE(slots.empty());
    ASSERT_TRUE(ClaimShown());
    EXPECT_EQ(Claim()->prizeData(), slots.back()->GetComponent<PrizeHolderSlot>()->_prize);
    EXPECT_NEAR(slots.back()->transform().Position().x, MarkerX(), 1.0f);
}

TEST_F(CaseSpinTest, OnlyAWatchedVideoUnlocksASpinAndTwoPressesRideOnOneVideo) {
    OpenCase(false);
    ASSERT_TRUE(WaitRewardedReady());
    ASSERT_TRUE(Press("PrizeCase/WatchAdButton"));
    ASSERT_TRUE(ads->FinishRewarded(false));  // abandoned
    EXPECT_EQ(Controls(), "WatchAdButton");
    EXPECT_EQ(CaseAccess(), -1);

    ASSERT_TRUE(WaitRewardedReady());
    ASSERT_TRUE(Press("PrizeCase/WatchAdButton"));
    ASSERT_TRUE(Press("PrizeCase/WatchAdButton"));
    ASSERT_TRUE(ads->FinishRewarded(true));
    EXPECT_EQ(CaseAccess(), 3);
    EXPECT_EQ(Controls(), "SpinButton");
    EXPECT_TRUE(ButtonAt("PrizeCase/SpinButton")->interactable());
    ASSERT_TRUE(Press("PrizeCase/SpinButton"));
    EXPECT_EQ(CaseAccess(), 0);
}

}  // namespace
}  // namespace cardrive::testing
