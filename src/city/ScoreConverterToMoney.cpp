/*
 * Pays coins into the wallet as they are earned and keeps a running sum for the closing summary.
 * StopConverting pays nothing more: it shows the sum and starts over.
 */
#include "city/ScoreConverterToMoney.h"

#include <limits>

#include "city/ScoreConverterUI.h"
#include "platform/core/World.h"
#include "platform/data/ObjectTemplate.h"
#include "shell/MoneyService.h"

namespace cardrive {

void ScoreConverterToMoney::Reflect(platform::TypeBuilder<ScoreConverterToMoney>& type) {
    type.Field("_money", &ScoreConverterToMoney::_money)
        .Field("_visuals", &ScoreConverterToMoney::_visuals)
        .Field("amount", &ScoreConverterToMoney::amount);
}

void ScoreConverterToMoney::ConvertDistanceToMoney(int score) {
    if (MoneyService* money = _money.Get()) money->AddMoney(score);
    // Saturates like the wallet: a drift long enough to wrap must not show a negative sum.
    const long long sum = static_cast<long long>(amount) + score;
    amount = sum > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                   : static_cast<int>(sum);
}

void ScoreConverterToMoney::StopConverting() {
    if (auto* ui = platform::InstantiateAs<ScoreConverterUI>(world(), _visuals)) {
        ui->gameObject().SetActive(true);
        ui->Initialize(amount);
    }
    // Cleared after the summary has taken it, and even when no summary could be created.
    amount = 0;
}

}  // namespace cardrive
