/*
 * Keeps a number inside a range. SetValue, SetRange and SetWholeNumbers share one path through
 * Constrain that notifies listeners, while Awake and SetValueWithoutNotify store the constrained
 * value silently.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace cardrive::platform {

void Slider::Reflect(TypeBuilder<Slider>& type) {
    type.Field("interactable", &Slider::_interactable)
        .Field("minValue", &Slider::_minValue)
        .Field("maxValue", &Slider::_maxValue)
        .Field("value", &Slider::_value)
        .Field("wholeNumbers", &Slider::_wholeNumbers)
        .Operation("SetValue", &Slider::SetValue)
        .Operation("SetInteractable", &Slider::SetInteractable);
}

void Slider::Awake() {
    // Must come before Constrain: std::clamp is undefined when the lower bound exceeds the upper.
    if (_maxValue < _minValue) {
        Log::Warning("Slider on '" + gameObject().name() + "': maxValue below minValue; swapped");
        std::swap(_minValue, _maxValue);
    }
    _value = Constrain(_value);
}

float Slider::Constrain(float value) const {
    // std::clamp would let NaN through, so the current value stands.
    if (std::isnan(value)) return _value;
    float v = std::clamp(value, _minValue, _maxValue);
    if (_wholeNumbers) v = std::round(v);
    return v;
}

void Slider::SetValue(float value) {
    const float v = Constrain(value);
    if (v == _value) return;
    // Stored before the event, so a listener that reads value() sees the new one.
    _value = v;
    onValueChanged.Invoke(_value);
}

void Slider::SetValueWithoutNotify(float value) {
    _value = Constrain(value);
}

void Slider::SetRange(float minValue, float maxValue) {
    _minValue = std::min(minValue, maxValue);
    _maxValue = std::max(minValue, maxValue);
    // Constrains the old value again: 8 in a new range of 0 to 5 becomes 5 and is reported.
    SetValue(_value);
}

void Slider::SetWholeNumbers(bool wholeNumbers) {
    _wholeNumbers = wholeNumbers;
    SetValue(_value);
}

float Slider::normalizedValue() const {
    // An empty range would divide zero by zero.
    if (_maxValue == _minValue) return 0.0f;
    return (_value - _minValue) / (_maxValue - _minValue);
}

}  // namespace cardrive::platform
