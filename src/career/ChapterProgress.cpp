/*
 * Answers from the selecter's chapter records and the stored results, keeping no count of its own;
 * a missing selecter or an unknown chapter yields 0.
 */
#include "career/ChapterProgress.h"

#include "career/ChapterRewardClaim.h"
#include "platform/core/World.h"

namespace cardrive {

void ChapterProgress::Reflect(platform::TypeBuilder<ChapterProgress>& type) {
    type.Field("_selecter", &ChapterProgress::_selecter);
}

int ChapterProgress::MissionsCount(int chapter) const {
    const MissionCarierSelecter* selecter = _selecter.Get();
    if (!selecter || chapter < 0 || chapter >= static_cast<int>(selecter->_chapterInfo.size()))
        return 0;
    return selecter->_chapterInfo[static_cast<std::size_t>(chapter)]._missionsCount;
}

int ChapterProgress::MissionsPassed(int chapter) const {
    const auto* prefs = world().services().prefs;
    if (!prefs) return 0;
    // The 1 is the fewest stars that count, so a stored result of 0 is not passed here.
    return ChapterRewardClaim::CountMissions(*prefs, chapter, MissionsCount(chapter), 1);
}

}  // namespace cardrive
