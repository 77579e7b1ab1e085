/*
 * Shows a mission's state on its select button and the unlock terms on a chapter's lock.
 * Initialize sets the number, the press action and, if needed, the lock; SetResults then switches
 * on the earned stars. Neither step switches a lock or star off again, so both rely on the state
 * the objects start in.
 */
#include "career/MissionSelectButton.h"

#include <string>

namespace cardrive {

void MissionSelectButton::Reflect(platform::TypeBuilder<MissionSelectButton>& type) {
    type.Field("_button", &MissionSelectButton::_button)
        .Field("_lock", &MissionSelectButton::_lock)
        .Field("_levelNumberText", &MissionSelectButton::_levelNumberText)
        .Field("_starsLock", &MissionSelectButton::_starsLock);
}

void MissionSelectButton::Initialize(std::function<void()> _pressAction, int currentLevel,
                                     bool IsMissionOpened) {
    if (platform::Button* button = _button.Get())
        button->onClick.Subscribe(this, std::move(_pressAction));
    // The press action is subscribed even for a locked mission; what holds it back is the button
    // being made non-interactable.
    if (!IsMissionOpened) SetLock();
    if (platform::Text* text = _levelNumberText.Get())
        text->SetText(std::to_string(currentLevel + 1));
}

void MissionSelectButton::SetLock() {
    if (platform::Button* button = _button.Get()) button->SetInteractable(false);
    if (platform::GameObject* lock = _lock.Get()) lock->SetActive(true);
}

void MissionSelectButton::SetResults(int _starsCount) {
    // Bounded by both the result and the list: with three entries, 2 activates the first two, 5
    // activates three, and zero or less none.
    for (int i = 0; i < _starsCount && i < static_cast<int>(_starsLock.size()); ++i) {
        if (platform::GameObject* star = _starsLock[static_cast<std::size_t>(i)].Get())
            star->SetActive(true);
    }
}

void ChapterLock::Reflect(platform::TypeBuilder<ChapterLock>& type) {
    type.Field("_buyButton", &ChapterLock::_buyButton).Field("_text", &ChapterLock::_text);
}

void ChapterLock::Initialize(std::function<void()> _buy, int _starsToUnlock) {
    if (platform::Button* button = _buyButton.Get()) {
        // Cleared first so that a repeated Initialize leaves one buy action, not several run by a
        // single press.
        button->RemoveAllListeners();
        button->onClick.Subscribe(this, std::move(_buy));
    }
    if (platform::Text* text = _text.Get())
        text->SetText("You need to get " + std::to_string(_starsToUnlock) +
                      " stars in previous chapter");
}

}  // namespace cardrive
