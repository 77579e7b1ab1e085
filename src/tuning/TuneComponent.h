#pragma once

#include "platform/core/Component.h"

namespace cardrive {

// One visible aspect of a car that can be changed at once and read back. T is a colour for the
// paint, glass and neon, an object template for materials and rims.
template <class T>
class TuneComponent : public platform::Component {
  public:
    virtual void ChangeTune(T value) = 0;
    virtual T GetCurrentValue() = 0;
};

}  // namespace cardrive
