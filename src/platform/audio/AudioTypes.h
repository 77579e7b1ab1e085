#pragma once

namespace cardrive::platform {

class TypeRegistry;

// Registers "AudioSource".
void RegisterAudioTypes(TypeRegistry& registry);

}  // namespace cardrive::platform
