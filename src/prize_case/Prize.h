#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/data/DataRecord.h"
#include "platform/data/References.h"
#include "platform/data/TypeRegistry.h"

namespace cardrive {

// One possible prize of the case, read-only: what a slot and the claim panel show, and the
// share of draws that give it. A plain Prize grants nothing; its kinds below do.
class Prize : public platform::DataRecord {
  public:
    static void Reflect(platform::TypeBuilder<Prize>& type) { ReflectPrize(type); }

    platform::SpriteRef _icon;
    std::string _label;
    float Probability = 0.0f;

  protected:
    template <class T>
    static void ReflectPrize(platform::TypeBuilder<T>& type) {
        type.Field("_icon", &Prize::_icon)
            .Field("_label", &Prize::_label)
            .Field("Probability", &Prize::Probability)
            .Range(platform::NumberRange::Fraction());
    }
};

// Money paid into the wallet.
class MoneyPrize : public Prize {
  public:
    static void Reflect(platform::TypeBuilder<MoneyPrize>& type) {
        ReflectPrize(type);
        type.Field("_amount", &MoneyPrize::_amount).Range(platform::NumberRange::NotNegative());
    }

    int _amount = 0;
};

// A car of the catalogue, marked as won and shown at once.
class CarPrize : public Prize {
  public:
    static void Reflect(platform::TypeBuilder<CarPrize>& type) {
        ReflectPrize(type);
        type.Field("_carIndex", &CarPrize::_carIndex).Field("_carName", &CarPrize::_carName);
    }

    int _carIndex = 0;
    std::string _carName;
};

using PrizePtr = std::shared_ptr<const Prize>;
using PrizeList = std::vector<PrizePtr>;

}  // namespace cardrive
