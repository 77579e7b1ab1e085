#pragma once

#include <functional>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace cardrive {

// One mission on a chapter page: its number (from 1), its best stars and, until it is open, a
// lock.
class MissionSelectButton : public platform::Component {
  public:
    static void Reflect(platform::TypeBuilder<MissionSelectButton>& type);

    void Initialize(std::function<void()> _pressAction, int currentLevel, bool IsMissionOpened);
    void SetLock();
    void SetResults(int _starsCount);

    platform::Ref<platform::Button> _button;
    platform::Ref<platform::GameObject> _lock;
    platform::Ref<platform::Text> _levelNumberText;
    std::vector<platform::Ref<platform::GameObject>> _starsLock;
};

// The overlay of a chapter that is not open yet: what it takes, and the control that opens it.
class ChapterLock : public platform::Component {
  public:
    static void Reflect(platform::TypeBuilder<ChapterLock>& type);

    void Initialize(std::function<void()> _buy, int _starsToUnlock);

    platform::Ref<platform::Button> _buyButton;
    platform::Ref<platform::Text> _text;
};

}  // namespace cardrive
