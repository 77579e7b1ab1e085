/*
 * Turns a parsed JSON document into either a tree of object prototypes with compiled field values
 * or a single data record. Objects are handled in two passes: the first walks the JSON, appends
 * objects and components to _proto, collects ids and queues the fields. The second compiles the
 * queued fields, when a reference may point at an object further down the file. Members such as
 * _objectPath, _typeName and _fieldName track the current position and are read when a message is
 * built, so they must be set before a check can fail. Problems are collected in the shared
 * Diagnostics, and a grown error count makes the result null.
 */
#include "platform/data/internal/DataLoader.h"

#include <cxxabi.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/core/TextQuote.h"
#include "platform/data/internal/LibraryCache.h"

namespace cardrive::platform {

using data::Json;
using data::JsonDocument;

// Joins the errors with line breaks between them and none at the end; without errors the text is
// empty.
std::string Diagnostics::ErrorText() const {
    std::string text;
    for (const std::string& e : errors) {
        if (!text.empty()) text += '\n';
        text += e;
    }
    return text;
}

// Falls back to the raw type name when demangling fails. A plain name loses its namespaces, so
// "a::b::Car" becomes "Car". A name with '<' is kept whole, because the last "::" could sit inside
// a template argument and cutting there would leave a broken name.
std::string ReadableTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    // __cxa_demangle allocates its result with malloc, so it has to be released with free once the
    // text is copied; free accepts the null of a failed call.
    std::free(demangled);
    // Messages speak of types as the data does: without namespaces.
    if (name.find('<') == std::string::npos) {
        std::size_t last = name.rfind("::");
        if (last != std::string::npos) name.erase(0, last + 2);
    }
    return name;
}

namespace {

// Words the expectation half of a type error, to follow "expects" or "needs". A list describes its
// element by recursion, so a list of floats reads "an array of a number". The kinds that name a
// type read type.target, which must be set for them.
std::string Describe(const ValueType& type) {
    switch (type.kind) {
        case ValueKind::Bool:
            return "true or false";
        case ValueKind::Int:
            return "a whole number";
        case ValueKind::Float:
            return "a number";
        case ValueKind::String:
            return "a text in double quotes";
        case ValueKind::Vec2:
            return "an array [x, y]";
        case ValueKind::Vec3:
            return "an array [x, y, z]";
        case ValueKind::Color:
            return "a colour [r, g, b] or [r, g, b, a]";
        case ValueKind::Enum:
            return "a whole number (an enum value)";
        case ValueKind::ObjectRef:
            return "an object reference \"#id\" or null";
        case ValueKind::ComponentRef:
            return "a reference to " + ReadableTypeName(*type.target) +
                   " (\"#id:Type\", \"#id\" or null)";
        case ValueKind::Record:
            return "a " + ReadableTypeName(*type.target) +
                   " record (\"asset:<catalog key>\" or null)";
        case ValueKind::Struct:
            return "an object of " + ReadableTypeName(*type.target) + " fields";
        case ValueKind::List:
            return "an array of " + Describe(*type.element);
        case ValueKind::Template:
            return "an object template (\"template:<catalog key>\" or null)";
        case ValueKind::Sprite:
            return "a sprite (\"sprite:<path under assets/>\" or null)";
        case ValueKind::Binding:
            return "a binding {\"target\": \"#id:Type\", \"call\": \"Operation\", \"arg\": value}";
    }
    return type.name;
}

// Words the other half of a type error. Scalars are shown with their value, while arrays and
// objects are just named, which keeps messages short. Integers are tested before general numbers
// because is_number is true for both.
std::string Found(const Json& j) {
    if (j.is_null()) return "null";
    if (j.is_boolean()) return j.get<bool>() ? "true" : "false";
    if (j.is_number_integer() || j.is_number_unsigned()) return "the whole number " + j.dump();
    if (j.is_number()) return "the number " + j.dump();
    if (j.is_string()) return "the text " + QuoteText(j.get_ref<const std::string&>());
    if (j.is_array()) return "an array";
    return "an object";
}

// substr clamps the count to the length of the text, so a text shorter than the prefix compares
// unequal instead of reading past its end.
bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// Anything that is not a number passes, since the type checks deal with it. The test is made on
// the double, before narrowing: 1e39 is a valid double but lies beyond FLT_MAX.
bool FitsFloat(const Json& j) {
    return !j.is_number() || std::fabs(j.get<double>()) <= static_cast<double>(FLT_MAX);
}

// The first number of a value or of an array that no float can hold (1e39), or null.
const Json* OutOfFloatRange(const Json& j) {
    if (!FitsFloat(j)) return &j;
    // One level of arrays is enough for vectors and colours. Elements of a list go through
    // CompileValue themselves and report their own numbers.
    if (j.is_array()) {
        for (const Json& element : j) {
            if (!FitsFloat(element)) return &element;
        }
    }
    return nullptr;
}

// Gives the text that follows "must be": "above 0" or "at least 0" when there is no upper limit,
// otherwise "from 0 to 1".
std::string DescribeRange(const NumberRange& range) {
    auto number = [](double v) {
        std::string text = std::to_string(v);
        // to_string writes six decimals, so the trailing zeros go first and then a bare point:
        // 2.500000 becomes 2.5, and 100.000000 becomes "100." and then 100. The point stops the
        // erase from eating the zeros of 100 itself.
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
        return text;
    };
    const bool bounded = range.most != std::numeric_limits<double>::infinity();
    if (!bounded) return (range.leastExcluded ? "above " : "at least ") + number(range.least);
    return "from " + number(range.least) + " to " + number(range.most);
}

// Lists the operation names for the message about an unknown operation, so that the writer of the
// data can pick a valid one.
std::string OperationList(const TypeInfo& type) {
    std::string names;
    for (const OperationInfo& op : type.operations) {
        if (!names.empty()) names += ", ";
        names += op.name;
    }
    return names.empty() ? "none" : names;
}

const char* ArgName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None:
            return "no argument";
        case ArgKind::Bool:
            return "true or false";
        case ArgKind::Int:
            return "a whole number";
        case ArgKind::Float:
            return "a number";
        case ArgKind::String:
            return "a text";
    }
    return "?";
}

}  // namespace

