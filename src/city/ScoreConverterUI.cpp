/*
 * Shows one earned amount, starts its animation and, while _removeWhenPlayed is set, destroys its
 * own game object once that animation has finished or could not start.
 */
#include "city/ScoreConverterUI.h"

#include <string>

#include "platform/core/World.h"

namespace cardrive {

void ScoreConverterUI::Reflect(platform::TypeBuilder<ScoreConverterUI>& type) {
    type.Field("_amountText", &ScoreConverterUI::_amountText)
        .Field("_animation", &ScoreConverterUI::_animation)
        .Field("_removeWhenPlayed", &ScoreConverterUI::_removeWhenPlayed);
}

void ScoreConverterUI::Initialize(int amount) {
    if (platform::Text* text = _amountText.Get()) text->SetText(std::to_string(amount));
    platform::Animation* animation = _animation.Get();
    if (!animation) return;
    // Subscribed before Play, so a finish reported while Play is still running is heard too.
    if (_removeWhenPlayed) animation->onFinished.Subscribe(this, [this] { RemoveSelf(); });
    // A display without a clip to play has nothing to wait for.
    if (!animation->Play() && _removeWhenPlayed) RemoveSelf();
}

void ScoreConverterUI::RemoveSelf() {
    world().Destroy(&gameObject());
}

}  // namespace cardrive
