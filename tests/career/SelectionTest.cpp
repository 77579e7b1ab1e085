// The career selection screen: chapter pages, open and locked missions, stars, chapter locks.
#include "career/CareerFixture.h"
#include "career/MissionCarierSelecter.h"

namespace cardrive::testing {
namespace {

// The page a chapter is built from. The lock starts hidden although every page has IsUsingLock
// set, so whether it appears is left to the code under test.
const char* PageTemplate() {
    return R"({ "name": "Page", "id": "root", "components": [
    { "type": "ChapterPage", "Lock": "#lock:ChapterLock", "_starsCountText": "#stars:Text",
      "_buttonParent": "#buttons", "IsUsingLock": true } ],
  "children": [
    { "name": "Stars", "id": "stars", "components": [ { "type": "Text" } ] },
    { "name": "Buttons", "id": "buttons" },
    { "name": "Lock", "id": "lock", "active": false, "components": [
        { "type": "ChapterLock", "_buyButton": "#buy:Button", "_text": "#lockText:Text" } ],
      "children": [ { "name": "Text", "id": "lockText", "components": [ { "type": "Text" } ] },
                    { "name": "Buy", "id": "buy", "components": [ { "type": "Button" } ] } ] } ] })";
}

// The lock and all three star marks start hidden, so any that a test finds active was turned on
// from the stored results. The order of _starsLock is the order in which the marks fill.
const char* ButtonTemplate() {
    return R"({ "name": "MissionButton", "id": "root", "components": [ { "type": "Button" },
    { "type": "MissionSelectButton", "_button": "#root:Button", "_lock": "#lock",
      "_levelNumberText": "#number:Text", "_starsLock": ["#s1", "#s2", "#s3"] } ],
  "children": [ { "name": "Number", "id": "number", "components": [ { "type": "Text" } ] },
                { "name": "Lock", "id": "lock", "active": false },
                { "name": "Star1", "id": "s1", "active": false },
                { "name": "Star2", "id": "s2", "active": false },
                { "name": "Star3", "id": "s3", "active": false } ] })";
}

// Every chapter has ten missions and uses the same button template; only the number of stars
// needed to open it differs.
std::string Chapter(int starsToOpen) {
    return R"({ "_missionsCount": 10, "_starsToOpen": )" + std::to_string(starsToOpen) +
           R"(, "_chapterButtonPrefab": "template:career/mission_button" })";
}

