#pragma once

#include <functional>

#include "platform/data/References.h"
#include "platform/data/TypeRegistry.h"
#include "tuning/PrefabItemToSell.h"
#include "tuning/PrefabTuneShopUI.h"
#include "tuning/TuneShop.h"

namespace cardrive {

// The shop of an item tune (body materials, rims): each item is owned or for sale, for money
// or for a watched rewarded video; an owned item is applied free.
class PrefabTuneShop : public TuneShop<platform::TemplateRef> {
  public:
    static void Reflect(platform::TypeBuilder<PrefabTuneShop>& type);

    void Initialize(std::function<void()> _returnAction, TuneComponent<platform::TemplateRef>* tune,
                    MoneyService* money, std::string saveKey, ItemList _items, int _defaultValue);

    void onTuneChanged(platform::TemplateRef value) override;
    // `index` is the item's position in the list. An advertisement item is bought when its
    // video completes; the call returns true at once.
    bool Buy(int index) override;
    void Apply(int index);
    // Puts back the stored item (or the default); the return step closes the shop after it.
    void DiscardTune();
    // The stored item, or the default when none (or one outside the list) is stored.
    platform::TemplateRef WornItem() const;

    // Owns and selects an item. Holds nothing of the shop, so a pending advertisement step can
    // run it after the shop has gone.
    static void ProcessBuy(platform::World& world, const std::string& key, int itemIndex,
                           int position,
                           const platform::Ref<TuneComponent<platform::TemplateRef>>& tune);

    const ItemList& items() const { return _prefabItemToSell; }
    PrefabTuneShopUI* screen() const { return _uiShop.Get(); }

  private:
    bool InList(int index) const {
        return index >= 0 && index < static_cast<int>(_prefabItemToSell.size());
    }

    ItemList _prefabItemToSell;
    platform::Ref<PrefabTuneShopUI> _uiShop;
};

}  // namespace cardrive
