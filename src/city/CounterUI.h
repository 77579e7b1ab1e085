#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/Text.h"

namespace cardrive {

// The running count of the current drift or jump, on the city's interface.
class CounterUI : public platform::Component {
  public:
    static void Reflect(platform::TypeBuilder<CounterUI>& type);

    void Initilize(const std::string& label);
    void OnCounterUI();
    void OffCounterUI();
    void UpdateValue(int value);

    platform::Ref<platform::Text> _score;
    platform::Ref<platform::Text> _label;
    platform::Ref<platform::GameObject> _panel;

  private:
    int _shown = -1;  // the score on show, so a steady count builds no text
};

}  // namespace cardrive
