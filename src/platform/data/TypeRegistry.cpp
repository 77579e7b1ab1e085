/*
 * Resolves type names to their descriptions and live components back to a registered type, and
 * creates components by name. CreateComponent writes the type's name into the new component, so
 * TypeOf can answer with one map lookup; components made in code carry no such name and are
 * matched by instance tests instead. Binding::Invoke is the run-time end of the same data, running
 * an operation through the function stored in its OperationInfo.
 */
#include "platform/data/TypeRegistry.h"

#include "platform/core/Log.h"

namespace cardrive::platform {

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (const FieldInfo& f : fields) {
        if (f.name == field) return &f;
    }
    return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view operation) const {
    for (const OperationInfo& o : operations) {
        if (o.name == operation) return &o;
    }
    return nullptr;
}

void TypeRegistry::Add(TypeInfo info) {
    auto it = _types.find(info.name);
    if (it != _types.end()) {
        Log::Warning("type '" + info.name + "' is registered twice; the later registration wins");
        // Overwriting in place keeps TypeInfo pointers from Find valid, but FieldInfo and
        // OperationInfo pointers taken from the old registration dangle.
        it->second = std::move(info);
        return;
    }
    std::string name = info.name;
    _types.emplace(std::move(name), std::move(info));
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = _types.find(name);
    return it == _types.end() ? nullptr : &it->second;
}

bool TypeRegistry::IsSameOrDerived(const TypeInfo& derived, const TypeInfo& base) {
    if (&derived == &base) return true;
    if (!derived.throwPointer || !base.catchPointer) return false;
    // With base B and derived D, D's thrower throws a null D*, which B's catch of B* accepts only
    // if B is an accessible, unambiguous base.
    return base.catchPointer(derived.throwPointer);
}

const TypeInfo* TypeRegistry::TypeOf(const Component& component) const {
    if (!component._typeName.empty()) {
        if (const TypeInfo* t = Find(component._typeName)) return t;
    }
    // Built in code: the most derived registered type the component is an instance of.
    const TypeInfo* best = nullptr;
    for (const auto& [name, info] : _types) {
        if (!info.isComponent || !info.isInstance || !info.isInstance(&component)) continue;
        // Of unrelated matches the first in name order stays; a later one wins only by deriving
        // from it.
        if (!best || IsSameOrDerived(info, *best)) best = &info;
    }
    return best;
}

std::vector<std::string> TypeRegistry::Names() const {
    std::vector<std::string> names;
    names.reserve(_types.size());
    for (const auto& [name, info] : _types) names.push_back(name);
    return names;
}

std::unique_ptr<Component> TypeRegistry::CreateComponent(const TypeInfo& type) {
    if (!type.isComponent || !type.createComponent) return nullptr;
    std::unique_ptr<Component> component = type.createComponent();
    if (component) component->_typeName = type.name;
    return component;
}

std::unique_ptr<Component> TypeRegistry::CreateComponent(std::string_view name) const {
    const TypeInfo* type = Find(name);
    return type ? CreateComponent(*type) : nullptr;
}

void TypeRegistry::AddContentRule(std::string name, ContentRule rule) {
    _contentRules.push_back({std::move(name), std::move(rule)});
}

bool Binding::Invoke() const {
    Component* component = target.Get();
    // True means the call ran, not that arg fitted: operations declared through TypeBuilder get a
    // default value for an arg of another kind, so a float 2.5 reaches an int operation as 0.
    if (!component || !operation || !operation->invoke) return false;
    operation->invoke(*component, arg);
    return true;
}

}  // namespace cardrive::platform
