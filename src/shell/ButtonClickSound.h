#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/data/References.h"
#include "platform/data/TypeRegistry.h"

namespace cardrive {

// Every button press of the scene's screens clicks, the shops' and dialogs' as well as the
// scene's own: the sound is the scene's, so it is not cut short when the pressed button's screen
// closes with the press, and it follows the effects settings through its group.
// Data field: "_source" (the click).
class ButtonClickSound : public platform::Component {
  public:
    static void Reflect(platform::TypeBuilder<ButtonClickSound>& type);

    void OnEnable() override;
    void OnDisable() override;

  private:
    platform::Ref<platform::AudioSource> _source;
    std::uint64_t _token = 0;
};

}  // namespace cardrive
