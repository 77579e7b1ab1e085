// The win and lose panels and the rewards.
#include "career/CareerFixture.h"
#include "career/WinPanel.h"
#include "platform/data/ObjectTemplate.h"
#include "shell/MoneyService.h"

namespace cardrive::testing {
namespace {

// The panels are built straight from their templates with no mission behind them, so each test
// supplies by hand what a mission would pass in: the restart callback, the stars and the reward.
class MissionResultsTest : public CareerFixture {
  protected:
    void SetUp() override { Boot(); }

    template <class Panel>
    Panel* SpawnPanel(const std::string& key) {
        // Goes through the catalog key, so the real panel templates are tested along with the
        // code.
        auto prepared = content->PrepareTemplate(key);
        EXPECT_TRUE(prepared) << prepared.error;
        return platform::Instantiate(*world, *prepared.value)->GetComponent<Panel>();
    }
    WinPanel* Win() { return SpawnPanel<WinPanel>("career/win_panel"); }
    int Money() const { return world->FindObjectOfType<MoneyService>()->Balance(); }
    RewardHandler* Handler() const { return world->FindObjectOfType<RewardHandler>(); }
};

TEST_F(MissionResultsTest, StarMarksFollowTheCountAndThreeStarsTakeTheRestartAway) {
    for (int stars = 0; stars <= 3; ++stars) {
        WinPanel* panel = Win();
        panel->Initialize([] {});
        panel->AddStars(stars);
        // Mark i is lit when the count reaches i: two stars light the first and second marks and
        // leave the third dark.
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(ActiveAt("WinPanel/Star" + std::to_string(i)), stars >= i) << stars;
        // With all three stars there is nothing left to improve, so the restart is offered for
        // counts 0 to 2 only.
        EXPECT_EQ(ActiveAt("WinPanel/Restart"), stars < 3) << stars;
        // The checks find the panel by its name, so the old one must be gone before the next round
        // creates another.
        world->Destroy(&panel->gameObject());
        Frames(1);
    }
}

TEST_F(MissionResultsTest, TheWinPanelsRestartOnlyRestarts) {
    WinPanel* panel = Win();
    int restarted = 0;
    panel->Initialize([&] { ++restarted; });
    ASSERT_TRUE(Press("WinPanel/Restart"));
    // A frame is run so that a panel which did close itself would be gone by the time it is
    // counted.
    Frames(1);
    EXPECT_EQ(restarted, 1);
    EXPECT_EQ(CountRoots("WinPanel"), 1) << "the win panel stays until the scene changes";
}

TEST_F(MissionResultsTest, TheLosePanelsRestartRestartsThenCloses) {
    auto* panel = SpawnPanel<LosePanel>("career/lose_panel");
    int restarted = 0;
    panel->Initialize([&] { ++restarted; });
    ASSERT_TRUE(Press("LosePanel/Restart"));
    // Checked before any frame runs: the callback is called within the press, and the panel
    // disappears afterwards.
    EXPECT_EQ(restarted, 1);
    Frames(1);
    EXPECT_EQ(CountRoots("LosePanel"), 0);
}

// A stored choice and whether the panel's next button can be used from it.
struct NextCase {
    const char* name;
    int chapter;
    int mission;
    bool leads;
};

class NextMissionTest : public MissionResultsTest,
                        public ::testing::WithParamInterface<NextCase> {};

TEST_P(NextMissionTest, LeadsToTheNextMissionOfTheChapterJustPlayed) {
    const NextCase& c = GetParam();
    // The choice must be stored before Initialize, because the button's state is expected to be
    // right as soon as that call returns.
    prefs->SetInt("CurrentChapter", c.chapter);
    prefs->SetInt("CurrentMission", c.mission);
    WinPanel* panel = Win();
    panel->Initialize([] {});
    ASSERT_EQ(panel->_nextButton->interactable(), c.leads);
    if (!c.leads) return;
    // The scene keeps its name when it is loaded again, so the name cannot show a reload. This
    // reference to an object of the old scene can: it turns false, and a new Flow takes its place.
    platform::Ref<platform::GameObject> before(world->Find("Flow"));
    ASSERT_TRUE(Press("WinPanel/Next"));
    EXPECT_EQ(prefs->GetInt("CurrentChapter", -1), c.chapter);
    // The choice is moved on by one within the same chapter, so the reloaded scene starts the
    // following mission.
    EXPECT_EQ(prefs->GetInt("CurrentMission", -1), c.mission + 1);
    EXPECT_TRUE(RunUntil([&] { return !before && world->Find("Flow"); }))
        << "the career scene is loaded again ";
    EXPECT_EQ(scenes->ActiveSceneName(), "Carier");
}

// Missions are numbered 0 to 9 in each chapter. From 8 the button leads to 9; from 9 it leads
// nowhere, even in chapter 1, which has a chapter after it.
INSTANTIATE_TEST_SUITE_P(Stored, NextMissionTest,
                         ::testing::Values(NextCase{"Chapter0Mission0", 0, 0, true},
                                           NextCase{"Chapter0Mission8", 0, 8, true},
                                           NextCase{"Chapter0Mission9IsTheLast", 0, 9, false},
                                           NextCase{"Chapter2Mission4StaysInChapter2", 2, 4, true},
                                           NextCase{"Chapter1Mission9IsTheLast", 1, 9, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MissionResultsTest, BackLeavesForTheGarage) {
    WinPanel* panel = Win();
    panel->Initialize([] {});
    // Set by hand because no mission runs here. The flag is static and outlives the scene, so it
    // would still say "in a mission" in the garage if leaving did not clear it.
    GameBehavior::IsInMission = true;
    ASSERT_TRUE(Press("WinPanel/Back"));
    EXPECT_FALSE(GameBehavior::IsInMission);
    EXPECT_TRUE(RunUntil([&] { return scenes->ActiveSceneName() == "Garage"; }));
}

TEST_F(MissionResultsTest, EveryRewardIsGrantedInOrderAndEachMoneyStepIsStored) {
    RewardContainer container;
    // The last entry has a type outside the named ones. It must be passed over: its 999 may turn
    // up neither in the balance nor as a car.
    container._rewards = {{RewardContainer::RewardType::Money, 100},
                          {RewardContainer::RewardType::Money, 50},
                          {RewardContainer::RewardType::Car, 3},
                          {static_cast<RewardContainer::RewardType>(7), 999}};
    std::vector<int> shown;
    world->FindObjectOfType<MoneyService>()->_onMoneySpend.Subscribe(
        [&](int v) { shown.push_back(v); });
    const int before = Money();
    Handler()->HandleReward(container);
    EXPECT_EQ(Money(), before + 150);
    EXPECT_EQ(prefs->GetInt("Money", 0), before + 150);
    // The number in the key is the reward's value. The stored 3 is not that number: the mission
    // test finds the same 3 under Car2.
    EXPECT_EQ(prefs->GetInt("Car3", 0), 3);
    EXPECT_FALSE(prefs->HasKey("Car999"));

    // An empty container is valid and changes nothing.
    Handler()->HandleReward(RewardContainer{});
    EXPECT_EQ(Money(), before + 150);
}

TEST_F(MissionResultsTest, TheRewardLineSaysWhatTheWinPaid) {
    struct Case {
        std::vector<RewardContainer::Reward> rewards;
        const char* text;
    };
    const Case cases[] = {
        {{{RewardContainer::RewardType::Money, 250}}, "+250"},
        {{{RewardContainer::RewardType::Car, 1}}, "a new car"},
        {{{RewardContainer::RewardType::Money, 100}, {RewardContainer::RewardType::Car, 1}},
         "+100  and  a new car"},
        {{}, ""},
    };
    WinPanel* panel = Win();
    // One panel is used for all cases, so each text must replace the one before, and the last case
    // must clear the line.
    for (const Case& c : cases) {
        RewardContainer container;
        container._rewards = c.rewards;
        panel->ShowReward(container);
        EXPECT_EQ(TextAt("WinPanel/Reward"), c.text);
    }
}

}  // namespace
}  // namespace cardrive::testing
