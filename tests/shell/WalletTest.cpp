// The wallet: first start, paying at and around the price, notifications, and one balance
// shared by the wallets of different scenes.
#include <climits>

#include "ShellFixture.h"
#include "shell/MoneyService.h"
#include "shell/SavedState.h"

namespace cardrive::testing {
namespace {

// Both scenes hold a wallet on the key "Money" with one display, so a balance can be followed from
// one scene to the other through the store.
class WalletTest : public ShellFixture {
  protected:
    void SetUp() override {
        WriteProject({"Garage", "City"}, "Garage");
        WriteAsset("scenes/Garage.json", FlowScene());
        WriteAsset("scenes/City.json", FlowScene());
        Boot("Garage");
    }
    // Found anew on every call, because loading a scene destroys the old wallet.
    MoneyService& Wallet() { return *Find("Flow")->GetComponent<MoneyService>(); }
    std::string Shown() { return Find("Ui/Money")->GetComponent<platform::Text>()->text(); }
};

TEST_F(WalletTest, FirstStartShowsAndStores3000) {
    EXPECT_EQ(Shown(), "3,000");
    // The starting amount is written at once, not only shown, so the key exists before any money
    // is earned or spent.
    EXPECT_TRUE(prefs->HasKey("Money"));
    EXPECT_EQ(prefs->GetInt("Money"), SavedDefaults::Money);
}

TEST_F(WalletTest, APriceCanBePaidWhenTheBalanceCoversIt) {
    struct Case {
        int balance, price;
        bool canPay;
    };
    // Covers prices just below, at and just above the balance. A debt of 20 cannot pay even a
    // price of 0, because the balance must cover the price.
    const Case cases[] = {
        {500, 499, true},
        {500, 500, true},
        {500, 501, false},
        {0, 0, true},
        {0, 1, false},
        {-20, 0, false},
        // Spending a negative price would pay the player.
        {500, -1, false},
        {0, -3000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("balance " + std::to_string(c.balance) + ", price " + std::to_string(c.price));
        // The wallet is shared by the cases, so each one moves it by the difference: the first
        // adds 500 - 3000 = -2500, and the second, finding 1 left after paying 499, adds 499.
        // AddMoney may take the balance below zero, which the -20 case needs.
        Wallet().AddMoney(c.balance - Wallet().Balance());
        ASSERT_EQ(Wallet().Balance(), c.balance);
        ASSERT_EQ(Wallet().CanSpendMoney(c.price), c.canPay);
        // A price above the balance ends with the refusal; SpendMoney is called only for prices
        // that can be paid and for negative ones.
        if (c.canPay) {
            Wallet().SpendMoney(c.price);
            EXPECT_EQ(Wallet().Balance(), c.balance - c.price);
            EXPECT_GE(Wallet().Balance(), 0);
            EXPECT_EQ(prefs->GetInt("Money"), c.balance - c.price);
            EXPECT_EQ(Shown(), GroupedMoney(c.balance - c.price));
        } else if (c.price < 0) {
            Wallet().SpendMoney(c.price);  // asked anyway: refused
            EXPECT_EQ(Wallet().Balance(), c.balance);
            EXPECT_EQ(prefs->GetInt("Money"), c.balance);
        }
    }
}

TEST_F(WalletTest, EveryChangeNotifiesThenStoresEvenAddingNothing) {
    std::vector<int> told;
    Wallet()._onMoneySpend.Subscribe([&](int v) {
        told.push_back(v);
        // The listener runs before the write: the store still holds the old balance.
        told.push_back(prefs->GetInt("Money"));
    });
    // The wallet works from the balance it holds, not from the store. Adding 0 therefore puts 3000
    // back over the 7.
    prefs->SetInt("Money", 7);  // as if something else had written meanwhile
    Wallet().AddMoney(0);
    // The listener was given the new balance, 3000, and then read 7 from the store, which had not
    // been written yet.
    EXPECT_EQ(told, (std::vector<int>{3000, 7}));
    EXPECT_EQ(prefs->GetInt("Money"), 3000);
    EXPECT_EQ(Shown(), "3,000");
    Wallet().AddMoney(-100);
    EXPECT_EQ(Shown(), "2,900");
}

TEST_F(WalletTest, EarningsNeverWrapIntoANegativeBalance) {
    // 3000 + INT_MAX does not fit in an int, so the balance stops at INT_MAX.
    Wallet().AddMoney(INT_MAX);
    EXPECT_EQ(Wallet().Balance(), INT_MAX);
    // Subtracting INT_MIN would overflow as well. As a negative price it is refused, and the
    // balance stays.
    Wallet().SpendMoney(INT_MIN);
    EXPECT_EQ(Wallet().Balance(), INT_MAX);
    EXPECT_EQ(prefs->GetInt("Money"), INT_MAX);
}

TEST_F(WalletTest, MoneyEarnedInOneSceneShowsInTheNext) {
    ASSERT_TRUE(scenes->LoadSceneNow("City"));
    Wallet().AddMoney(250);
    // Turns false when City goes, which proves that the 3,250 below comes from Garage's new wallet
    // reading the store and not from a survivor.
    platform::Ref<MoneyService> cityWallet(&Wallet());
    ASSERT_TRUE(scenes->LoadSceneNow("Garage"));
    EXPECT_FALSE(cityWallet);
    EXPECT_EQ(Wallet().Balance(), 3250);
    EXPECT_EQ(Shown(), "3,250");
}

TEST(SavedStateTest, ComposedKeysHaveNoSeparatorSoSomePairsMeet) {
    EXPECT_EQ(ComposeKey("CarierMissionResult", 1, 4), "CarierMissionResult14");
    // Both pairs end in "112", as 1 then 12 or as 11 then 2, so a value saved for one is read for
    // the other. Whoever adds indices of two digits has to keep such pairs apart.
    EXPECT_EQ(ComposeKey("CarierMissionResult", 1, 12), ComposeKey("CarierMissionResult", 11, 2));
    EXPECT_EQ(ComposeKey("RingTuneIndex", 3, "2"), ComposeKey("RingTuneIndex", 32));
    EXPECT_EQ(ComposeKey("BodyTune", 0, "r"), "BodyTune0r");
}

// The balance reads in groups of three digits, the way the player reads money.
TEST(GroupedMoneyTest, GroupsDigitsInThrees) {
    // 999 and 1000 mark the step where the first comma appears, and the minus sign of -2500 does
    // not count as a digit of a group.
    const std::pair<int, const char*> cases[] = {
        {0, "0"},          {999, "999"},           {1000, "1,000"},
        {15000, "15,000"}, {1234567, "1,234,567"}, {-2500, "-2,500"}};
    for (const auto& [amount, text] : cases) EXPECT_EQ(GroupedMoney(amount), text) << amount;
}

}  // namespace
}  // namespace cardrive::testing
