#pragma once

#include "platform/core/Component.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "prize_case/Prize.h"

namespace cardrive {

// The root of a slot of the prize strip: shows one prize. Its object carries the 2D collider
// through which the marker ray finds it.
class PrizeHolderSlot : public platform::Component {
  public:
    static void Reflect(platform::TypeBuilder<PrizeHolderSlot>& type);

    void Instantiate(PrizePtr _prizeData);

    PrizePtr _prize;
    platform::Ref<platform::Image> _icon;
    platform::Ref<platform::Text> _name;
};

}  // namespace cardrive