// One block of field values waiting for the second pass. Object and component are kept as indices
// because the vectors holding them still grow and may move their elements. The members pointer
// leads into the JSON tree of the document, which must stay alive and unchanged until
// CompileFields has run.
struct DataLoader::PendingFields {
    int object = -1;
    int slot = -1;
    const Json* members = nullptr;  // the component's JSON, or an override's "fields"
    bool isOverride = false;
};

DataLoader::DataLoader(const ContentLibrary& library, const JsonDocument& doc, Diagnostics& diag)
    : _library(library), _doc(doc), _diag(diag) {}

// Builds the start of a message from the current position, for example "<place>: object
// 'Car/Wheel', component Spin, field 'speed': ". Empty parts are left out, so a stale _typeName or
// _fieldName would blame the wrong component or field. That is why the readers clear them before
// moving on.
std::string DataLoader::Prefix(const Json& at) const {
    std::string p = _doc.Where(at) + ": ";
    if (_inRecord) {
        p += "record " + _typeName;
    } else {
        p += "object '" + _objectPath + "'";
        if (!_typeName.empty()) p += ", component " + _typeName;
    }
    if (!_fieldName.empty()) p += ", field '" + _fieldName + "'";
    return p + ": ";
}

// Describes who asks for another file, such as "referenced by Spin.wheel in <place>". It is handed
// to RecordFor and TemplateFor along with the key.
std::string DataLoader::ReferencedBy(const Json& at) const {
    std::string by = _typeName.empty() ? std::string("object '" + _objectPath + "'") : _typeName;
    if (!_fieldName.empty()) by += "." + _fieldName;
    return "referenced by " + by + " in " + _doc.Where(at);
}

// Reports a value that CompileValue could not take. A number too large for a float is looked for
// first: for [1, 1e39, 2] in a Vec3 field the shape is right, and "expects an array, found an
// array" would not help, so the message points at 1e39 itself.
void DataLoader::WrongType(const Json& j, const ValueType& type) {
    if (const Json* huge = OutOfFloatRange(j)) {
        _diag.Error(Prefix(*huge) + "the number " + huge->dump() +
                    " does not fit a float (the largest is about 3.4e38)");
        return;
    }
    _diag.Error(Prefix(j) + "expects " + Describe(type) + ", found " + Found(j));
}

// Checks a compiled value against the limits of its field; call it after CompileValue has
// succeeded, as it relies on value.kind and the stored number. A list applies the same range to
// each of its items. Kinds other than Int, Float and List pass, and the fields of a struct have
// already been checked against their own ranges in CompileValue.
bool DataLoader::CheckRange(const Json& j, const NumberRange& range, const CompiledValue& value) {
    if (value.kind == ValueKind::List) {
        bool ok = true;
        for (std::size_t i = 0; i < value.items.size() && i < j.size(); ++i)
            ok = CheckRange(j[i], range, value.items[i]) && ok;
        return ok;
    }
    // Int and Float live in different members of the compiled value, so both are brought to a
    // double here; 32-bit integers convert to it exactly.
    double number = 0.0;
    if (value.kind == ValueKind::Int) {
        number = static_cast<double>(value.integer);
    } else if (value.kind == ValueKind::Float) {
        number = value.number;
    } else {
        return true;
    }
    if (range.Holds(number)) return true;
    _diag.Error(Prefix(j) + "must be " + DescribeRange(range) + ", found " + j.dump() +
                " (the game relies on it)");
    return false;
}

// Tells record files from object files by the "record" member. CompileRecord reads that member
// without testing for it, so this must hold before it is called.
bool DataLoader::IsRecordFile(const JsonDocument& doc) {
    return doc.Root().is_object() && doc.Root().contains("record");
}

// ---------------------------------------------------------------- objects

std::shared_ptr<CompiledTemplate> DataLoader::CompileObjects(const std::string& key, bool scene) {
    const Json& root = _doc.Root();
    // The Diagnostics may already hold errors from other files, so success is judged by whether
    // the count has grown since here, not by whether the list is empty.
    const std::size_t errorsBefore = _diag.errors.size();
    std::vector<PendingFields> pending;
    if (scene) {
        if (!root.is_object() || !root.contains("objects") || !root["objects"].is_array()) {
            _diag.Error(_doc.Where(root) +
                        ": a scene file is {\"objects\": [ ... ]}: add the \"objects\" array");
            return nullptr;
        }
        // An object that fails gives -1 and is left out of the roots, but the loop goes on so that
        // one load reports the problems of the whole file.
        for (const Json& node : root["objects"]) {
            int index = AddObject(node, -1, "", pending);
            if (index >= 0) _proto.roots.push_back(index);
        }
    } else {
        if (!root.is_object()) {
            _diag.Error(_doc.Where(root) + ": a template file is one object {\"name\": ..., ...}");
            return nullptr;
        }
        int index = AddObject(root, -1, "", pending);
        if (index >= 0) _proto.roots.push_back(index);
    }
    // References may point anywhere in the file, so values are compiled once every id is known.
    for (const PendingFields& p : pending) CompileFields(p);
    // Nothing half-built leaves this method: one error in either pass discards the whole result.
    if (_diag.errors.size() != errorsBefore) return nullptr;
    // A template must have exactly one root, because AddInstance takes roots.front() as the object
    // that the instance stands for.
    if (!scene && _proto.roots.size() != 1) return nullptr;
    _proto.CountComponents();
    auto compiled = std::make_shared<CompiledTemplate>(key, _doc.File());
    // Moving _proto out leaves the loader without its objects while _ids still holds their
    // indices, so a loader compiles one file and is then finished.
    compiled->proto = std::move(_proto);
    return compiled;
}

