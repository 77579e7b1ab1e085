#include "tuning/PrefabTuneShop.h"

#include <memory>

#include "platform/prefs/PreferencesStore.h"
#include "shell/AdManager.h"
#include "shell/SavedState.h"
#include "tuning/ItemTunes.h"

namespace cardrive {

using platform::Log;
using platform::TemplateRef;

void PrefabTuneShop::Reflect(platform::TypeBuilder<PrefabTuneShop>& type) {
    type.Field("_uiShop", &PrefabTuneShop::_uiShop);
}

void PrefabTuneShop::Initialize(std::function<void()> _returnAction,
                                TuneComponent<TemplateRef>* tune, MoneyService* money,
                                std::string saveKey, ItemList _items, int _defaultValue) {
    _prefabItemToSell = std::move(_items);
    TemplateRef fallback;
    int defaultPosition = 0;
    if (InList(_defaultValue)) {
        defaultPosition = _defaultValue;
        fallback = _prefabItemToSell[static_cast<std::size_t>(_defaultValue)]->_component;
    } else if (!_prefabItemToSell.empty()) {
        Log::Warning("item shop '" + saveKey + "': default position " +
                     std::to_string(_defaultValue) +
                     " is outside the list; the first item is the default");
        fallback = _prefabItemToSell.front()->_component;
    }
    InitilizeTuneComponent(tune, money, saveKey, fallback);
    platform::Ref<PrefabTuneShop> self(this);
    auto back = [self, after = std::move(_returnAction)] {
        if (after) after();
        if (self) {
            self->DiscardTune();
            self->world().Destroy(&self->gameObject());
        }
    };
    auto change = [self](TemplateRef t) {
        if (self) self->onTuneChanged(std::move(t));
    };
    OnBuyPrefab buy = [self](int i) { return self ? self->Buy(i) : false; };
    auto apply = [self](int i) {
        if (self) self->Apply(i);
    };
    if (PrefabTuneShopUI* ui = _uiShop.Get()) {
        // The screen marks what the car wears while nothing is stored: the default item.
        ui->Initilize(_prefabItemToSell, back, change, buy, apply, _saveKey, defaultPosition);
    } else {
        Log::Error("PrefabTuneShop on '" + gameObject().name() + "' has no screen (_uiShop)");
    }
}

void PrefabTuneShop::onTuneChanged(TemplateRef value) {
    if (TuneComponent<TemplateRef>* tune = _tune.Get()) tune->ChangeTune(std::move(value));
}

void PrefabTuneShop::ProcessBuy(platform::World& world, const std::string& key, int itemIndex,
                                int position,
                                const platform::Ref<TuneComponent<TemplateRef>>& tune) {
    auto* prefs = world.services().prefs;
    if (!prefs) return;
    prefs->SetInt(ComposeKey(key, itemIndex), SetMarker);
    prefs->SetInt(key, position);
    if (auto* material = dynamic_cast<MaterialTuneComponent*>(tune.Get()))
        material->SaveCustomMaterialColor();
}

bool PrefabTuneShop::Buy(int index) {
    if (!InList(index)) {
        Log::Error("item shop '" + _saveKey + "': no item at position " + std::to_string(index));
        return false;
    }
    const PrefabItemToSell& item = *_prefabItemToSell[static_cast<std::size_t>(index)];
    if (item._buyType == ItemBuyType::Ad) {
        AdManager* ads = AdManager::_instance.Get();
        if (!ads) {
            Log::Error("item '" + item.AssetKey() +
                       "' is sold for a rewarded video, but no ad service runs");
            return false;
        }
        // The step outlives the shop: it keeps the key, the item and the tune by value.
        platform::World* world = &this->world();
        auto paid = std::make_shared<bool>(false);
        ads->_onCompleteRewarded.Subscribe([world, key = _saveKey, itemIndex = item._itemIndex,
                                            index, tune = _tune, component = item._component,
                                            paid] {
            *paid = true;
            // The shop put the car back to its old item when it closed; wear the bought one
            // now, so the car shows what is stored and a material's paint is its own colour,
            // not the colour of the material worn before.
            if (TuneComponent<TemplateRef>* t = tune.Get()) t->ChangeTune(component);
            ProcessBuy(*world, key, itemIndex, index, tune);
        });
        ads->ShowRewarded();
        // No video could be shown (none cached yet): the ad service has dropped the step, so
        // the shop must not close as if the item were on its way. A video already on show
        // takes the step along instead.
        if (!*paid && !ads->_onCompleteRewarded.HasListeners()) {
            Log::Warning("item '" + item.AssetKey() +
                         "': no rewarded video could be shown; nothing was bought");
            return false;
        }
        return true;
    }
    if (!TuneShop<TemplateRef>::Buy(item.price)) return false;
    ProcessBuy(world(), _saveKey, item._itemIndex, index, _tune);
    return true;
}

void PrefabTuneShop::Apply(int index) {
    if (!InList(index)) return;
    if (auto* prefs = world().services().prefs) prefs->SetInt(_saveKey, index);
}

void PrefabTuneShop::DiscardTune() {
    onTuneChanged(WornItem());
    if (auto* material = dynamic_cast<MaterialTuneComponent*>(_tune.Get()))
        material->RestoreStoredPaint();
}

TemplateRef PrefabTuneShop::WornItem() const {
    auto* prefs = world().services().prefs;
    if (!prefs || !prefs->HasKey(_saveKey)) return _defaultValues;
    int position = prefs->GetInt(_saveKey, 0);
    if (!InList(position)) {
        Log::Warning("stored position " + std::to_string(position) + " under '" + _saveKey +
                     "' is outside the item list; the default item is shown");
        return _defaultValues;
    }
    return _prefabItemToSell[static_cast<std::size_t>(position)]->_component;
}

}  // namespace cardrive
