#pragma once

#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

namespace cardrive::platform {

// A value between a minimum and a maximum. Data fields: "interactable", "minValue",
// "maxValue", "value", "wholeNumbers". onValueChanged runs only when the value really changes.
class Slider : public Selectable {
  public:
    static void Reflect(TypeBuilder<Slider>& type);

    Event<float> onValueChanged;

    float value() const { return _value; }
    float minValue() const { return _minValue; }
    float maxValue() const { return _maxValue; }
    bool wholeNumbers() const { return _wholeNumbers; }

    // Clamps (and rounds for whole numbers), then reports when the value changed.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // Keeps the value inside the new range, reporting if that moved it.
    void SetRange(float minValue, float maxValue);
    void SetWholeNumbers(bool wholeNumbers);

    // The value as a fraction of the range, 0..1.
    float normalizedValue() const;

    void Awake() override;

  private:
    float Constrain(float value) const;

    float _minValue = 0.0f;
    float _maxValue = 1.0f;
    float _value = 0.0f;
    bool _wholeNumbers = false;
};

}  // namespace cardrive::platform
