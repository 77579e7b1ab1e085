/*
 * Puts a prize's icon and label on a slot and keeps the prize for later lookup; a null prize
 * clears both.
 */
#include "prize_case/PrizeHolderSlot.h"

namespace cardrive {

void PrizeHolderSlot::Reflect(platform::TypeBuilder<PrizeHolderSlot>& type) {
    type.Field("_prize", &PrizeHolderSlot::_prize)
        .Field("_icon", &PrizeHolderSlot::_icon)
        .Field("_name", &PrizeHolderSlot::_name);
}

void PrizeHolderSlot::Instantiate(PrizePtr _prizeData) {
    if (platform::Image* icon = _icon.Get())
        icon->SetSprite(_prizeData ? _prizeData->_icon : platform::SpriteRef{});
    if (platform::Text* name = _name.Get())
        name->SetText(_prizeData ? _prizeData->_label : std::string());
    // Moved last, because the lines above still read _prizeData.
    _prize = std::move(_prizeData);
}

}  // namespace cardrive
