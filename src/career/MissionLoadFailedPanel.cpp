/*
 * Puts the failure message on the panel and activates its object; without a text element the panel
 * still appears, just without the message.
 */
#include "career/MissionLoadFailedPanel.h"

#include "platform/core/GameObject.h"

namespace cardrive {

void MissionLoadFailedPanel::Reflect(platform::TypeBuilder<MissionLoadFailedPanel>& type) {
    type.Field("_message", &MissionLoadFailedPanel::_message);
}

void MissionLoadFailedPanel::Show(const std::string& message) {
    if (platform::Text* text = _message.Get()) text->SetText(message);
    gameObject().SetActive(true);
}

}  // namespace cardrive