// Maps an id to the index of its object for the second pass. Ids belong to one file: those inside
// an instanced template are not entered here, so this file can address just the root of an
// instance, through the id given on the instance. The object's path must already be set, as the
// duplicate message prints the path of the earlier holder.
void DataLoader::RegisterId(const Json& node, int objectIndex) {
    if (!node.contains("id")) return;
    const Json& id = node["id"];
    if (!id.is_string() || id.get<std::string>().empty()) {
        _diag.Error(Prefix(id) + "\"id\" must be a non-empty text, found " + Found(id));
        return;
    }
    // emplace does not overwrite, so on a duplicate the first object keeps the id and later
    // references still resolve to it while the error is reported.
    auto [it, added] = _ids.emplace(id.get<std::string>(), objectIndex);
    if (!added) {
        _diag.Error(Prefix(id) + "id '" + it->first + "' is already used by object '" +
                    _proto.objects[static_cast<std::size_t>(it->second)].path +
                    "': ids must be unique within a file");
    }
}

// Reads the members that plain objects and instances share. An absent or wrongly typed member
// leaves the object's present value alone; for an instance that is the value copied from the
// template, so an instance states just what differs. The default name is therefore given to plain
// objects alone.
void DataLoader::ReadObjectHeader(const Json& node, ObjectProto& object, bool instance) {
    if (node.contains("name")) {
        const Json& name = node["name"];
        if (name.is_string()) {
            object.name = name.get<std::string>();
        } else {
            _diag.Error(Prefix(name) + "\"name\" must be a text, found " + Found(name));
        }
    } else if (!instance) {
        object.name = "GameObject";
    }
    if (node.contains("tag")) {
        const Json& tag = node["tag"];
        if (tag.is_string()) {
            object.tag = tag.get<std::string>();
        } else {
            _diag.Error(Prefix(tag) + "\"tag\" must be a text, found " + Found(tag));
        }
    }
    if (node.contains("active")) {
        const Json& active = node["active"];
        if (active.is_boolean()) {
            object.active = active.get<bool>();
        } else {
            _diag.Error(Prefix(active) + "\"active\" must be true or false, found " +
                        Found(active));
        }
    }
    if (node.contains("transform")) ReadTransform(node["transform"], object);
}

// Copies an array of minCount to maxCount numbers into out and reports nothing itself; the caller
// words the error. maxCount may not exceed 4, the size of out. Components beyond the array keep
// what the caller put there, and after a failure out may be partly written.
bool DataLoader::ReadVector(const Json& j, int minCount, int maxCount, glm::vec4& out) {
    if (!j.is_array() || static_cast<int>(j.size()) < minCount ||
        static_cast<int>(j.size()) > maxCount) {
        return false;
    }
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number() || !FitsFloat(j[i])) return false;
        out[static_cast<int>(i)] = j[i].get<float>();
    }
    return true;
}

// Reads the members that are present and leaves the others as they are, so an instance that gives
// just "position" keeps the rotation and scale of its template. A bad member is reported and
// skipped while the rest are still read.
void DataLoader::ReadTransform(const Json& t, ObjectProto& object) {
    if (!t.is_object()) {
        _diag.Error(Prefix(t) +
                    "\"transform\" must be an object {\"position\", \"rotation\", \"scale\"}");
        return;
    }
    for (const auto& member : t.items()) {
        const Json& v = member.value();
        glm::vec4 vec(0.0f);
        if (member.key() == "position" || member.key() == "rotation") {
            if (!ReadVector(v, 3, 3, vec)) {
                _diag.Error(Prefix(v) + "transform \"" + member.key() +
                            "\" must be [x, y, z], found " + Found(v));
                continue;
            }
            (member.key() == "position" ? object.position : object.eulerDegrees) = glm::vec3(vec);
        } else if (member.key() == "scale") {
            // A single number scales evenly: 2 becomes (2, 2, 2).
            if (v.is_number()) {
                object.scale = glm::vec3(v.get<float>());
            } else if (ReadVector(v, 3, 3, vec)) {
                object.scale = glm::vec3(vec);
            } else {
                _diag.Error(Prefix(v) +
                            "transform \"scale\" must be [x, y, z] or a number, found " + Found(v));
            }
        } else {
            _diag.Unknown(Prefix(v) + "unknown transform member " + QuoteName(member.key()) +
                          " (use position, rotation or scale)");
        }
    }
}

