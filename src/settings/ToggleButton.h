#pragma once

#include <functional>

#include "platform/core/Component.h"
#include "platform/data/References.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace cardrive {

// An on/off widget. It keeps no value of its own: the value lives in its one click listener,
// which reports the flipped value and binds itself anew to it.
class ToggleButton : public platform::Component {
  public:
    static void Reflect(platform::TypeBuilder<ToggleButton>& type);

    void Instantiate(bool _currentValue, std::function<void(bool)> _toggleAction);

    platform::SpriteRef _offIcon;
    platform::SpriteRef _onIcon;
    platform::Ref<platform::Button> _button;
    platform::Ref<platform::Image> _icon;
};

}  // namespace cardrive
