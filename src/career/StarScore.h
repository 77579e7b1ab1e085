#pragma once

#include "career/AbstractMissionService.h"
#include "career/Timer.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/Image.h"

namespace cardrive {

// The two clock limits of the star score, in seconds: under ThreeStarLimit earns 3 stars, under
// TwoStarLimit 2, else 1.
struct TimeToStar {
    int ThreeStarLimit = 30;
    int TwoStarLimit = 60;
    static void Reflect(platform::StructBuilder<TimeToStar>& type) {
        type.Field("ThreeStarLimit", &TimeToStar::ThreeStarLimit)
            .Range(platform::NumberRange::Positive())
            .Field("TwoStarLimit", &TimeToStar::TwoStarLimit)
            .Range(platform::NumberRange::Positive());
    }
};

// Turns the mission clock into 3, 2 or 1 stars and drains the star that is still in reach.
class StarScore : public AbstractMissionService {
  public:
    static void Reflect(platform::TypeBuilder<StarScore>& type);

    void EnableService() override;
    void DisableService() override;

    void CheckTime(float seconds);
    // 0 before the clock's first tick, then 3, 2 or 1.
    int currentStarsCount() const { return _currentStarsCount; }

    platform::Ref<platform::Image> _thirdStarFill;
    platform::Ref<platform::Image> _secondStarFill;
    platform::Ref<Timer> _timer;
    TimeToStar _timeToStarConverter;

  private:
    int _currentStarsCount = 0;
};

}  // namespace cardrive
