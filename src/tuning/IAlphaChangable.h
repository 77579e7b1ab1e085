#pragma once

namespace cardrive {

// A colour tune whose opacity can be set on its own (the glass).
class IAlphaChangable {
  public:
    virtual ~IAlphaChangable() = default;
    virtual void ChangeAlpha(float value) = 0;
};

}  // namespace cardrive
