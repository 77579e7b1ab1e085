/*
 * Drives the two panels that end a mission. The win panel wires its buttons in Initialize, and
 * separate calls then fill in stars and reward text. Its next button passes the chosen mission on
 * through the preferences, which are written before the scene load is requested. The lose panel
 * wires only restart and removes itself once that has run.
 */
#include "career/WinPanel.h"

#include "platform/core/World.h"
#include "platform/prefs/PreferencesStore.h"
#include "shell/SavedState.h"
#include "shell/StringConstants.h"

namespace cardrive {

using platform::Ref;

void WinPanel::Reflect(platform::TypeBuilder<WinPanel>& type) {
    type.Field("_sceneLoader", &WinPanel::_sceneLoader)
        .Field("_restartButton", &WinPanel::_restartButton)
        .Field("_backToMenuButton", &WinPanel::_backToMenuButton)
        .Field("_nextButton", &WinPanel::_nextButton)
        .Field("_rewardAmountText", &WinPanel::_rewardAmountText)
        .Field("_stars", &WinPanel::_stars)
        .Operation("Back", &WinPanel::Back)
        .Operation("Disable", &WinPanel::Disable);
}

// The restart action is the whole click handler: unlike the lose panel, this one does not destroy
// itself on restart, so the action has to deal with it. The next button is set up even when there
// is no restart button.
void WinPanel::Initialize(std::function<void()> _restart) {
    if (platform::Button* restart = _restartButton.Get())
        restart->onClick.Subscribe(this, std::move(_restart));
    NextMission();
}

// Prepares the next button rather than moving on at once; the move happens in the click handler.
void WinPanel::NextMission() {
    platform::Button* next = _nextButton.Get();
    auto* prefs = world().services().prefs;
    if (!next || !prefs) return;
    const int nextMission =
        prefs->GetInt(StringConstants::CurrentMissionKey, SavedDefaults::CurrentMission) + 1;
    // After mission 8 the next is 9, which is still allowed; after mission 9 it would be 10, so
    // the button is disabled and gets no handler.
    if (nextMission > LastMissionIndex) {
        next->SetInteractable(false);
        return;
    }
    // The chapter just played, read now: the next mission is the one after it in that chapter.
    const int chapter =
        prefs->GetInt(StringConstants::CurrentChapterKey, SavedDefaults::CurrentChapter);
    // Chapter and mission are captured by value, so a later change to the stored keys does not
    // alter where the click leads.
    Ref<WinPanel> self(this);
    next->onClick.Subscribe(this, [self, chapter, nextMission] {
        WinPanel* panel = self.Get();
        if (!panel) return;
        auto* store = panel->world().services().prefs;
        // Both keys are stored before LoadLevel, so the scene being loaded can read the new
        // choice.
        store->SetInt(StringConstants::CurrentChapterKey, chapter);
        store->SetInt(StringConstants::CurrentMissionKey, nextMission);
        if (SceneLoaderSystem* flow = panel->_sceneLoader.Get())
            flow->LoadLevel(StringConstants::CarierSceneKey);
    });
}

// Lights stars from the front of the list: 2 activates entries 0 and 1. None is switched off here,
// so the star objects must start inactive for the count to show correctly. An amount above the
// list size lights them all.
void WinPanel::AddStars(int _starsAmount) {
    if (_starsAmount < 1) return;
    for (int i = 0; i < _starsAmount && i < static_cast<int>(_stars.size()); ++i) {
        if (platform::GameObject* star = _stars[static_cast<std::size_t>(i)].Get())
            star->SetActive(true);
    }
    // Three is the highest score StarScore gives, so a replay could not improve it and restart is
    // hidden.
    if (_starsAmount == 3) {
        if (platform::Button* restart = _restartButton.Get())
            restart->gameObject().SetActive(false);
    }
}

// Only writes text; the payment itself is done by RewardHandler.
void WinPanel::ShowReward(const RewardContainer& reward) {
    platform::Text* text = _rewardAmountText.Get();
    if (!text) return;
    // Money entries are summed and cars only counted: 100, 50 and one car read "+150  and  a new
    // car". Two cars alone read "2 new cars", and an empty container clears the text.
    int money = 0;
    int cars = 0;
    for (const RewardContainer::Reward& r : reward._rewards) {
        if (r._type == RewardContainer::RewardType::Money) money += r._data;
        if (r._type == RewardContainer::RewardType::Car) ++cars;
    }
    std::string line;
    if (money != 0) line = "+" + std::to_string(money);
    if (cars > 0)
        line += std::string(line.empty() ? "" : "  and  ") +
                (cars == 1 ? "a new car" : std::to_string(cars) + " new cars");
    text->SetText(line);
}

void WinPanel::Back() {
    if (SceneLoaderSystem* flow = _sceneLoader.Get()) flow->LoadMenu();
}

// Destroys the panel's whole object rather than hiding it, so it cannot be shown again.
void WinPanel::Disable() {
    world().Destroy(&gameObject());
}

void LosePanel::Reflect(platform::TypeBuilder<LosePanel>& type) {
    type.Field("_sceneLoader", &LosePanel::_sceneLoader)
        .Field("_restartButton", &LosePanel::_restartButton)
        .Field("_reasonText", &LosePanel::_reasonText)
        .Operation("BackToGarage", &LosePanel::BackToGarage);
}

void LosePanel::Initialize(std::function<void()> _restart) {
    platform::Button* restart = _restartButton.Get();
    if (!restart) return;
    Ref<LosePanel> self(this);
    // The restart action runs first and may take this panel down with it, so the panel is looked
    // up again through the reference before it is destroyed.
    restart->onClick.Subscribe(this, [self, restartAction = std::move(_restart)] {
        if (restartAction) restartAction();
        if (LosePanel* panel = self.Get()) panel->world().Destroy(&panel->gameObject());
    });
}

void LosePanel::ShowReason(const std::string& reason) {
    if (platform::Text* text = _reasonText.Get()) text->SetText(reason);
}

void LosePanel::BackToGarage() {
    if (SceneLoaderSystem* flow = _sceneLoader.Get()) flow->LoadMenu();
}

}  // namespace cardrive
