/*
 * Keeps the balance, shows it on the displays and stores it in the preferences. Awake subscribes
 * the displays first and then loads the stored balance; from there on each accepted gain or
 * payment goes through Change, which clamps the sum, raises the event and writes the result. The
 * displays get the number from the event and format it with GroupedMoney.
 */
#include "shell/MoneyService.h"

#include <limits>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferencesStore.h"
#include "shell/SavedState.h"

namespace cardrive {

std::string GroupedMoney(int amount) {
    // Negated as long long because the lowest int, -2147483648, has no positive int counterpart.
    // The sign is put back at the end, so it never counts as a digit in the grouping.
    const std::string digits =
        std::to_string(amount < 0 ? -static_cast<long long>(amount) : amount);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before a digit when the digits left, this one included, are a multiple of
        // three: in 12500 that is i = 2, giving 12,500. Without i > 0, 123456 would start with a
        // comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return amount < 0 ? "-" + out : out;
}

using namespace platform;

namespace {
// Money never wraps around: a huge reward stops at the largest balance instead of turning it
// negative.
int SaturatingAdd(int balance, long long amount) {
    // The addition is done in long long: 2147483000 + 1000 gives 2147484000 here and is then cut
    // to 2147483647.
    const long long sum = balance + amount;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}
}  // namespace

void MoneyUISystem::Reflect(TypeBuilder<MoneyUISystem>& type) {
    type.Field("_moneyText", &MoneyUISystem::_moneyText)
        .Operation("UpdateMoneyVisuals", &MoneyUISystem::UpdateMoneyVisuals);
}

void MoneyUISystem::UpdateMoneyVisuals(int value) {
    if (Text* text = _moneyText.Get()) text->SetText(GroupedMoney(value));
}

void MoneyService::Reflect(TypeBuilder<MoneyService>& type) {
    type.Field("_totalMoneyKey", &MoneyService::_totalMoneyKey)
        .Field("_uiMoney", &MoneyService::_uiMoney)
        .Operation("AddMoney", &MoneyService::AddMoney)
        .Operation("SpendMoney", &MoneyService::SpendMoney);
}

void MoneyService::Awake() {
    for (const Ref<MoneyUISystem>& display : _uiMoney) {
        if (!display) {
            Log::Warning("MoneyService on '" + gameObject().name() +
                         "': an entry of _uiMoney is not set");
            continue;
        }
        // The callback holds its own Ref and resolves it at each call, so a display that no longer
        // resolves is skipped.
        Ref<MoneyUISystem> kept = display;
        _onMoneySpend.Subscribe(display.Get(), [kept](int value) {
            if (MoneyUISystem* d = kept.Get()) d->UpdateMoneyVisuals(value);
        });
    }
    if (_totalMoneyKey.empty()) {
        Log::Warning("MoneyService on '" + gameObject().name() +
                     "' has an empty _totalMoneyKey; the balance is stored under the empty key");
    }
    PreferencesStore* prefs = world().services().prefs;
    const int stored =
        prefs ? prefs->GetInt(_totalMoneyKey, SavedDefaults::Money) : SavedDefaults::Money;
    // Added to the initial 0, the stored balance becomes the current one and reaches the displays
    // subscribed above. A second run would add it again. With nothing stored yet, this also writes
    // the default of 3000.
    AddMoney(stored);
}

void MoneyService::AddMoney(int amount) {
    Change(amount);
}

void MoneyService::Change(long long amount) {
    _moneyAmount = SaturatingAdd(_moneyAmount, amount);
    _onMoneySpend.Invoke(_moneyAmount);
    if (PreferencesStore* prefs = world().services().prefs) {
        prefs->SetInt(_totalMoneyKey, _moneyAmount);
    } else {
        Log::Error("MoneyService: no preferences store; the balance " +
                   std::to_string(_moneyAmount) + " is not saved");
    }
}

bool MoneyService::CanSpendMoney(int amount) const {
    // Without the sign test a negative amount would pass, since a balance of 0 is at least -5.
    return amount >= 0 && _moneyAmount >= amount;
}

void MoneyService::SpendMoney(int amount) {
    // Spending a negative price would pay the player; the content check refuses such prices,
    // and the wallet refuses them too, whatever asks.
    if (amount < 0) {
        Log::Error("MoneyService on '" + gameObject().name() + "': refused to spend " +
                   std::to_string(amount) + "; a price is never negative");
        return;
    }
    Change(-static_cast<long long>(amount));
}

}  // namespace cardrive
