#pragma once

#include "career/MissionCarierSelecter.h"
#include "garage/IChapterProgress.h"
#include "platform/data/TypeRegistry.h"

namespace cardrive {

// The career's chapters as the garage's car unlocking sees them: how many missions each has
// (from the selection screen's chapter records) and how many of them are passed (stored).
class ChapterProgress : public platform::Component, public IChapterProgress {
  public:
    static void Reflect(platform::TypeBuilder<ChapterProgress>& type);

    int MissionsCount(int chapter) const override;
    int MissionsPassed(int chapter) const override;

  private:
    platform::Ref<MissionCarierSelecter> _selecter;
};

}  // namespace cardrive
