#pragma once

#include <string>

#include "platform/data/DataRecord.h"
#include "platform/data/References.h"
#include "platform/data/TypeRegistry.h"

namespace cardrive {

enum class ItemBuyType : int { Money = 0, Ad = 1 };

// One item of a tune shop, read-only: what it shows, what it applies and what it costs.
template <class T>
class ItemToSellData : public platform::DataRecord {
  public:
    platform::SpriteRef _itemIcon;
    T _component{};
    int _itemIndex = 0;
    int price = 0;
    ItemBuyType _buyType = ItemBuyType::Money;
    // The name shown under the item's icon.
    std::string _itemName;
};

// A rim item (a wheel template) or a material item (a template whose root renderer holds the
// material). Listed under the catalog labels "_ring" and "_material".
class PrefabItemToSell : public ItemToSellData<platform::TemplateRef> {
  public:
    static void Reflect(platform::TypeBuilder<PrefabItemToSell>& type) {
        type.Field("_itemIcon", &PrefabItemToSell::_itemIcon)
            .Field("_component", &PrefabItemToSell::_component)
            .Field("_itemIndex", &PrefabItemToSell::_itemIndex)
            .Field("price", &PrefabItemToSell::price)
            .Range(platform::NumberRange::NotNegative())
            .Field("_buyType", &PrefabItemToSell::_buyType)
            .Field("_itemName", &PrefabItemToSell::_itemName);
    }
};

using ItemList = std::vector<std::shared_ptr<const PrefabItemToSell>>;

}  // namespace cardrive
