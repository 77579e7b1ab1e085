#pragma once

namespace cardrive {

// A colour tune that can be switched off (the neon underglow).
class IOffableTune {
  public:
    virtual ~IOffableTune() = default;
    virtual void OffTune() = 0;
};

}  // namespace cardrive