// Appends one object and then, depth first, its children, so a parent has a lower index than its
// descendants. Returns the index in _proto.objects, or -1 when the node yields no object. A node
// with "template" is handed to AddInstance. Fields are queued in pending rather than compiled,
// because ids further down are not known yet.
int DataLoader::AddObject(const Json& node, int parent, const std::string& parentPath,
                          std::vector<PendingFields>& pending) {
    _typeName.clear();
    _fieldName.clear();
    if (!node.is_object()) {
        _objectPath = parentPath;
        _diag.Error(_doc.Where(node) + ": an object must be a JSON object {\"name\": ...}, found " +
                    Found(node));
        return -1;
    }
    if (node.contains("template")) return AddInstance(node, parent, parentPath, pending);

    int index = static_cast<int>(_proto.objects.size());
    _proto.objects.emplace_back();
    {
        // This reference is confined to its block because adding children grows the vector and may
        // move the objects; after the block the object is reached through its index.
        ObjectProto& object = _proto.objects.back();
        object.parent = parent;
        _objectPath = parentPath;  // until the name is known
        ReadObjectHeader(node, object, false);
        // Paths join names with '/', so "Wheel" under "Car" is "Car/Wheel". They serve messages
        // and, for template objects, the lookup of overrides.
        object.path = parentPath.empty() ? object.name : parentPath + "/" + object.name;
        _objectPath = object.path;
    }
    RegisterId(node, index);
    static const char* const kKnown[] = {"name",      "id",         "tag",     "active",
                                         "transform", "components", "children"};
    for (const auto& member : node.items()) {
        if (std::find(std::begin(kKnown), std::end(kKnown), member.key()) == std::end(kKnown)) {
            _diag.Unknown(Prefix(member.value()) + "unknown object member '" + member.key() + "'");
        }
    }
    if (node.contains("components")) ReadComponents(node["components"], index, pending);
    if (node.contains("children")) {
        const Json& children = node["children"];
        if (!children.is_array()) {
            _diag.Error(Prefix(children) + "\"children\" must be an array of objects");
        } else {
            // The path is copied, since the recursion takes it by reference and a reference into
            // _proto.objects would dangle once a child makes the vector grow.
            std::string path = _proto.objects[static_cast<std::size_t>(index)].path;
            for (const Json& child : children) AddObject(child, index, path, pending);
        }
    }
    return index;
}

// Adds the listed components to an object and queues their fields. A component with an unusable
// type is reported and skipped without taking a slot, so slots count accepted components and need
// not match positions in the JSON list. On an instance root the new ones follow those copied from
// the template.
void DataLoader::ReadComponents(const Json& list, int objectIndex,
                                std::vector<PendingFields>& pending) {
    _objectPath = _proto.objects[static_cast<std::size_t>(objectIndex)].path;
    _typeName.clear();
    _fieldName.clear();
    if (!list.is_array()) {
        _diag.Error(Prefix(list) + "\"components\" must be an array of {\"type\": ...}");
        return;
    }
    for (const Json& c : list) {
        // Clears the name left by the previous component, so that an error about this entry does
        // not name its neighbour; it is set again once the type is known to be usable.
        _typeName.clear();
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            _diag.Error(Prefix(c) + "a component is {\"type\": \"TypeName\", ...}");
            continue;
        }
        std::string typeName = c["type"].get<std::string>();
        const TypeInfo* type = _library.Types().Find(typeName);
        if (!type) {
            _diag.Unknown(Prefix(c["type"]) + "unknown component type '" + typeName +
                          "' (is it registered with the type registry?)");
            continue;
        }
        if (!type->isComponent || !type->createComponent) {
            _diag.Error(Prefix(c["type"]) + "'" + typeName +
                        "' is a record type, not a component: it cannot be added to an object");
            continue;
        }
        _typeName = typeName;
        ComponentProto proto;
        proto.type = type;
        if (c.contains("enabled")) {
            if (c["enabled"].is_boolean()) {
                proto.enabled = c["enabled"].get<bool>();
            } else {
                _diag.Error(Prefix(c["enabled"]) + "\"enabled\" must be true or false, found " +
                            Found(c["enabled"]));
            }
        }
        auto& components = _proto.objects[static_cast<std::size_t>(objectIndex)].components;
        components.push_back(std::move(proto));
        // The slot is the component's position after the push, so size minus one: a third
        // component gets slot 2. &c points into the document and stays valid because the loop
        // variable is a reference, not a copy.
        pending.push_back({objectIndex, static_cast<int>(components.size()) - 1, &c, false});
    }
    _typeName.clear();
}

