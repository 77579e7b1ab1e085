/*
 * Keeps a selected index valid for a list of options. Both setters and Awake pass the index
 * through Constrain, so it stays inside the list or at 0 when the list is empty. Only SetValue
 * notifies; loading, clearing and the silent setter change the selection without an event.
 */
#include "platform/ui/Dropdown.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace cardrive::platform {

void Dropdown::Reflect(TypeBuilder<Dropdown>& type) {
    type.Field("interactable", &Dropdown::_interactable)
        .Field("options", &Dropdown::_options)
        .Field("value", &Dropdown::_value)
        .Operation("SetValue", &Dropdown::SetValue)
        .Operation("SetInteractable", &Dropdown::SetInteractable);
}

void Dropdown::Awake() {
    const int fixed = Constrain(_value);
    // A value of 5 with three options becomes 2.
    if (fixed != _value) {
        Log::Warning("Dropdown on '" + gameObject().name() + "': value " + std::to_string(_value) +
                     " is outside its " + std::to_string(_options.size()) + " options; using " +
                     std::to_string(fixed));
        _value = fixed;
    }
}

int Dropdown::Constrain(int index) const {
    // An empty list would give std::clamp an upper bound of -1, below its lower bound, which is
    // undefined.
    if (_options.empty()) return 0;
    return std::clamp(index, 0, static_cast<int>(_options.size()) - 1);
}

std::string Dropdown::SelectedText() const {
    if (_options.empty()) return {};
    return _options[static_cast<std::size_t>(Constrain(_value))];
}

void Dropdown::SetValue(int index) {
    if (_options.empty()) return;
    const int v = Constrain(index);
    if (v == _value) return;
    _value = v;
    onValueChanged.Invoke(_value);
}

void Dropdown::SetValueWithoutNotify(int index) {
    if (_options.empty()) return;
    _value = Constrain(index);
}

void Dropdown::AddOptions(const std::vector<std::string>& options) {
    // Appending leaves existing indices alone, so the selection still points at the same text.
    _options.insert(_options.end(), options.begin(), options.end());
}

void Dropdown::ClearOptions() {
    _options.clear();
    // Options added after this start with the first one selected.
    _value = 0;
}

}  // namespace cardrive::platform
