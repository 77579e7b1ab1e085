#pragma once

// Internal to the data loader: the compiled form of a scene or template file.

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/data/ObjectTemplate.h"
#include "platform/data/TypeRegistry.h"

namespace cardrive::platform {

struct CompiledField;

// A decoded, validated field value. References are indices into the prototype's objects (and
// a component slot on that object), relative to the object base of the field set they are in.
struct CompiledValue {
    ValueKind kind = ValueKind::Bool;
    bool boolean = false;
    std::int64_t integer = 0;
    double number = 0.0;
    std::string text;
    glm::vec4 vector{0.0f};
    int object = -1;  // -1: null reference
    int slot = -1;
    std::shared_ptr<const DataRecord> record;
    TemplateRef templ;
    const OperationInfo* operation = nullptr;
    BindingArg arg;
    std::vector<CompiledValue> items;
    std::vector<CompiledField> fields;  // of a struct value
};

// A struct rather than a std::pair: clang refuses a pair whose member type is still being
// defined (the fuzz targets build with clang).
struct CompiledField {
    const FieldInfo* field = nullptr;
    CompiledValue value;
};

struct FieldSet {
    const FieldInfo* field = nullptr;
    std::shared_ptr<const CompiledValue> value;
    int objectBase = 0;  // added to the value's object indices (templates inlined into others)
};

struct ComponentProto {
    const TypeInfo* type = nullptr;
    bool enabled = true;
    std::vector<FieldSet> fields;  // applied in order: a nested instance's overrides come last
};

struct ObjectProto {
    std::string name;
    std::string tag = "Untagged";
    std::string path;  // names joined by '/' from the file's root, for messages
    bool active = true;
    int parent = -1;  // -1: a root of the file
    glm::vec3 position{0.0f};
    glm::vec3 eulerDegrees{0.0f};
    glm::vec3 scale{1.0f};
    std::vector<ComponentProto> components;
};

// Objects in file order (parents before children).
struct Prototype {
    std::vector<ObjectProto> objects;
    std::vector<int> roots;
    std::vector<int> componentStart;  // index of each object's first component in a flat list
    int componentCount = 0;

    void CountComponents() {
        componentStart.resize(objects.size());
        int n = 0;
        for (std::size_t i = 0; i < objects.size(); ++i) {
            componentStart[i] = n;
            n += static_cast<int>(objects[i].components.size());
        }
        componentCount = n;
    }
};

class CompiledTemplate final : public ObjectTemplate {
  public:
    CompiledTemplate(std::string key, std::string file) {
        _key = std::move(key);
        _file = std::move(file);
    }
    Prototype proto;
};

// Writes a compiled value into a field. objects and components are the copy being built (empty
// for records, whose values hold no object references).
void ApplyValue(void* field, const ValueType& type, const CompiledValue& value,
                GameObject* const* objects, Component* const* components, const int* componentStart,
                int objectBase);

// Builds every object of the prototype: created, fields set and references resolved, then
// Awake/OnEnable in file order. Returns the roots of the copy.
// A pose given by the caller for a template's root, in place of the authored one.
struct RootPose {
    glm::vec3 position;
    glm::quat rotation;
};
// Builds the objects and wakes them; returns the roots that are still there afterwards (an Awake
// or OnEnable may destroy any object of the build).
std::vector<GameObject*> BuildPrototype(World& world, const Prototype& proto, Transform* parent,
                                        const RootPose* pose = nullptr);

}  // namespace cardrive::platform
