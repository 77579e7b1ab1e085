#pragma once

#include "platform/core/Component.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Text.h"

namespace cardrive {

// The short display of what a drift or a jump earned. A long drive shows hundreds of them, so
// by default a copy removes itself when its animation has played.
class ScoreConverterUI : public platform::Component {
  public:
    static void Reflect(platform::TypeBuilder<ScoreConverterUI>& type);

    void Initialize(int amount);

    platform::Ref<platform::Text> _amountText;
    platform::Ref<platform::Animation> _animation;
    bool _removeWhenPlayed = true;

  private:
    void RemoveSelf();
};

}  // namespace cardrive
