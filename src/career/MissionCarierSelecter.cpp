/*
 * Builds the chapter pages of the career screen and turns a press on a mission into a stored
 * choice and a scene load. OnEnable discards the old pages and spawns new ones in ascending order,
 * and they stay hidden until SelectChapter or SelectCurrentChapter shows one. A page reports a
 * press through a callback that ends in SelectLevel, which writes the chapter key that
 * SelectCurrentChapter later reads.
 */
#include "career/MissionCarierSelecter.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/data/ObjectTemplate.h"
#include "platform/prefs/PreferencesStore.h"
#include "shell/SavedState.h"
#include "shell/StringConstants.h"

namespace cardrive {

using platform::Ref;

void MissionCarierSelecter::Reflect(platform::TypeBuilder<MissionCarierSelecter>& type) {
    type.Field("_sceneLoader", &MissionCarierSelecter::_sceneLoader)
        .Field("_chapterInfo", &MissionCarierSelecter::_chapterInfo)
        .Field("_chapterPagePrefab", &MissionCarierSelecter::_chapterPagePrefab)
        .Field("IsUsingDifferentScenesForChapters",
               &MissionCarierSelecter::IsUsingDifferentScenesForChapters)
        .Field("_previousPageButton", &MissionCarierSelecter::_previousPageButton)
        .Field("_nextPageButton", &MissionCarierSelecter::_nextPageButton)
        .Field("_handler", &MissionCarierSelecter::_handler)
        .Field("_additionalOpenLevels", &MissionCarierSelecter::_additionalOpenLevels)
        .Operation("SelectChapter", &MissionCarierSelecter::SelectChapter)
        .Operation("SelectCurrentChapter", &MissionCarierSelecter::SelectCurrentChapter);
}

void MissionCarierSelecter::OnEnable() {
    ClearPages();
    for (std::size_t i = 0; i < _chapterInfo.size(); ++i) SpawnChapter(static_cast<int>(i));
}

void MissionCarierSelecter::ClearPages() {
    for (const Ref<ChapterPage>& page : _pages) {
        if (ChapterPage* p = page.Get()) {
            // Hidden before it is destroyed, so its disappearance does not depend on when Destroy
            // takes effect.
            p->gameObject().SetActive(false);
            world().Destroy(&p->gameObject());
        }
    }
    _pages.clear();
}

void MissionCarierSelecter::SpawnChapter(int index) {
    if (index < 0 || index >= static_cast<int>(_chapterInfo.size())) return;
    // The previous page is looked up in _pages, so chapters have to be spawned in ascending order;
    // chapter 0 gets null.
    ChapterPage* previous = index > 0 && index - 1 < static_cast<int>(_pages.size())
                                ? _pages[index - 1].Get()
                                : nullptr;
    auto* page = platform::InstantiateAs<ChapterPage>(world(), _chapterPagePrefab, &transform());
    if (!page) return;  // reported by the instantiation
    // The callback holds a Ref instead of this and checks it on each press, so a press after the
    // screen is gone does nothing.
    Ref<MissionCarierSelecter> self(this);
    page->Initialize(
        [self](int chapter, int mission) {
            if (MissionCarierSelecter* screen = self.Get()) screen->SelectLevel(chapter, mission);
        },
        index, _additionalOpenLevels, previous, _chapterInfo[static_cast<std::size_t>(index)],
        _handler.Get());
    page->gameObject().SetActive(false);
    _pages.emplace_back(page);
}

void MissionCarierSelecter::SelectChapter(int index) {
    // Hiding comes before the range check, so an index out of range leaves no page showing.
    for (const Ref<ChapterPage>& page : _pages) {
        if (ChapterPage* p = page.Get()) p->gameObject().SetActive(false);
    }
    if (index < 0 || index >= static_cast<int>(_pages.size())) return;
    if (ChapterPage* p = _pages[static_cast<std::size_t>(index)].Get())
        p->gameObject().SetActive(true);
}

void MissionCarierSelecter::SelectCurrentChapter() {
    const auto* prefs = world().services().prefs;
    const int stored =
        prefs ? prefs->GetInt(StringConstants::CurrentChapterKey, SavedDefaults::CurrentChapter)
              : 0;
    // A stored chapter the screen does not have shows the first page.
    SelectChapter(stored >= 0 && stored < static_cast<int>(_pages.size()) ? stored : 0);
}

void MissionCarierSelecter::SelectLevel(int chapterIndex, int missionindex) {
    if (SceneLoaderSystem* flow = _sceneLoader.Get())
        flow->LoadLevel(StringConstants::CarierSceneKey);
    if (auto* prefs = world().services().prefs) {
        // MissionCarierStarter reads these two values in its Awake to compose the template key and
        // the result key.
        prefs->SetInt(StringConstants::CurrentChapterKey, chapterIndex);
        prefs->SetInt(StringConstants::CurrentMissionKey, missionindex);
    }
}

}  // namespace cardrive
