/*
 * Sends an HTTP probe when the component is created and again after later scene loads, as long as
 * a probe address is set, and raises a dialog from a template when the probe fails. Awake and
 * OnSceneLoaded both go through ProbeAndStayAlive, which starts the Probe coroutine and keeps the
 * object across scene changes.
 */
#include "shell/InternetConnectionCheck.h"

#include <chrono>

#include "platform/app/AppPlatform.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/ObjectTemplate.h"
#include "platform/net/HttpGet.h"

namespace cardrive {

using namespace platform;

void InternetConnectionCheck::Reflect(TypeBuilder<InternetConnectionCheck>& type) {
    type.Field("_errorPopUp", &InternetConnectionCheck::_errorPopUp);
}

void InternetConnectionCheck::Awake() {
    // Lets OnSceneLoaded tell the load that created this object from later ones: created and
    // notified both in frame 120, it probes once.
    _createdFrame = world().time().frameCount;
    ProbeAndStayAlive();
}

void InternetConnectionCheck::OnSceneLoaded(const std::string&) {
    // The load that created this component already probed in Awake.
    if (_probesStarted > 0 && world().time().frameCount == _createdFrame) return;
    ProbeAndStayAlive();
}

void InternetConnectionCheck::ProbeAndStayAlive() {
    AppPlatform* app = AppPlatform::Of(world());
    const std::string url = app ? app->ProbeUrl() : std::string();
    if (!url.empty()) {
        ++_probesStarted;
        // Probe takes the address by value, so the coroutine keeps its own copy after this local
        // is gone.
        StartRoutine(Probe(url));
    }
    // Done even with an empty address, when no probe was started.
    world().MarkPersistent(&gameObject());
}

Routine InternetConnectionCheck::Probe(std::string url) {
    auto request = HttpGet::Send(world(), url, std::chrono::milliseconds(ProbeTimeoutMs));
    co_await WaitFor{request};
    if (request->Succeeded()) co_return;
    Log::Info("no connection (" + request->Error() + ")");
    // The player chose to play offline while this probe was under way.
    AppPlatform* app = AppPlatform::Of(world());
    if (!app || app->ProbeUrl().empty()) co_return;
    if (!_errorPopUp) {
        Log::Error("InternetConnectionCheck._errorPopUp has no template ('" + _errorPopUp.key +
                   "')");
        co_return;
    }
    Instantiate(world(), _errorPopUp);
}

}  // namespace cardrive
