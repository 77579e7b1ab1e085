#pragma once

#include <cstddef>
#include <functional>
#include <glm/glm.hpp>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Handle.h"
#include "platform/data/DataRecord.h"
#include "platform/data/References.h"

namespace cardrive::platform {

class GameObject;
class Component;
struct ValueType;

// The numbers a field may hold, where the game relies on a bound (prices never negative,
// probabilities in 0...1, durations above 0). The loader refuses values outside, naming where.
struct NumberRange {
    double least = -std::numeric_limits<double>::infinity();
    double most = std::numeric_limits<double>::infinity();
    bool leastExcluded = false;

    bool Holds(double value) const {
        return (leastExcluded ? value > least : value >= least) && value <= most;
    }
    static NumberRange NotNegative() { return {0.0, std::numeric_limits<double>::infinity()}; }
    static NumberRange Positive() { return {0.0, std::numeric_limits<double>::infinity(), true}; }
    static NumberRange Fraction() { return {0.0, 1.0}; }
};

// One declared field: its name, its value type and how to reach it in an object.
struct FieldInfo {
    std::string name;
    const ValueType* type = nullptr;
    std::function<void*(void* object)> access;  // object: the declaring type's this pointer
    NumberRange range;                          // for numbers and lists of numbers
};

// Fields of a plain struct that is stored by value inside components or records.
struct StructInfo {
    std::string name;
    std::vector<FieldInfo> fields;
};

enum class ValueKind {
    Bool,
    Int,
    Float,
    String,
    Vec2,
    Vec3,
    Color,
    Enum,
    ObjectRef,     // Ref<GameObject>: "#id"
    ComponentRef,  // Ref<T>: "#id:Type" (T may be an interface the component implements)
    Record,        // std::shared_ptr<const R>: "asset:key"
    Struct,        // a reflected struct, as a JSON object
    List,          // std::vector<X>, as a JSON array
    Template,      // TemplateRef: "template:key"
    Sprite,        // SpriteRef: "sprite:path"
    Binding,       // Binding: {"target", "call", "arg"}
};

// How a field's value is stored, so one loader can fill any declared field.
struct ValueType {
    ValueKind kind;
    std::string name;  // for messages, e.g. "list of Loader"

    // ComponentRef: assigns when the component is (or implements) the referenced type.
    bool (*assignComponent)(void* field, Component* target) = nullptr;
    // ComponentRef and Record: whether a type's null-pointer thrower (TypeInfo::throwPointer)
    // converts to the referenced type, so data can be checked before anything is created.
    bool (*acceptsType)(void (*thrower)()) = nullptr;
    // ObjectRef
    void (*assignObject)(void* field, GameObject* target) = nullptr;
    // Record: assigns when the record is of the referenced type.
    bool (*assignRecord)(void* field, const std::shared_ptr<const DataRecord>& record) = nullptr;
    // Struct
    const StructInfo* structInfo = nullptr;
    // List
    const ValueType* element = nullptr;
    std::size_t (*listSize)(const void* list) = nullptr;
    void (*listResize)(void* list, std::size_t size) = nullptr;
    void* (*listAt)(void* list, std::size_t index) = nullptr;
    // Enum: stored as its underlying integer.
    std::size_t enumSize = 0;
    // ComponentRef, Record, Struct: the C++ type referred to or stored, for messages.
    const std::type_info* target = nullptr;
};

template <class T>
class StructBuilder;

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {
    using Element = E;
};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsRecordPtr : std::false_type {};
template <class T>
struct IsRecordPtr<std::shared_ptr<const T>> : std::is_base_of<DataRecord, T> {
    using Record = T;
};

template <class T>
concept ReflectedStruct = requires(StructBuilder<T>& b) {
    T::Reflect(b);
};

template <class T>
[[noreturn]] void ThrowNullPointer() {
    throw static_cast<T*>(nullptr);
}
// Catching by pointer follows the same public-base rules as a pointer conversion.
template <class T>
bool CatchesPointer(void (*thrower)()) {
    try {
        thrower();
    } catch (T*) {
        return true;
    } catch (...) {
        return false;
    }
    return false;
}

}  // namespace detail

template <class M>
const ValueType& ValueTypeOf();

