/*
 * Holds the authored terms for getting one car: the ways it can be had, the texts, and the price,
 * distance or chapter those ways refer to. CarOwnership reads it together with the preferences.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/data/DataRecord.h"
#include "platform/data/TypeRegistry.h"

namespace cardrive {

// How a car is obtained, read-only (one record per car; ownership lives in the preferences).
class CarShopData : public platform::DataRecord {
  public:
    // The numbers are explicit and skip 5; renumbering would change the meaning of records that
    // hold them.
    enum class BuyType : int { Free = 0, Money = 1, Drift = 2, Drive = 3, Jump = 4, Chapter = 6 };

    static void Reflect(platform::TypeBuilder<CarShopData>& type) {
        type.Field("index", &CarShopData::index)
            .Field("_buyType", &CarShopData::_buyType)
            .Field("ShopDescription", &CarShopData::ShopDescription)
            .Field("congratulationText", &CarShopData::congratulationText)
            .Field("price", &CarShopData::price)
            .Range(platform::NumberRange::NotNegative())
            .Field("_targetDriveDistance", &CarShopData::_targetDriveDistance)
            .Range(platform::NumberRange::NotNegative())
            .Field("_targetDriftDistance", &CarShopData::_targetDriftDistance)
            .Range(platform::NumberRange::NotNegative())
            .Field("_targetJumpDistance", &CarShopData::_targetJumpDistance)
            .Range(platform::NumberRange::NotNegative())
            .Field("_chapterNumber", &CarShopData::_chapterNumber);
    }

    // Forms part of the ownership marker's key, so two records with the same index would share one
    // marker.
    int index = 0;
    // May list several ways; a target below counts only if its type is listed here.
    std::vector<BuyType> _buyType;
    std::string ShopDescription;
    std::string congratulationText;
    int price = 0;
    // The three distances are in kilometres, compared directly with the stored totals.
    float _targetDriveDistance = 0.0f;
    float _targetDriftDistance = 0.0f;
    float _targetJumpDistance = 0.0f;
    int _chapterNumber = 0;
};

}  // namespace cardrive
