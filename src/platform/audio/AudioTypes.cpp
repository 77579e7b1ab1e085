/*
 * Enters the AudioSource component in the type registry under a fixed string name.
 */
#include "platform/audio/AudioTypes.h"

#include "platform/audio/AudioSource.h"
#include "platform/data/TypeRegistry.h"

namespace cardrive::platform {

void RegisterAudioTypes(TypeRegistry& registry) {
    registry.RegisterComponent<AudioSource>("AudioSource");
}

}  // namespace cardrive::platform
