#pragma once

#include <functional>
#include <memory>

#include "career/ChapterInfo.h"
#include "career/MissionSelectButton.h"
#include "career/RewardHandler.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/Image.h"

namespace cardrive {

// The page of one chapter: its star total, a button per mission (open up to a number of
// missions past the last one passed) and, for a later chapter, a lock until the chapter before
// it has earned enough stars. Everything shown is read from the stored mission results.
class ChapterPage : public platform::Component {
  public:
    using LevelSelectAction = std::function<void(int chapter, int mission)>;

    static void Reflect(platform::TypeBuilder<ChapterPage>& type);

    void Initialize(LevelSelectAction _levelSelectAction, int chapterNumber,
                    int additionalOpenedMission, ChapterPage* previousPage,
                    const ChapterInfo& _info, RewardHandler* handler);
    int CountCurrentStars() const;
    bool CheckMissionPassed(int index) const;
    int GetMissionStars(int index) const;
    void GenerateButtons(int lastOpenedMissionIndex, LevelSelectAction _buttonPressAction);
    void SetLock();
    void BuyChapter();

    int chapterNumber() const { return _chapterNumber; }

    platform::Ref<ChapterLock> Lock;
    platform::Ref<platform::Text> _starsCountText;
    platform::Ref<platform::Text> _titleText;
    platform::Ref<platform::Image> _finalRewardIcon;
    platform::Ref<platform::Button> _claimButton;
    platform::Ref<platform::GameObject> _buttonParent;
    bool IsUsingLock = true;

  private:
    std::string ResultKey(int mission) const;
    std::string UnlockKey() const;

    std::shared_ptr<const RewardContainer> _container;
    platform::Ref<RewardHandler> _handler;
    int missionsCount = 0;
    int _chapterNumber = 0;
    int _starsToUnlock = 0;
    platform::TemplateRef _buttonPrefab;
    platform::Ref<ChapterPage> _previousPage;
};

}  // namespace cardrive
