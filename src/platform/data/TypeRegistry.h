#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/data/DataRecord.h"
#include "platform/data/ValueType.h"

namespace cardrive::platform {

class ContentLibrary;
struct ContentCheckReport;

// A condition on authored data that the content check tests (item indices in order, key texts
// that must agree across scenes, ...). It reads the library and adds errors to the report.
using ContentRule = std::function<void(const ContentLibrary&, ContentCheckReport&)>;
struct NamedContentRule {
    std::string name;
    ContentRule rule;
};

enum class ArgKind { None, Bool, Int, Float, String };

// A callable operation of a component, for authored bindings (buttons and the like).
struct OperationInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const BindingArg&)> invoke;
};

// Everything the engine knows about one component or record type.
struct TypeInfo {
    std::string name;
    bool isComponent = false;
    std::function<std::unique_ptr<Component>()> createComponent;
    std::function<std::shared_ptr<DataRecord>()> createRecord;
    std::function<void*(Component*)> componentSelf;    // Component* -> this of the type
    std::function<void*(DataRecord*)> recordSelf;      // DataRecord* -> this of the type
    std::function<bool(const Component*)> isInstance;  // the component is of this type (or derived)
    // Derivation tests without an instance (data is compiled off the main thread, where no
    // component may be created): throwPointer throws a null T*, catchPointer says whether a
    // thrower's pointer converts to this type's pointer.
    void (*throwPointer)() = nullptr;
    bool (*catchPointer)(void (*thrower)()) = nullptr;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;

    const FieldInfo* FindField(std::string_view field) const;
    const OperationInfo* FindOperation(std::string_view operation) const;
};

// Declares the fields and operations of type T, once. Used from a type's static Reflect.
template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : _info(info) {}

    template <class M, class C>
    TypeBuilder& Field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        _info.fields.push_back(FieldInfo{std::move(name), &ValueTypeOf<M>(),
                                         [member](void* object) -> void* {
                                             return &(
                                                 static_cast<C*>(static_cast<T*>(object))->*member);
                                         },
                                         NumberRange{}});
        return *this;
    }

    // Bounds the field declared last: .Field("price",
    // &Item::price).Range(NumberRange::NotNegative())
    TypeBuilder& Range(NumberRange range) {
        _info.fields.back().range = range;
        return *this;
    }

    template <class C>
    TypeBuilder& Operation(std::string name, void (C::*fn)()) {
        return Add(std::move(name), ArgKind::None,
                   [fn](T& self, const BindingArg&) { (self.*fn)(); });
    }
    template <class C>
    TypeBuilder& Operation(std::string name, void (C::*fn)(bool)) {
        return Add(std::move(name), ArgKind::Bool,
                   [fn](T& self, const BindingArg& a) { (self.*fn)(Get<bool>(a)); });
    }
    template <class C>
    TypeBuilder& Operation(std::string name, void (C::*fn)(int)) {
        return Add(std::move(name), ArgKind::Int,
                   [fn](T& self, const BindingArg& a) { (self.*fn)(Get<int>(a)); });
    }
    template <class C>
    TypeBuilder& Operation(std::string name, void (C::*fn)(float)) {
        return Add(std::move(name), ArgKind::Float,
                   [fn](T& self, const BindingArg& a) { (self.*fn)(Get<float>(a)); });
    }
    template <class C>
    TypeBuilder& Operation(std::string name, void (C::*fn)(std::string)) {
        return Add(std::move(name), ArgKind::String,
                   [fn](T& self, const BindingArg& a) { (self.*fn)(Get<std::string>(a)); });
    }
    template <class C>
    TypeBuilder& Operation(std::string name, void (C::*fn)(const std::string&)) {
        return Add(std::move(name), ArgKind::String,
                   [fn](T& self, const BindingArg& a) { (self.*fn)(Get<std::string>(a)); });
    }

  private:
    template <class V>
    static V Get(const BindingArg& a) {
        if (auto* v = std::get_if<V>(&a)) return *v;
        return V{};
    }
    TypeBuilder& Add(std::string name, ArgKind kind, std::function<void(T&, const BindingArg&)> f) {
        _info.operations.push_back(OperationInfo{
            std::move(name), kind,
            [f = std::move(f)](Component& c, const BindingArg& a) { f(static_cast<T&>(c), a); }});
        return *this;
    }
    TypeInfo& _info;
};

template <class T>
concept ReflectedComponent = std::is_base_of_v<Component, T> && requires(TypeBuilder<T>& b) {
    T::Reflect(b);
};
template <class T>
concept ReflectedRecord = std::is_base_of_v<DataRecord, T> && requires(TypeBuilder<T>& b) {
    T::Reflect(b);
};

// The one registry of component and record types: scene loading, templates, data records, the
// content check and authored bindings all read it.
class TypeRegistry {
  public:
    // T declares `static void Reflect(TypeBuilder<T>&)`; a type without fields may omit it.
    template <class T>
    void RegisterComponent(std::string name) {
        static_assert(std::is_base_of_v<Component, T>);
        TypeInfo info;
        info.name = name;
        info.isComponent = true;
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            info.createComponent = [] { return std::unique_ptr<Component>(new T()); };
        }
        info.componentSelf = [](Component* c) -> void* { return static_cast<T*>(c); };
        info.isInstance = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
        info.throwPointer = &detail::ThrowNullPointer<T>;
        info.catchPointer = &detail::CatchesPointer<T>;
        if constexpr (ReflectedComponent<T>) {
            TypeBuilder<T> builder(info);
            T::Reflect(builder);
        }
        Add(std::move(info));
    }

    template <class T>
    void RegisterRecord(std::string name) {
        static_assert(std::is_base_of_v<DataRecord, T>);
        TypeInfo info;
        info.name = name;
        info.createRecord = [] { return std::shared_ptr<DataRecord>(std::make_shared<T>()); };
        info.recordSelf = [](DataRecord* r) -> void* { return static_cast<T*>(r); };
        info.throwPointer = &detail::ThrowNullPointer<T>;
        info.catchPointer = &detail::CatchesPointer<T>;
        if constexpr (ReflectedRecord<T>) {
            TypeBuilder<T> builder(info);
            T::Reflect(builder);
        }
        Add(std::move(info));
    }

    const TypeInfo* Find(std::string_view name) const;
    // The registered type of a component instance (its most derived registered type).
    const TypeInfo* TypeOf(const Component& component) const;
    std::vector<std::string> Names() const;

    // Creates a component by type name, with its type name recorded; null when unknown.
    std::unique_ptr<Component> CreateComponent(std::string_view name) const;
    // Creates a component of a registered type, with its type name recorded.
    static std::unique_ptr<Component> CreateComponent(const TypeInfo& type);
    // True when the derived type is the base type or derives from it.
    static bool IsSameOrDerived(const TypeInfo& derived, const TypeInfo& base);

    // Registered alongside the types, so the content check finds every rule of the game.
    void AddContentRule(std::string name, ContentRule rule);
    const std::vector<NamedContentRule>& ContentRules() const { return _contentRules; }

  private:
    void Add(TypeInfo info);
    std::map<std::string, TypeInfo, std::less<>> _types;
    std::vector<NamedContentRule> _contentRules;
};

}  // namespace cardrive::platform
