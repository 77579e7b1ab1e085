#pragma once

namespace cardrive {

// The player's money as other subsystems see it.
class IWallet {
  public:
    virtual ~IWallet() = default;
    virtual void AddMoney(int amount) = 0;
    // True when the balance covers the price: a player holding exactly the price can pay.
    virtual bool CanSpendMoney(int amount) const = 0;
    // Does not check the balance; callers ask CanSpendMoney first. A negative amount is refused
    // (false from CanSpendMoney, nothing spent).
    virtual void SpendMoney(int amount) = 0;
};

}  // namespace cardrive
