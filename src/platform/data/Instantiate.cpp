/*
 * Turns a compiled prototype into live objects in a world. BuildPrototype first creates the
 * objects and components, then writes their fields through ApplyValue, and only then lets the
 * world finish the build, which may run component code. References inside the prototype are stored
 * as indexes and resolved against the arrays of the copy being built, so two copies do not point
 * into each other. The Instantiate overloads check that the template has exactly one root before
 * anything is created.
 */
#include <glm/gtc/quaternion.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/ObjectTemplate.h"
#include "platform/data/internal/Prototype.h"

namespace cardrive::platform {

// Writes one compiled value into the raw memory of a field, calling itself for structs and lists.
// The casts trust type.kind, so the kind must match the field's real C++ type. Object indexes are
// relative to objectBase, and a negative index means no target. Components lie in one flat array:
// with componentStart {0, 2} and base 0, object 1 and slot 2 give components[4].
void ApplyValue(void* field, const ValueType& type, const CompiledValue& value,
                GameObject* const* objects, Component* const* components, const int* componentStart,
                int objectBase) {
    switch (type.kind) {
        case ValueKind::Bool:
            *static_cast<bool*>(field) = value.boolean;
            break;
        case ValueKind::Int:
            *static_cast<int*>(field) = static_cast<int>(value.integer);
            break;
        // Written through an int pointer, so a registered enum has to be stored as an int.
        case ValueKind::Enum:
            *static_cast<int*>(field) = static_cast<int>(value.integer);
            break;
        case ValueKind::Float:
            *static_cast<float*>(field) = static_cast<float>(value.number);
            break;
        case ValueKind::String:
            *static_cast<std::string*>(field) = value.text;
            break;
        case ValueKind::Vec2:
            *static_cast<glm::vec2*>(field) = glm::vec2(value.vector.x, value.vector.y);
            break;
        case ValueKind::Vec3:
            *static_cast<glm::vec3*>(field) = glm::vec3(value.vector);
            break;
        case ValueKind::Color:
            *static_cast<Color*>(field) =
                Color{value.vector.x, value.vector.y, value.vector.z, value.vector.w};
            break;
        case ValueKind::ObjectRef:
            type.assignObject(field,
                              value.object < 0 ? nullptr : objects[objectBase + value.object]);
            break;
        case ValueKind::ComponentRef: {
            Component* target = nullptr;
            if (value.object >= 0) {
                target = components[componentStart[objectBase + value.object] + value.slot];
            }
            type.assignComponent(field, target);
            break;
        }
        case ValueKind::Record:
            type.assignRecord(field, value.record);
            break;
        case ValueKind::Template:
            *static_cast<TemplateRef*>(field) = value.templ;
            break;
        case ValueKind::Sprite:
            *static_cast<SpriteRef*>(field) = SpriteRef{value.text};
            break;
        case ValueKind::Binding: {
            auto& binding = *static_cast<Binding*>(field);
            binding.target =
                value.object < 0
                    ? Ref<Component>()
                    : Ref<Component>(
                          components[componentStart[objectBase + value.object] + value.slot]);
            binding.operation = value.operation;
            binding.arg = value.arg;
            break;
        }
        case ValueKind::Struct:
            // Only the members present in the value are written; the others keep what the struct
            // already held. access turns the struct's address into that of the member.
            for (const auto& [info, member] : value.fields) {
                ApplyValue(info->access(field), *info->type, member, objects, components,
                           componentStart, objectBase);
            }
            break;
        case ValueKind::List:
            // Resized once before any element is written, since growing a list later could move
            // elements whose addresses were already taken. An empty value leaves an empty list.
            type.listResize(field, value.items.size());
            for (std::size_t i = 0; i < value.items.size(); ++i) {
                ApplyValue(type.listAt(field, i), *type.element, value.items[i], objects,
                           components, componentStart, objectBase);
            }
            break;
    }
}

// Returns the roots that survive waking, in prototype order. A null parent leaves them at the top
// of the world, and a pose, when given, is applied to every root. componentCount must equal the
// number of components over all objects, because it sizes the array that both loops index.
std::vector<GameObject*> BuildPrototype(World& world, const Prototype& proto, Transform* parent,
                                        const RootPose* pose) {
    std::vector<GameObject*> objects(proto.objects.size(), nullptr);
    std::vector<Component*> components(static_cast<std::size_t>(proto.componentCount), nullptr);

    // Everything is created and wired before any component hears about it.
    std::size_t c = 0;
    for (std::size_t i = 0; i < proto.objects.size(); ++i) {
        const ObjectProto& p = proto.objects[i];
        // A parent must stand before its children in proto.objects: its pointer is read here and
        // is still null if it has not been created.
        Transform* under =
            p.parent < 0 ? parent : &objects[static_cast<std::size_t>(p.parent)]->transform();
        GameObject* object = world.CreateForBuild(p.name, under);
        objects[i] = object;
        if (p.tag != "Untagged") object->SetTag(p.tag);
        Transform& t = object->transform();
        // The pose replaces the authored position and rotation of roots only. Children keep
        // theirs, and the authored scale applies in both cases.
        if (pose && p.parent < 0) {
            t.SetLocalPosition(pose->position);
            t.SetLocalRotation(pose->rotation);
        } else {
            t.SetLocalPosition(p.position);
            if (p.eulerDegrees != glm::vec3(0.0f)) t.SetLocalEulerAngles(p.eulerDegrees);
        }
        t.SetLocalScale(p.scale);
        if (!p.active) object->SetActive(false);
        for (const ComponentProto& cp : p.components) {
            Component* component = object->AddComponent(TypeRegistry::CreateComponent(*cp.type));
            if (!cp.enabled) component->SetEnabled(false);
            components[c++] = component;
        }
    }
    // Fields need a second pass because a reference can point forward: object 0 may refer to
    // object 2, which did not exist when object 0 was made. Both passes must walk objects and
    // components in the same order, or c would pair a component with another one's fields.
    c = 0;
    for (std::size_t i = 0; i < proto.objects.size(); ++i) {
        for (const ComponentProto& cp : proto.objects[i].components) {
            Component* component = components[c++];
            void* self = cp.type->componentSelf(component);
            for (const FieldSet& set : cp.fields) {
                ApplyValue(set.field->access(self), *set.field->type, *set.value, objects.data(),
                           components.data(), proto.componentStart.data(), set.objectBase);
            }
        }
    }
    // The references are taken before FinishBuild, while the pointers are certainly valid.
    // Afterwards the raw pointers in objects may belong to destroyed objects and must not be used.
    std::vector<Ref<GameObject>> rootRefs;
    rootRefs.reserve(proto.roots.size());
    for (int r : proto.roots) rootRefs.emplace_back(objects[static_cast<std::size_t>(r)]);
    world.FinishBuild(objects);

    // Only the roots that are still there: an Awake or OnEnable may have destroyed any.
    std::vector<GameObject*> roots;
    roots.reserve(rootRefs.size());
    for (const auto& ref : rootRefs) {
        if (GameObject* root = ref.Get()) roots.push_back(root);
    }
    return roots;
}

namespace {
// Gives null for any other kind of ObjectTemplate, which callers treat like a wrong number of
// roots.
const CompiledTemplate* AsCompiled(const ObjectTemplate& templ) {
    return dynamic_cast<const CompiledTemplate*>(&templ);
}
// Null when the copy destroyed its own root while it woke.
GameObject* SoleRoot(const std::vector<GameObject*>& roots) {
    return roots.empty() ? nullptr : roots.front();
}
}  // namespace

GameObject* Instantiate(World& world, const ObjectTemplate& templ, Transform* parent) {
    const CompiledTemplate* compiled = AsCompiled(templ);
    // A scene with two roots, or a template with none, is refused here, so a failed call leaves
    // nothing behind in the world.
    if (!compiled || compiled->proto.roots.size() != 1) {
        Log::Error("'" + templ.Key() + "' is not an object template with one root object");
        return nullptr;
    }
    return SoleRoot(BuildPrototype(world, compiled->proto, parent));
}

GameObject* Instantiate(World& world, const ObjectTemplate& templ, Transform* parent,
                        const glm::vec3& position, const glm::quat& rotation) {
    const CompiledTemplate* compiled = AsCompiled(templ);
    if (!compiled || compiled->proto.roots.size() != 1) {
        Log::Error("'" + templ.Key() + "' is not an object template with one root object");
        return nullptr;
    }
    // Set before Awake, so the copy's components already see where they are.
    RootPose pose{position, rotation};
    // The pose lives on this stack frame, which is enough because BuildPrototype uses it only
    // during the call.
    return SoleRoot(BuildPrototype(world, compiled->proto, parent, &pose));
}

GameObject* Instantiate(World& world, const TemplateRef& ref, Transform* parent) {
    if (!ref.templ) {
        Log::Error("template '" + ref.key + "' is not loaded: it cannot be instantiated");
        return nullptr;
    }
    return Instantiate(world, *ref.templ, parent);
}

void DestroyInstance(World& world, GameObject* object) {
    if (object) world.Destroy(object);
}

}  // namespace cardrive::platform
