#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/data/References.h"
#include "platform/data/TypeRegistry.h"

namespace cardrive {

// Warns the player when there is no working connection: one probe when created and one after
// every scene load; a failed probe raises the no-connection dialog into the scene active then.
// The probe address is the platform's "probeUrl" setting; an empty address turns it off.
class InternetConnectionCheck : public platform::Component {
  public:
    static constexpr int ProbeTimeoutMs = 3000;

    static void Reflect(platform::TypeBuilder<InternetConnectionCheck>& type);

    void Awake() override;
    void OnSceneLoaded(const std::string& sceneName) override;

    int ProbesStarted() const { return _probesStarted; }

    platform::TemplateRef _errorPopUp;

  private:
    void ProbeAndStayAlive();
    platform::Routine Probe(std::string url);

    std::uint64_t _createdFrame = 0;
    int _probesStarted = 0;
};

}  // namespace cardrive
