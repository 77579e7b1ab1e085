#pragma once

namespace cardrive::platform {
class TypeRegistry;
}

namespace cardrive {

// The content check's conditions on prize tables: each adds up to exactly 1, so every prize
// can be drawn and none takes more than its share.
void RegisterPrizeContentRules(platform::TypeRegistry& registry);

}  // namespace cardrive
