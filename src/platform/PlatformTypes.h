#pragma once

namespace cardrive::platform {

class TypeRegistry;

// Registers every component and record type of the engine layer (UI, render, audio, ...).
void RegisterPlatformTypes(TypeRegistry& registry);

}  // namespace cardrive::platform
