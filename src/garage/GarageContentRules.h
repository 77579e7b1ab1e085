#pragma once

namespace cardrive::platform {
class TypeRegistry;
}

namespace cardrive {

// Conditions on the garage content that the content check tests: each scene's spawner finds every
// car of its catalogue.
void RegisterGarageContentRules(platform::TypeRegistry& registry);

}  // namespace cardrive
