#pragma once

namespace cardrive::platform {
class TypeRegistry;
}

namespace cardrive {

// Conditions on the career content that the content check tests: every catalogued mission
// template carries the services its root lists, a star score bound to each clock and a win
// listener; the chapter records of the selection screens agree with the catalogued missions;
// no two missions compose the same result key.
void RegisterCareerContentRules(platform::TypeRegistry& registry);

}  // namespace cardrive
