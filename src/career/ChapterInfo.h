#pragma once

#include <memory>

#include "career/RewardContainer.h"
#include "platform/data/References.h"
#include "platform/data/ValueType.h"

namespace cardrive {

// One chapter of the career as the selection screen shows it.
struct ChapterInfo {
    int _missionsCount = 10;
    int _starsToOpen = 0;  // stars needed in the previous chapter
    platform::TemplateRef _chapterButtonPrefab;
    std::shared_ptr<const RewardContainer> _reward;
    platform::SpriteRef _chapterFinishReward;

    static void Reflect(platform::StructBuilder<ChapterInfo>& type) {
        type.Field("_missionsCount", &ChapterInfo::_missionsCount)
            .Field("_starsToOpen", &ChapterInfo::_starsToOpen)
            .Field("_chapterButtonPrefab", &ChapterInfo::_chapterButtonPrefab)
            .Field("_reward", &ChapterInfo::_reward)
            .Field("_chapterFinishReward", &ChapterInfo::_chapterFinishReward);
    }
};

}  // namespace cardrive