// Copies a compiled template into this file's objects, then applies what the instance states:
// header, extra components, children and overrides. The order matters: paths need the final root
// name, and overrides search by those paths. Returns the index of the copied root, or -1 if the
// template reference is malformed or the template cannot be had.
int DataLoader::AddInstance(const Json& node, int parent, const std::string& parentPath,
                            std::vector<PendingFields>& pending) {
    // The real name may come from the template, which is not loaded yet, so messages use a
    // placeholder until the path is known.
    _objectPath = parentPath.empty() ? std::string("(template instance)")
                                     : parentPath + "/(template instance)";
    const Json& ref = node["template"];
    if (!ref.is_string() || !StartsWith(ref.get<std::string>(), "template:")) {
        _diag.Error(Prefix(ref) + "\"template\" must be \"template:<catalog key>\", found " +
                    Found(ref));
        return -1;
    }
    // 9 is the length of "template:".
    std::string key = ref.get<std::string>().substr(9);
    auto inner = TemplateFor(_library, key,
                             "referenced by a template instance in " + _doc.Where(ref), _diag);
    if (!inner) return -1;
    const Prototype& from = inner->proto;

    // The template's objects are copied in, their references shifted to where they now sit.
    int offset = static_cast<int>(_proto.objects.size());
    int innerRoot = from.roots.front();
    const std::string& innerRootPath = from.objects[static_cast<std::size_t>(innerRoot)].path;
    for (const ObjectProto& o : from.objects) {
        ObjectProto copy = o;
        // Parents inside the template are indices into its own list. With 5 objects already here,
        // template object 2 with parent 0 lands at 7 and gets parent 5. The template's root has a
        // negative parent and is hung under the instance's parent instead.
        copy.parent = o.parent < 0 ? parent : o.parent + offset;
        for (ComponentProto& c : copy.components) {
            // Object indices inside a compiled value count from the file it was compiled in, and
            // objectBase carries the shift instead of changing the value. Adding makes nesting
            // work: a base of 3 from an inner instance becomes 8 when its template is copied in at
            // 5.
            for (FieldSet& f : c.fields) f.objectBase += offset;
        }
        _proto.objects.push_back(std::move(copy));
    }
    int rootIndex = offset + innerRoot;
    ObjectProto& root = _proto.objects[static_cast<std::size_t>(rootIndex)];
    ReadObjectHeader(node, root, true);
    std::string rootPath = parentPath.empty() ? root.name : parentPath + "/" + root.name;
    // Swaps the template's root path for the instance's. With root "Car" placed as "Taxi" under
    // "Street", "Car/Wheel" keeps its tail "/Wheel" and becomes "Street/Taxi/Wheel". The loop runs
    // to the end of the vector, so it must come before children of the instance are added.
    for (std::size_t i = static_cast<std::size_t>(offset); i < _proto.objects.size(); ++i) {
        std::string& path = _proto.objects[i].path;
        path = path.size() > innerRootPath.size() ? rootPath + path.substr(innerRootPath.size())
                                                  : rootPath;
    }
    _objectPath = rootPath;
    RegisterId(node, rootIndex);
    // Marks the end of the copied objects before children are added, so that overrides search the
    // template's objects and not the children given on the instance.
    int end = static_cast<int>(_proto.objects.size());

    static const char* const kKnown[] = {"template",   "name",     "id",
                                         "tag",        "active",   "transform",
                                         "components", "children", "overrides"};
    for (const auto& member : node.items()) {
        if (std::find(std::begin(kKnown), std::end(kKnown), member.key()) == std::end(kKnown)) {
            _diag.Unknown(Prefix(member.value()) + "unknown template instance member " +
                          QuoteName(member.key()));
        }
    }
    if (node.contains("components")) ReadComponents(node["components"], rootIndex, pending);
    if (node.contains("children")) {
        const Json& children = node["children"];
        if (!children.is_array()) {
            _objectPath = rootPath;
            _diag.Error(Prefix(children) + "\"children\" must be an array of objects");
        } else {
            // These children are added beside the ones from the template, under the copied root;
            // they do not replace a template child of the same name.
            for (const Json& child : children) AddObject(child, rootIndex, rootPath, pending);
        }
    }
    if (node.contains("overrides")) {
        _objectPath = rootPath;
        _typeName.clear();
        _fieldName.clear();
        const Json& overrides = node["overrides"];
        if (!overrides.is_array()) {
            _diag.Error(Prefix(overrides) +
                        "\"overrides\" must be an array of {\"object\", \"type\", \"fields\"}");
            return rootIndex;
        }
        for (const Json& o : overrides) {
            _objectPath = rootPath;
            _typeName.clear();
            if (!o.is_object() || !o.contains("type") || !o["type"].is_string() ||
                !o.contains("fields") || !o["fields"].is_object()) {
                _diag.Error(Prefix(o) +
                            "an override is {\"object\": \"<path inside the instance>\", \"type\": "
                            "\"Component\", \"fields\": {...}}");
                continue;
            }
            // A missing "object", or one that is not a text, means the root of the instance.
            // Otherwise it is a path below the root: "Wheel" is looked up as "Street/Taxi/Wheel".
            // If several objects share a path, the first is taken.
            std::string inside = o.contains("object") && o["object"].is_string()
                                     ? o["object"].get<std::string>()
                                     : std::string();
            std::string wanted = inside.empty() ? rootPath : rootPath + "/" + inside;
            int target = -1;
            for (int i = offset; i < end; ++i) {
                if (_proto.objects[static_cast<std::size_t>(i)].path == wanted) {
                    target = i;
                    break;
                }
            }
            if (target < 0) {
                _diag.Error(Prefix(o.contains("object") ? o["object"] : o) + "template '" + key +
                            "' has no object '" + inside + "' to override");
                continue;
            }
            _objectPath = wanted;
            std::string typeName = o["type"].get<std::string>();
            const TypeInfo* type = _library.Types().Find(typeName);
            if (!type) {
                _diag.Unknown(Prefix(o["type"]) + "unknown component type '" + typeName +
                              "' in override");
                continue;
            }
            const auto& components = _proto.objects[static_cast<std::size_t>(target)].components;
            int slot = -1;
            for (std::size_t s = 0; s < components.size(); ++s) {
                // Naming a base type also reaches a component of a derived type. The first match
                // wins, so a second component of the same type on the object cannot be picked by
                // an override.
                if (TypeRegistry::IsSameOrDerived(*components[s].type, *type)) {
                    slot = static_cast<int>(s);
                    break;
                }
            }
            if (slot < 0) {
                _diag.Error(Prefix(o["type"]) + "the object has no " + typeName +
                            " component to override");
                continue;
            }
            // Queued like a component's own fields, since overrides may hold references too. The
            // slot may belong to a component from the template or to one added by this instance,
            // whose own fields were queued earlier.
            pending.push_back({target, slot, &o["fields"], true});
        }
    }
    return rootIndex;
}

