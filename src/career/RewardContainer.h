#pragma once

#include <vector>

#include "platform/data/DataRecord.h"
#include "platform/data/TypeRegistry.h"

namespace cardrive {

// What a mission (or a chapter) pays out: money into the wallet, or a car marked as won.
class RewardContainer : public platform::DataRecord {
  public:
    enum class RewardType : int { Money = 0, Car = 1 };

    struct Reward {
        RewardType _type = RewardType::Money;
        int _data = 0;  // the amount of money, or the car's catalogue index
        static void Reflect(platform::StructBuilder<Reward>& type) {
            // A negative amount would take money for a win; no car has a negative index.
            type.Field("_type", &Reward::_type)
                .Field("_data", &Reward::_data)
                .Range(platform::NumberRange::NotNegative());
        }
    };

    static void Reflect(platform::TypeBuilder<RewardContainer>& type) {
        type.Field("_rewards", &RewardContainer::_rewards);
    }

    std::vector<Reward> _rewards;
};

}  // namespace cardrive