// Declares the fields of a plain struct.
template <class T>
class StructBuilder {
  public:
    explicit StructBuilder(StructInfo& info) : _info(info) {}
    template <class M>
    StructBuilder& Field(std::string name, M T::*member) {
        _info.fields.push_back(FieldInfo{
            std::move(name), &ValueTypeOf<M>(),
            [member](void* object) -> void* { return &(static_cast<T*>(object)->*member); },
            NumberRange{}});
        return *this;
    }
    // Bounds the field declared last.
    StructBuilder& Range(NumberRange range) {
        _info.fields.back().range = range;
        return *this;
    }

  private:
    StructInfo& _info;
};

template <class M>
const ValueType& ValueTypeOf() {
    static const ValueType type = [] {
        ValueType t{ValueKind::Bool, ""};
        if constexpr (std::is_same_v<M, bool>) {
            t = {ValueKind::Bool, "bool"};
        } else if constexpr (std::is_same_v<M, int>) {
            t = {ValueKind::Int, "int"};
        } else if constexpr (std::is_same_v<M, float>) {
            t = {ValueKind::Float, "float"};
        } else if constexpr (std::is_same_v<M, std::string>) {
            t = {ValueKind::String, "text"};
        } else if constexpr (std::is_same_v<M, glm::vec2>) {
            t = {ValueKind::Vec2, "vec2"};
        } else if constexpr (std::is_same_v<M, glm::vec3>) {
            t = {ValueKind::Vec3, "vec3"};
        } else if constexpr (std::is_same_v<M, Color>) {
            t = {ValueKind::Color, "colour"};
        } else if constexpr (std::is_enum_v<M>) {
            static_assert(sizeof(M) == sizeof(int), "reflected enums are int-sized");
            t = {ValueKind::Enum, "enum"};
            t.enumSize = sizeof(M);
        } else if constexpr (std::is_same_v<M, Ref<GameObject>>) {
            t = {ValueKind::ObjectRef, "object reference"};
            t.assignObject = [](void* field, GameObject* target) {
                *static_cast<Ref<GameObject>*>(field) = Ref<GameObject>(target);
            };
        } else if constexpr (detail::IsRef<M>::value) {
            using Target = typename detail::IsRef<M>::Target;
            t = {ValueKind::ComponentRef, std::string("reference to ") + typeid(Target).name()};
            t.assignComponent = [](void* field, Component* target) {
                Target* typed = dynamic_cast<Target*>(target);
                if (!typed && target) return false;
                *static_cast<Ref<Target>*>(field) = Ref<Target>(typed);
                return true;
            };
            t.acceptsType = &detail::CatchesPointer<Target>;
            t.target = &typeid(Target);
        } else if constexpr (detail::IsRecordPtr<M>::value) {
            using R = typename detail::IsRecordPtr<M>::Record;
            t = {ValueKind::Record, std::string("record ") + typeid(R).name()};
            t.assignRecord = [](void* field, const std::shared_ptr<const DataRecord>& record) {
                auto typed = std::dynamic_pointer_cast<const R>(record);
                if (!typed && record) return false;
                *static_cast<std::shared_ptr<const R>*>(field) = std::move(typed);
                return true;
            };
            t.acceptsType = &detail::CatchesPointer<R>;
            t.target = &typeid(R);
        } else if constexpr (std::is_same_v<M, TemplateRef>) {
            t = {ValueKind::Template, "object template"};
        } else if constexpr (std::is_same_v<M, SpriteRef>) {
            t = {ValueKind::Sprite, "sprite"};
        } else if constexpr (std::is_same_v<M, Binding>) {
            t = {ValueKind::Binding, "binding"};
        } else if constexpr (detail::IsVector<M>::value) {
            using E = typename detail::IsVector<M>::Element;
            const ValueType& element = ValueTypeOf<E>();
            t = {ValueKind::List, "list of " + element.name};
            t.element = &element;
            t.listSize = [](const void* list) { return static_cast<const M*>(list)->size(); };
            t.listResize = [](void* list, std::size_t n) { static_cast<M*>(list)->resize(n); };
            t.listAt = [](void* list, std::size_t i) -> void* {
                return &(*static_cast<M*>(list))[i];
            };
        } else if constexpr (detail::ReflectedStruct<M>) {
            static StructInfo info{typeid(M).name(), {}};
            StructBuilder<M> builder(info);
            M::Reflect(builder);
            t = {ValueKind::Struct, "struct"};
            t.structInfo = &info;
            t.target = &typeid(M);
        } else {
            static_assert(sizeof(M) == 0, "this field type cannot be declared");
        }
        return t;
    }();
    return type;
}

}  // namespace cardrive::platform
