#pragma once

#include "platform/core/Component.h"
#include "platform/data/References.h"
#include "platform/data/TypeRegistry.h"

namespace cardrive {

class MoneyService;

// Pays the score of a drift or a jump into the wallet as it is earned, and shows the total
// when the drift or jump ends. Money is in the wallet at once, so leaving mid-drift loses none.
class ScoreConverterToMoney : public platform::Component {
  public:
    static void Reflect(platform::TypeBuilder<ScoreConverterToMoney>& type);

    void ConvertDistanceToMoney(int score);
    void StopConverting();

    platform::Ref<MoneyService> _money;
    platform::TemplateRef _visuals;  // its root carries a ScoreConverterUI
    int amount = 0;
};

}  // namespace cardrive
