#pragma once

#include <vector>

#include "career/ChapterInfo.h"
#include "career/ChapterPage.h"
#include "career/RewardHandler.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "shell/SceneLoaderSystem.h"

namespace cardrive {

// The career selection screen of the garage: one page per chapter, built from the stored
// results each time the screen is shown. Pressing an open mission stores the choice and opens
// the career mission scene.
class MissionCarierSelecter : public platform::Component {
  public:
    static void Reflect(platform::TypeBuilder<MissionCarierSelecter>& type);

    void OnEnable() override;

    void SpawnChapter(int index);
    void SelectChapter(int index);
    // Shows the page of the chapter played last (the stored current chapter).
    void SelectCurrentChapter();
    void SelectLevel(int chapterIndex, int missionindex);

    const std::vector<platform::Ref<ChapterPage>>& pages() const { return _pages; }

    std::vector<ChapterInfo> _chapterInfo;
    platform::TemplateRef _chapterPagePrefab;
    bool IsUsingDifferentScenesForChapters = false;
    int _additionalOpenLevels = 1;

  private:
    // Pages of an earlier showing: they go, so each showing reads the store afresh.
    void ClearPages();

    platform::Ref<SceneLoaderSystem> _sceneLoader;
    platform::Ref<platform::Button> _previousPageButton;
    platform::Ref<platform::Button> _nextPageButton;
    platform::Ref<RewardHandler> _handler;
    std::vector<platform::Ref<ChapterPage>> _pages;
};

}  // namespace cardrive
