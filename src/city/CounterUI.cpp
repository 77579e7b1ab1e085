/*
 * Shows a caption and a whole number on a panel, rewriting the number's text just when the value
 * changes.
 */
#include "city/CounterUI.h"

namespace cardrive {

void CounterUI::Reflect(platform::TypeBuilder<CounterUI>& type) {
    type.Field("_score", &CounterUI::_score)
        .Field("_label", &CounterUI::_label)
        .Field("_panel", &CounterUI::_panel);
}

void CounterUI::Initilize(const std::string& label) {
    if (platform::Text* text = _label.Get()) text->SetText(label);
    if (platform::Text* text = _score.Get()) text->SetText("0");
    // Must match the "0" written above, or the first update could be skipped wrongly.
    _shown = 0;
}

void CounterUI::OnCounterUI() {
    if (platform::GameObject* panel = _panel.Get()) panel->SetActive(true);
}

void CounterUI::OffCounterUI() {
    if (platform::GameObject* panel = _panel.Get()) panel->SetActive(false);
}

void CounterUI::UpdateValue(int value) {
    // Before Initilize the remembered value is -1, so even a first 0 is written.
    if (value == _shown) return;
    _shown = value;
    if (platform::Text* text = _score.Get()) text->SetText(std::to_string(value));
}

}  // namespace cardrive