// The selection screen is placed in the garage scene and starts inactive. Tests write results into
// the store, show the screen, and read what it built from them.
class SelectionTest : public CareerFixture {
  protected:
    void SetUp() override {
        // The templates and their catalog keys are written before the scene is booted, since the
        // scene refers to them by key.
        WriteAsset("templates/page.json", PageTemplate());
        WriteAsset("templates/mission_button.json", ButtonTemplate());
        catalog.emplace_back("career/page", "templates/page.json");
        catalog.emplace_back("career/mission_button", "templates/mission_button.json");
        // Three chapters that need 0, 12 and 12 stars, with one additional level open beyond what
        // has been won.
        WriteAsset("scenes/Garage.json",
                   CareerScene(R"(,
  { "name": "Career", "id": "career", "active": false, "components": [
      { "type": "MissionCarierSelecter", "_sceneLoader": "#flow:SceneLoaderSystem",
        "_chapterPagePrefab": "template:career/page", "_handler": "#flow:RewardHandler",
        "_additionalOpenLevels": 1, "_chapterInfo": [)" +
                               Chapter(0) + ", " + Chapter(12) + ", " + Chapter(12) + "] } ] }"));
        Boot("Garage");
    }
    // Shows the screen, as the garage's career button does.
    MissionCarierSelecter* Open() {
        platform::GameObject* screen = world->Find("Career");
        // Results are read when the screen goes from hidden to shown. Calling this while it is
        // already shown keeps the same pages, so a test must call Close before it can see a
        // changed store.
        screen->SetActive(true);
        return screen->GetComponent<MissionCarierSelecter>();
    }
    void Close() { world->Find("Career")->SetActive(false); }
    // Opens the screen as a side effect, so results have to be stored before the first call. The
    // pointer holds until the screen is closed and shown again.
    ChapterPage* Page(int chapter) {
        return Open()->pages().at(static_cast<std::size_t>(chapter)).Get();
    }
    platform::GameObject* ButtonOf(ChapterPage* page, int mission) {
        std::vector<MissionSelectButton*> buttons;
        // Inactive objects are included because pages start hidden. The buttons come in mission
        // order, so the position found is the mission's index.
        page->gameObject().GetComponentsInChildren(buttons, true);
        return &buttons.at(static_cast<std::size_t>(mission))->gameObject();
    }
    // The indices of the missions a chapter's page offers.
    std::vector<int> OpenMissions(ChapterPage* page) {
        std::vector<int> open;
        for (int i = 0; i < 10; ++i) {
            if (ButtonOf(page, i)->GetComponent<platform::Button>()->interactable())
                open.push_back(i);
        }
        return open;
    }
    int StarMarks(ChapterPage* page, int mission) {
        int marks = 0;
        for (int i = 1; i <= 3; ++i)
            marks += ButtonOf(page, mission)->FindChild("Star" + std::to_string(i))->activeSelf()
                         ? 1
                         : 0;
        return marks;
    }
    void Won(int chapter, int mission, int stars) {
        // Writes a result as a win would leave it, without playing: chapter 2, mission 3 goes
        // under the ending 23.
        prefs->SetInt("CarierMissionResult" + std::to_string(chapter) + std::to_string(mission),
                      stars);
    }
};

TEST_F(SelectionTest, AFreshInstallationOpensTheFirstTwoMissionsOfEveryChapter) {
    MissionCarierSelecter* screen = Open();
    ASSERT_EQ(screen->pages().size(), 3u);
    for (int chapter = 0; chapter < 3; ++chapter) {
        ChapterPage* page = Page(chapter);
        EXPECT_FALSE(page->gameObject().activeSelf()) << "every page starts hidden";
        // With nothing won, the first mission is open and the one additional level adds the
        // second, in every chapter.
        EXPECT_EQ(OpenMissions(page), (std::vector<int>{0, 1})) << chapter;
        // Ten missions with three stars each make the total of 30.
        EXPECT_EQ(page->gameObject().FindChild("Stars")->GetComponent<platform::Text>()->text(),
                  "0/30");
        // Players see numbers from 1, so index 4 is labelled 5.
        EXPECT_EQ(ButtonOf(page, 4)->FindChild("Number")->GetComponent<platform::Text>()->text(),
                  "5");
        EXPECT_TRUE(ButtonOf(page, 4)->FindChild("Lock")->activeSelf());
        EXPECT_FALSE(ButtonOf(page, 1)->FindChild("Lock")->activeSelf());
    }
    // No choice has been stored yet, so the current chapter is chapter 0.
    screen->SelectCurrentChapter();
    EXPECT_TRUE(Page(0)->gameObject().activeSelf());
}

TEST_F(SelectionTest, WinningMissionZeroOpensNothingNewWinningMissionOneOpensTheThird) {
    Won(0, 0, 3);
    // Winning index 0 opens up to index 0 + 1, which was open already. The win at index 1 below is
    // the first to move the limit, to 2.
    EXPECT_EQ(OpenMissions(Page(0)), (std::vector<int>{0, 1}));
    Close();
    Won(0, 1, 1);
    EXPECT_EQ(OpenMissions(Page(0)), (std::vector<int>{0, 1, 2}));
    // The best results of the chapter added up: 3 from the first mission and 1 from the second.
    EXPECT_EQ(Page(0)->gameObject().FindChild("Stars")->GetComponent<platform::Text>()->text(),
              "4/30");
    EXPECT_EQ(OpenMissions(Page(1)), (std::vector<int>{0, 1})) << "chapters count apart";
}

TEST_F(SelectionTest, StarMarksShowTheBestResult) {
    Won(0, 3, 2);
    EXPECT_EQ(StarMarks(Page(0), 3), 2);
    EXPECT_EQ(StarMarks(Page(0), 2), 0);
}

TEST_F(SelectionTest, EachShowingReadsTheStoreAfreshWithoutPilingUpPages) {
    Open();
    Close();
    Won(2, 0, 3);
    MissionCarierSelecter* screen = Open();
    // Gives the pages of the first showing a frame to be removed before any are counted.
    Frames(1);
    ASSERT_EQ(screen->pages().size(), 3u);
    std::vector<ChapterPage*> pages;
    // Counted in the object tree as well as in the screen's own list, since old pages could be
    // dropped from the list and still stand under the screen.
    world->Find("Career")->GetComponentsInChildren(pages, true);
    EXPECT_EQ(pages.size(), 3u);
    EXPECT_EQ(Page(2)->CountCurrentStars(), 3);
}

TEST_F(SelectionTest, AChapterUnlocksAtExactlyItsStarsAndStaysUnlocked) {
    // Three missions at 3 stars make 9, and the 2 below bring it to 11, one short of what chapter
    // 1 asks for.
    for (int m = 0; m < 3; ++m) Won(0, m, 3);
    Won(0, 3, 2);  // 11 stars in chapter 0
    ChapterPage* page = Page(1);
    Open()->SelectChapter(1);
    platform::GameObject* lock = page->gameObject().FindChild("Lock");
    ASSERT_TRUE(lock->activeSelf());
    EXPECT_EQ(lock->FindChild("Text")->GetComponent<platform::Text>()->text(),
              "You need to get 12 stars in previous chapter");
    // The button can be pressed even with too few stars. The press succeeds, but it neither hides
    // the lock nor stores anything.
    ASSERT_TRUE(lock->FindChild("Buy")->GetComponent<platform::Button>()->Press());
    EXPECT_TRUE(lock->activeSelf()) << "11 of 12 stars";
    EXPECT_FALSE(prefs->HasKey("ChapterUnlock1"));

    Close();
    Won(0, 4, 1);  // 12
    // Fetched again because showing the screen anew built new pages; the earlier page and lock
    // pointers must not be used after this.
    page = Page(1);
    Open()->SelectChapter(1);
    lock = page->gameObject().FindChild("Lock");
    ASSERT_TRUE(lock->FindChild("Buy")->GetComponent<platform::Button>()->Press());
    EXPECT_FALSE(lock->activeSelf());
    EXPECT_EQ(prefs->GetInt("ChapterUnlock1", 0), 3);

    Close();
    // The lock is now decided by the stored unlock: these are new pages, and nobody has pressed
    // the button on them.
    EXPECT_FALSE(Page(1)->gameObject().FindChild("Lock")->activeSelf()) << "on a later visit too";
    EXPECT_TRUE(Page(2)->gameObject().FindChild("Lock")->activeSelf()) << "chapter 2 has its own";
}

TEST_F(SelectionTest, ChapterZeroIsNeverLocked) {
    // The page has its lock feature switched on like the others, so it is being the first chapter
    // that keeps it open.
    EXPECT_TRUE(Page(0)->IsUsingLock);
    EXPECT_FALSE(Page(0)->gameObject().FindChild("Lock")->activeSelf());
}

TEST_F(SelectionTest, PressingAMissionStoresTheChoiceAndOpensTheCareerScene) {
    MissionCarierSelecter* screen = Open();
    screen->SelectChapter(2);
    EXPECT_TRUE(Page(2)->gameObject().activeSelf());
    EXPECT_FALSE(Page(0)->gameObject().activeSelf());
    // Won index 3 opens up to 3 + 1 = 4, the mission pressed below. The screen was already
    // showing, so it is closed and opened to pick this up.
    Won(2, 3, 1);  // opens mission index 4
    Close();
    screen = Open();
    screen->SelectChapter(2);
    ASSERT_TRUE(ButtonOf(Page(2), 4)->GetComponent<platform::Button>()->Press());
    // Both numbers are stored by the press itself, before the scene changes, because the career
    // scene reads them as it loads.
    EXPECT_EQ(prefs->GetInt("CurrentChapter", -1), 2);
    EXPECT_EQ(prefs->GetInt("CurrentMission", -1), 4);
    EXPECT_TRUE(RunUntil([&] { return scenes->ActiveSceneName() == "Carier"; }));
}

TEST_F(SelectionTest, ALockedMissionCannotBePressed) {
    Open()->SelectChapter(0);
    // On a fresh store only indices 0 and 1 are open. The press reports false and must leave no
    // choice behind, or the career scene would load a locked mission.
    EXPECT_FALSE(ButtonOf(Page(0), 5)->GetComponent<platform::Button>()->Press());
    EXPECT_FALSE(prefs->HasKey("CurrentMission"));
}

}  // namespace
}  // namespace cardrive::testing