// Second pass for one queued block. Members that fail are reported and left out while the rest are
// still compiled. No objects or components are added in this pass, so the references into _proto
// stay valid throughout. An override's values are appended behind the field sets copied from the
// template, not put in their place.
void DataLoader::CompileFields(const PendingFields& p) {
    ObjectProto& object = _proto.objects[static_cast<std::size_t>(p.object)];
    ComponentProto& component = object.components[static_cast<std::size_t>(p.slot)];
    _objectPath = object.path;
    _typeName = component.type->name;
    for (const auto& member : p.members->items()) {
        // "type" and "enabled" were read by ReadComponents and are no fields. An override's
        // "fields" object holds fields alone, so there both keys are looked up like any other.
        if (!p.isOverride && (member.key() == "type" || member.key() == "enabled")) continue;
        _fieldName.clear();
        // The lookup uses the component's actual type, so an override that names a base type can
        // still set fields of the derived one.
        const FieldInfo* field = component.type->FindField(member.key());
        if (!field) {
            _diag.Unknown(Prefix(member.value()) + "unknown field " + QuoteName(member.key()));
            continue;
        }
        _fieldName = field->name;
        auto value = std::make_shared<CompiledValue>();
        if (CompileValue(member.value(), *field->type, *value) &&
            CheckRange(member.value(), field->range, *value)) {
            // The base starts at 0 because object indices found in this file already count from
            // the start of _proto; it moves when this template is copied into another file.
            component.fields.push_back(FieldSet{field, std::move(value), 0});
        }
    }
    _fieldName.clear();
    _typeName.clear();
}

// ---------------------------------------------------------------- values

bool DataLoader::CompileValue(const Json& j, const ValueType& type, CompiledValue& out) {
    // Set before any check because CheckRange chooses by it which member holds the number.
    out.kind = type.kind;
    switch (type.kind) {
        case ValueKind::Bool:
            if (!j.is_boolean()) break;
            out.boolean = j.get<bool>();
            return true;
        case ValueKind::Int:
        case ValueKind::Enum:
            if (j.is_number_integer()) {
                out.integer = j.get<std::int64_t>();
            } else if (j.is_number_float() && std::floor(j.get<double>()) == j.get<double>()) {
                out.integer = static_cast<std::int64_t>(j.get<double>());
            } else {
                break;
            }
            if (out.integer < INT32_MIN || out.integer > INT32_MAX) {
                _diag.Error(Prefix(j) + "the number " + j.dump() + " does not fit an int");
                return false;
            }
            return true;
        case ValueKind::Float:
            if (!j.is_number() || !FitsFloat(j)) break;
            out.number = j.get<double>();
            return true;
        case ValueKind::String:
            if (!j.is_string()) break;
            out.text = j.get<std::string>();
            return true;
        case ValueKind::Vec2:
            if (!ReadVector(j, 2, 2, out.vector)) break;
            return true;
        case ValueKind::Vec3:
            if (!ReadVector(j, 3, 3, out.vector)) break;
            return true;
        case ValueKind::Color:
            // Alpha is set before reading because the array may leave it out: [1, 0, 0] gives (1,
            // 0, 0, 1), opaque.
            out.vector = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
            if (!ReadVector(j, 3, 4, out.vector)) break;
            return true;
        case ValueKind::ObjectRef: {
            if (j.is_null()) return true;
            if (!j.is_string() || !StartsWith(j.get<std::string>(), "#")) break;
            // A record is compiled from a file without objects, so an id has nothing to point at.
            // Null was let through above.
            if (_inRecord) {
                _diag.Error(Prefix(j) + "records cannot refer to scene objects");
                return false;
            }
            std::string id = j.get<std::string>().substr(1);
            auto it = _ids.find(id);
            if (it == _ids.end()) {
                _diag.Error(Prefix(j) + "no object with id '" + id + "' in " + _doc.File() +
                            " (give the object meant \"id\": \"" + id + "\")");
                return false;
            }
            out.object = it->second;
            return true;
        }
        case ValueKind::ComponentRef:
            if (j.is_null()) return true;
            if (!j.is_string() || !StartsWith(j.get<std::string>(), "#")) break;
            return CompileComponentRef(j, type, out);
        case ValueKind::Binding:
            if (!j.is_object()) break;
            return CompileBinding(j, out);
        case ValueKind::Record: {
            if (j.is_null()) return true;
            if (!j.is_string() || !StartsWith(j.get<std::string>(), "asset:")) break;
            std::string key = j.get<std::string>().substr(6);
            // The record is fetched while this file compiles and gets the same Diagnostics, so a
            // reference that cannot be resolved fails here, at load time.
            auto record = RecordFor(_library, key, ReferencedBy(j), _diag);
            if (!record) return false;
            const TypeInfo* recordType = _library.Types().Find(record->RecordType());
            // The key says nothing about the record's type, so the type it was compiled with is
            // looked up and put to the field's own test.
            if (!recordType || !type.acceptsType(recordType->throwPointer)) {
                _diag.Error(Prefix(j) + "'" + key + "' is a " + record->RecordType() +
                            " record, but the field needs " + Describe(type));
                return false;
            }
            out.record = std::move(record);
            return true;
        }
        case ValueKind::Template: {
            if (j.is_null()) return true;
            if (!j.is_string() || !StartsWith(j.get<std::string>(), "template:")) break;
            std::string key = j.get<std::string>().substr(9);
            auto templ = TemplateFor(_library, key, ReferencedBy(j), _diag);
            if (!templ) return false;
            out.templ = TemplateRef{key, std::move(templ)};
            return true;
        }
        case ValueKind::Sprite: {
            if (j.is_null()) return true;
            if (!j.is_string() || !StartsWith(j.get<std::string>(), "sprite:")) break;
            out.text = j.get<std::string>().substr(7);
            std::error_code ec;
            // "texture:<name>" is what a camera with that target texture draws (the minimap).
            if (!StartsWith(out.text, "texture:") &&
                !std::filesystem::is_regular_file(_library.FullPath(out.text), ec)) {
                _diag.Unknown(Prefix(j) + "sprite file '" + out.text + "' not found under " +
                              _library.Root());
            }
            return true;
        }
        case ValueKind::Struct: {
            if (!j.is_object()) break;
            bool ok = true;
            // Extends the field name for messages, so "torque" inside "engine" is reported as
            // "engine.torque". The outer name is put back after the loop, as the caller goes on
            // using it for its range check.
            std::string outer = _fieldName;
            for (const auto& member : j.items()) {
                const FieldInfo* field = nullptr;
                for (const FieldInfo& f : type.structInfo->fields) {
                    if (f.name == member.key()) field = &f;
                }
                _fieldName = outer + "." + member.key();
                if (!field) {
                    _diag.Unknown(Prefix(member.value()) + "unknown field '" + member.key() +
                                  "' of " + ReadableTypeName(*type.target));
                    // An unknown member is passed to Unknown and skipped without touching ok,
                    // unlike a known field whose value is bad.
                    continue;
                }
                CompiledValue value;
                // Range checks for struct fields happen here, where each field's own limits are at
                // hand; CheckRange does not descend into structs.
                if (CompileValue(member.value(), *field->type, value) &&
                    CheckRange(member.value(), field->range, value)) {
                    out.fields.push_back({field, std::move(value)});
                } else {
                    ok = false;
                }
            }
            _fieldName = outer;
            return ok;
        }
        case ValueKind::List: {
            if (!j.is_array()) break;
            bool ok = true;
            std::string outer = _fieldName;
            out.items.resize(j.size());
            for (std::size_t i = 0; i < j.size(); ++i) {
                _fieldName = outer + "[" + std::to_string(i) + "]";
                // The call stands left of && ok so that it also runs after a failure and later
                // items are still reported. The name reads "points[2]" for the third item. The
                // field's range is applied later by CheckRange, which walks the same items.
                ok = CompileValue(j[i], *type.element, out.items[i]) && ok;
            }
            _fieldName = outer;
            return ok;
        }
    }
    WrongType(j, type);
    return false;
}

