#pragma once

namespace cardrive {

// How far the career has come in one chapter, for the cars a chapter earns. The career
// supplies it where its chapters are known; without it only a car's marker counts.
class IChapterProgress {
  public:
    virtual ~IChapterProgress() = default;
    // Missions of the chapter (0 for a chapter the career does not have).
    virtual int MissionsCount(int chapter) const = 0;
    virtual int MissionsPassed(int chapter) const = 0;
};

}  // namespace cardrive
