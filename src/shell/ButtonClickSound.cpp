/*
 * Plays one sound on each button press the UI system reports, from OnEnable until OnDisable; the
 * token kept by the first lets the second remove exactly that listener.
 */
#include "shell/ButtonClickSound.h"

#include "platform/core/World.h"
#include "platform/ui/UiSystem.h"

namespace cardrive {

void ButtonClickSound::Reflect(platform::TypeBuilder<ButtonClickSound>& type) {
    type.Field("_source", &ButtonClickSound::_source);
}

void ButtonClickSound::OnEnable() {
    _token = platform::UiSystem::Of(world()).onButtonPressed.Subscribe(this, [this] {
        if (platform::AudioSource* source = _source.Get()) source->Play();
    });
}

void ButtonClickSound::OnDisable() {
    platform::UiSystem::Of(world()).onButtonPressed.Unsubscribe(_token);
    _token = 0;
}

}  // namespace cardrive
