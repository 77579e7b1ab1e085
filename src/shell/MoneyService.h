#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/Text.h"
#include "shell/IWallet.h"

namespace cardrive {

// An amount of money as the player reads it: digits in groups of three ("12,500").
std::string GroupedMoney(int amount);

// A money display: shows the balance as plain digits.
class MoneyUISystem : public platform::Component {
  public:
    static void Reflect(platform::TypeBuilder<MoneyUISystem>& type);
    void UpdateMoneyVisuals(int value);

    platform::Ref<platform::Text> _moneyText;
};

// The scene's wallet. Every scene has its own, all on the same stored key, so the balance
// carries from scene to scene; each change is shown and stored at once.
class MoneyService : public platform::Component, public IWallet {
  public:
    static void Reflect(platform::TypeBuilder<MoneyService>& type);

    void Awake() override;

    void AddMoney(int amount) override;
    bool CanSpendMoney(int amount) const override;
    void SpendMoney(int amount) override;

    int Balance() const { return _moneyAmount; }

    std::string _totalMoneyKey;
    std::vector<platform::Ref<MoneyUISystem>> _uiMoney;
    platform::Event<int> _onMoneySpend;

  private:
    // Adds, tells the displays, then stores the balance as it reads after they ran.
    void Change(long long amount);
    int _moneyAmount = 0;
};

}  // namespace cardrive
