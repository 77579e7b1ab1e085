#pragma once

#include <string>
#include <string_view>

namespace cardrive::platform {
class World;
class GameObject;
}  // namespace cardrive::platform

namespace cardrive::app {

// Finds an object by its path: names from a root (of the active scene or a persistent object)
// joined by '/', each optionally followed by [n] for the n-th object of that name among its
// siblings, counted from 0 (Name and Name[0] are the same object). Objects about to be
// destroyed are skipped. Null with a reason naming the first segment that did not match.
platform::GameObject* FindByPath(const platform::World& world, std::string_view path,
                                 std::string& error);

}  // namespace cardrive::app
