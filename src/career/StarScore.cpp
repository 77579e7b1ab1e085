/*
 * Rates the mission clock by listening to its tick callback. Enabling installs the callback on the
 * timer, each tick then updates the star count and one star image, and disabling removes the
 * callback but keeps the last count for whoever reads it afterwards.
 */
#include "career/StarScore.h"

namespace cardrive {

void StarScore::Reflect(platform::TypeBuilder<StarScore>& type) {
    type.Field("_thirdStarFill", &StarScore::_thirdStarFill)
        .Field("_secondStarFill", &StarScore::_secondStarFill)
        .Field("_timer", &StarScore::_timer)
        .Field("_timeToStarConverter", &StarScore::_timeToStarConverter);
}

void StarScore::EnableService() {
    Timer* timer = _timer.Get();
    if (!timer) return;
    // The callback is stored in the timer, so it holds a reference it can test rather than a bare
    // pointer to this score.
    platform::Ref<StarScore> self(this);
    timer->_onTimeValueChanged = [self](float seconds) {
        if (StarScore* score = self.Get()) score->CheckTime(seconds);
    };
}

void StarScore::DisableService() {
    if (Timer* timer = _timer.Get()) timer->_onTimeValueChanged = nullptr;
}

// With limits 30 and 60, 15 s gives 3 stars with the third half full, 45 s gives 2 with the second
// half full, and 60 s gives 1.
void StarScore::CheckTime(float seconds) {
    const auto three = static_cast<float>(_timeToStarConverter.ThreeStarLimit);
    const auto two = static_cast<float>(_timeToStarConverter.TwoStarLimit);
    if (seconds < three) {
        _currentStarsCount = 3;
        if (platform::Image* star = _thirdStarFill.Get())
            star->SetFillAmount(1.0f - seconds / three);
    } else if (seconds < two) {
        // Here three <= seconds < two, so the divisor two - three is above zero.
        _currentStarsCount = 2;
        if (platform::Image* star = _secondStarFill.Get())
            star->SetFillAmount(1.0f - (seconds - three) / (two - three));
    } else {
        _currentStarsCount = 1;
    }
}

}  // namespace cardrive
