/*
 * Builds a chapter's page from its ChapterInfo and the stored results, which it reads afresh on
 * each query. Initialize copies the record, finds how far the player has come, then makes the
 * buttons, the lock and the reward control. Pages are linked backwards: BuyChapter asks the
 * previous page for its stars, so that page must have been initialized for its own chapter first.
 */
#include "career/ChapterPage.h"

#include "career/ChapterRewardClaim.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/ObjectTemplate.h"
#include "platform/prefs/PreferencesStore.h"
#include "shell/SavedState.h"
#include "shell/StringConstants.h"

namespace cardrive {

using platform::Ref;

void ChapterPage::Reflect(platform::TypeBuilder<ChapterPage>& type) {
    type.Field("Lock", &ChapterPage::Lock)
        .Field("_starsCountText", &ChapterPage::_starsCountText)
        .Field("_titleText", &ChapterPage::_titleText)
        .Field("_finalRewardIcon", &ChapterPage::_finalRewardIcon)
        .Field("_claimButton", &ChapterPage::_claimButton)
        .Field("_buttonParent", &ChapterPage::_buttonParent)
        .Field("IsUsingLock", &ChapterPage::IsUsingLock)
        .Operation("BuyChapter", &ChapterPage::BuyChapter);
}

// ChapterRewardClaim composes the same key from the same constant and order of numbers; the two
// must stay alike, or page and reward would read different results.
std::string ChapterPage::ResultKey(int mission) const {
    return ComposeKey(StringConstants::CarierMissionResultKey, _chapterNumber, mission);
}

std::string ChapterPage::UnlockKey() const {
    return ComposeKey(StringConstants::CarierChapterUnlockKey, _chapterNumber);
}

void ChapterPage::Initialize(LevelSelectAction _levelSelectAction, int chapterNumber,
                             int additionalOpenedMission, ChapterPage* previousPage,
                             const ChapterInfo& _info, RewardHandler* handler) {
    _container = _info._reward;
    missionsCount = _info._missionsCount;
    _buttonPrefab = _info._chapterButtonPrefab;
    _starsToUnlock = _info._starsToOpen;
    _handler = Ref<RewardHandler>(handler);
    _previousPage = Ref<ChapterPage>(previousPage);
    _chapterNumber = chapterNumber;

    // Gaps do not matter, only the highest passed mission. With 0 and 3 passed and two additional,
    // missions 0 to 5 are open. With none passed the value stays 0, so the first mission is open
    // whenever the addition is not negative.
    int lastPassed = 0;
    for (int i = 0; i < missionsCount; ++i) {
        if (CheckMissionPassed(i)) lastPassed = i;
    }
    if (platform::Text* text = _starsCountText.Get())
        text->SetText(std::to_string(CountCurrentStars()) + "/" +
                      std::to_string(missionsCount * 3));
    if (platform::Text* title = _titleText.Get())
        title->SetText("Chapter " + std::to_string(chapterNumber + 1));
    GenerateButtons(lastPassed + additionalOpenedMission, std::move(_levelSelectAction));
    // The first chapter has no chapter before it to earn stars in, so it is never locked.
    if (_chapterNumber != 0 && IsUsingLock) SetLock();
    ChapterRewardClaim::SetUpControl(_claimButton.Get(), _finalRewardIcon.Get(),
                                     _info._chapterFinishReward, _chapterNumber, missionsCount,
                                     _container, _handler);
}

int ChapterPage::CountCurrentStars() const {
    int stars = 0;
    for (int i = 0; i < missionsCount; ++i) {
        if (CheckMissionPassed(i)) stars += GetMissionStars(i);
    }
    return stars;
}

// The presence of the key decides, not its value: a stored result of 0 stars still counts as
// passed.
bool ChapterPage::CheckMissionPassed(int index) const {
    const auto* prefs = world().services().prefs;
    return prefs && prefs->HasKey(ResultKey(index));
}

int ChapterPage::GetMissionStars(int index) const {
    const auto* prefs = world().services().prefs;
    return prefs ? prefs->GetInt(ResultKey(index), 0) : 0;
}

void ChapterPage::GenerateButtons(int lastOpenedMissionIndex,
                                  LevelSelectAction _buttonPressAction) {
    platform::GameObject* parent = _buttonParent.Get();
    for (int index = 0; index < missionsCount; ++index) {
        auto* button = platform::InstantiateAs<MissionSelectButton>(
            world(), _buttonPrefab, parent ? &parent->transform() : nullptr);
        if (!button) return;  // reported by the instantiation
        const int chapter = _chapterNumber;
        // Each button gets its own copy of the action and the two numbers, so the press does not
        // reach back into the page.
        button->Initialize([press = _buttonPressAction, chapter, index] { press(chapter, index); },
                           index, index <= lastOpenedMissionIndex);
        if (CheckMissionPassed(index)) button->SetResults(GetMissionStars(index));
    }
}

void ChapterPage::SetLock() {
    auto* prefs = world().services().prefs;
    if (prefs && ReadMarker(*prefs, UnlockKey())) return;
    ChapterLock* lock = Lock.Get();
    if (!lock) return;
    // The lock's callback holds a Ref and not a bare this, so a press after the page is gone does
    // nothing.
    Ref<ChapterPage> self(this);
    lock->Initialize(
        [self] {
            if (ChapterPage* page = self.Get()) page->BuyChapter();
        },
        _starsToUnlock);
    lock->gameObject().SetActive(true);
}

// Tests the stars again at the press, so with 20 needed, 19 change nothing. Stars are compared,
// not spent, and the stored marker keeps SetLock from showing the lock next time.
void ChapterPage::BuyChapter() {
    ChapterPage* previous = _previousPage.Get();
    if (!previous || previous->CountCurrentStars() < _starsToUnlock) return;
    if (auto* prefs = world().services().prefs) WriteMarker(*prefs, UnlockKey(), true);
    if (ChapterLock* lock = Lock.Get()) lock->gameObject().SetActive(false);
}

}  // namespace cardrive
