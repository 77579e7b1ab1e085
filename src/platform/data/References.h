#pragma once

#include <memory>
#include <string>
#include <variant>

#include "platform/core/Handle.h"

namespace cardrive::platform {

class ObjectTemplate;
class Component;
struct OperationInfo;

// A field that names an object template ("template:<catalog key>" in data files). The template
// is loaded with the scene or template that refers to it, so it can be instantiated at once.
struct TemplateRef {
    std::string key;
    std::shared_ptr<const ObjectTemplate> templ;
    explicit operator bool() const { return static_cast<bool>(templ); }
};

// An image file under assets/ ("sprite:<path>" in data files).
struct SpriteRef {
    std::string path;
    explicit operator bool() const { return !path.empty(); }
    friend bool operator==(const SpriteRef&, const SpriteRef&) = default;
};

// The argument of an authored binding: none, or one bool, int, float or text.
using BindingArg = std::variant<std::monostate, bool, int, float, std::string>;

// A call authored in data: {"target": "#id:Type", "call": "Operation", "arg": value}.
// Buttons keep these apart from the listeners the game adds at run time.
struct Binding {
    Ref<Component> target;
    const OperationInfo* operation = nullptr;
    BindingArg arg;
    // Runs the call when the target still exists; false otherwise.
    bool Invoke() const;
};

}  // namespace cardrive::platform