// Finds the component meant by "#id" or "#id:Type", for two kinds of caller: a component reference
// passes accepts, a binding passes operation, and one of them must be given. The text must begin
// with '#', which callers test. On success object and slot are set and, for a binding, *operation.
// After a failure, which is reported here, the outputs may be half written and must not be used.
bool DataLoader::ResolveTarget(const Json& j, std::string_view text, int& object, int& slot,
                               const ValueType* accepts, const OperationInfo** operation,
                               std::string_view operationName) {
    if (_inRecord) {
        _diag.Error(Prefix(j) + "records cannot refer to scene components");
        return false;
    }
    text.remove_prefix(1);  // '#'
    // "#door:Lever" gives id "door" and type "Lever". Without a colon find returns npos, so the id
    // takes the whole rest and the type stays empty.
    std::string id(text.substr(0, text.find(':')));
    std::string typeName = text.find(':') == std::string_view::npos
                               ? std::string()
                               : std::string(text.substr(text.find(':') + 1));
    auto it = _ids.find(id);
    if (it == _ids.end()) {
        _diag.Error(Prefix(j) + "no object with id '" + id + "' in " + _doc.File() +
                    " (give the object meant \"id\": \"" + id + "\")");
        return false;
    }
    object = it->second;
    const ObjectProto& target = _proto.objects[static_cast<std::size_t>(object)];
    const TypeInfo* named = nullptr;
    if (!typeName.empty()) {
        named = _library.Types().Find(typeName);
        if (!named || !named->isComponent) {
            _diag.Error(Prefix(j) + "unknown component type '" + typeName + "' in reference " +
                        QuoteText(j.get_ref<const std::string&>()));
            return false;
        }
    }
    // Takes the first component that fits. With a type named, a component of that type that fails
    // the test ends the search with a precise error. Without one, unsuitable components are passed
    // over: for "#door" with the call "Open", a Light without that operation is skipped and a
    // Lever that has it is found.
    for (std::size_t s = 0; s < target.components.size(); ++s) {
        const TypeInfo& c = *target.components[s].type;
        if (named && !TypeRegistry::IsSameOrDerived(c, *named)) continue;
        if (accepts && !accepts->acceptsType(c.throwPointer)) {
            if (named) {
                _diag.Error(Prefix(j) + "'#" + id + "' is a " + c.name + ", but the field needs " +
                            Describe(*accepts));
                return false;
            }
            continue;
        }
        if (operation) {
            *operation = c.FindOperation(operationName);
            if (!*operation) {
                if (named) {
                    _diag.Error(Prefix(j) + c.name + " has no operation '" +
                                std::string(operationName) +
                                "' (its operations: " + OperationList(c) + ")");
                    return false;
                }
                continue;
            }
        }
        slot = static_cast<int>(s);
        return true;
    }
    // Nothing matched, so the message depends on what was asked: the named type, the operation, or
    // the type of the field. The last branch reads *accepts, which is why a caller without an
    // operation has to pass it.
    if (named) {
        _diag.Error(Prefix(j) + "object '" + target.path + "' (#" + id + ") has no " + typeName +
                    " component");
    } else if (operation) {
        _diag.Error(Prefix(j) + "no component on object '" + target.path + "' (#" + id +
                    ") has an operation '" + std::string(operationName) + "'");
    } else {
        _diag.Error(Prefix(j) + "no component on object '" + target.path + "' (#" + id + ") fits " +
                    Describe(*accepts));
    }
    return false;
}

