#pragma once

#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

namespace cardrive::platform {

// A list of text options with one selected. Data fields: "interactable", "options" (list of
// text), "value" (selected index). onValueChanged runs only when the selection changes.
class Dropdown : public Selectable {
  public:
    static void Reflect(TypeBuilder<Dropdown>& type);

    Event<int> onValueChanged;

    int value() const { return _value; }
    const std::vector<std::string>& options() const { return _options; }
    // The selected option's text; empty without options.
    std::string SelectedText() const;

    // Ignored while there are no options; otherwise clamped to the options and reported when
    // the selection changed.
    void SetValue(int index);
    void SetValueWithoutNotify(int index);

    // Appends after the options already there (authored ones included).
    void AddOptions(const std::vector<std::string>& options);
    void ClearOptions();

    void Awake() override;

  private:
    int Constrain(int index) const;

    std::vector<std::string> _options;
    int _value = 0;
};

}  // namespace cardrive::platform
