#pragma once

namespace cardrive {

// A condition of winning a mission: it holds true once met, and the win checker reads it.
class IWinEventListener {
  public:
    virtual ~IWinEventListener() = default;
    virtual bool IsCompleted() const = 0;
    virtual void SetIsCompleted(bool completed) = 0;
};

}  // namespace cardrive