// Accepts both forms of reference; the field's type serves as the test when no type is named. A
// call from a record is refused inside ResolveTarget.
bool DataLoader::CompileComponentRef(const Json& j, const ValueType& type, CompiledValue& out) {
    return ResolveTarget(j, j.get_ref<const std::string&>(), out.object, out.slot, &type, nullptr,
                         {});
}

// Resolves the target first, because the operation found there decides which kind of argument is
// right. An "arg" must be present exactly when the operation takes one.
bool DataLoader::CompileBinding(const Json& j, CompiledValue& out) {
    // The && and || order matters: a member of a const Json may be indexed only after contains has
    // shown that it exists.
    if (!j.contains("target") || !j["target"].is_string() ||
        !StartsWith(j["target"].get<std::string>(), "#") || !j.contains("call") ||
        !j["call"].is_string()) {
        _diag.Error(Prefix(j) +
                    "a binding is {\"target\": \"#id:Type\", \"call\": \"Operation\"} with an "
                    "optional \"arg\"");
        return false;
    }
    const std::string& call = j["call"].get_ref<const std::string&>();
    if (!ResolveTarget(j["target"], j["target"].get_ref<const std::string&>(), out.object, out.slot,
                       nullptr, &out.operation, call)) {
        return false;
    }
    ArgKind wants = out.operation->arg;
    if (!j.contains("arg")) {
        if (wants != ArgKind::None) {
            _diag.Error(Prefix(j) + "operation '" + call + "' takes " + ArgName(wants) +
                        ": add \"arg\"");
            return false;
        }
        return true;
    }
    const Json& arg = j["arg"];
    bool fits = false;
    switch (wants) {
        // An "arg" given to an operation without one leaves fits false and is reported as "takes
        // no argument, found ...".
        case ArgKind::None:
            break;
        case ArgKind::Bool:
            fits = arg.is_boolean();
            if (fits) out.arg = arg.get<bool>();
            break;
        case ArgKind::Int:
            // Stricter than an Int field: 3.0 is refused here, since just numbers written as
            // integers count. The range is tested on 64 bits before narrowing to int.
            fits = arg.is_number_integer() && arg.get<std::int64_t>() >= INT32_MIN &&
                   arg.get<std::int64_t>() <= INT32_MAX;
            if (fits) out.arg = arg.get<int>();
            break;
        case ArgKind::Float:
            fits = arg.is_number() && FitsFloat(arg);
            if (fits) out.arg = arg.get<float>();
            break;
        case ArgKind::String:
            fits = arg.is_string();
            if (fits) out.arg = arg.get<std::string>();
            break;
    }
    if (!fits) {
        _diag.Error(Prefix(arg) + "operation '" + call + "' takes " + ArgName(wants) + ", found " +
                    Found(arg));
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- records

std::shared_ptr<DataRecord> DataLoader::CompileRecord(const std::string& key) {
    const Json& root = _doc.Root();
    const std::size_t errorsBefore = _diag.errors.size();
    // Switches Prefix to speak of a record and makes CompileValue and ResolveTarget refuse scene
    // references.
    _inRecord = true;
    const Json& typeJson = root["record"];
    if (!typeJson.is_string()) {
        _diag.Error(_doc.Where(typeJson) + ": \"record\" must name a record type, found " +
                    Found(typeJson));
        return nullptr;
    }
    std::string typeName = typeJson.get<std::string>();
    const TypeInfo* type = _library.Types().Find(typeName);
    if (!type || !type->createRecord) {
        _diag.Error(_doc.Where(typeJson) + ": unknown record type '" + typeName +
                    "' (is it registered with the type registry?)");
        return nullptr;
    }
    // Set once the type is known to exist; the errors above use the bare place in the file because
    // Prefix would name a record with an empty type.
    _typeName = typeName;
    std::shared_ptr<DataRecord> record = type->createRecord();
    record->_assetKey = key;
    record->_recordType = typeName;
    // The fields are reached through this pointer, which the type itself derives from the record,
    // and not through the DataRecord pointer.
    void* self = type->recordSelf(record.get());
    for (const auto& member : root.items()) {
        if (member.key() == "record") continue;
        _fieldName.clear();
        const FieldInfo* field = type->FindField(member.key());
        if (!field) {
            _diag.Unknown(Prefix(member.value()) + "unknown field " + QuoteName(member.key()));
            continue;
        }
        _fieldName = field->name;
        CompiledValue value;
        if (CompileValue(member.value(), *field->type, value) &&
            CheckRange(member.value(), field->range, value)) {
            // The null pointers and the 0 stand for the object context, which a record lacks. No
            // object index can occur in the value, since non-null scene references were refused
            // while compiling. Fields that are absent or failed keep what createRecord gave them.
            ApplyValue(field->access(self), *field->type, value, nullptr, nullptr, nullptr, 0);
        }
    }
    // A record with one bad field is dropped whole, although its good fields were already applied.
    if (_diag.errors.size() != errorsBefore) return nullptr;
    return record;
}

}  // namespace cardrive::platform
