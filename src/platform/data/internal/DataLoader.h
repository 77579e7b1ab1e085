#pragma once

// Internal to the data loader's .cpp files.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/TextQuote.h"
#include "platform/data/ContentLibrary.h"
#include "platform/data/internal/JsonReader.h"
#include "platform/data/internal/Prototype.h"

namespace cardrive::platform {

// What preparing one file found. Messages name file:line:column.
struct Diagnostics {
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    bool strict = false;

    void Error(std::string message) { errors.push_back(PrintableLine(message)); }
    // Unknown types and fields: skipped with a warning at run time, errors in the content check.
    void Unknown(std::string message) {
        if (strict) {
            errors.push_back(PrintableLine(message));
        } else {
            warnings.push_back(PrintableLine(message));
        }
    }
    std::string ErrorText() const;
};

// Compiles data files into prototypes and records. One instance per file being compiled; the
// static functions prepare (and cache) catalog entries, guarding against cycles.
class DataLoader {
  public:
    DataLoader(const ContentLibrary& library, const data::JsonDocument& doc, Diagnostics& diag);

    // {"objects": [...]} (scene) or one object (template).
    std::shared_ptr<CompiledTemplate> CompileObjects(const std::string& key, bool scene);
    // {"record": "Type", ...}
    std::shared_ptr<DataRecord> CompileRecord(const std::string& key);

    static std::shared_ptr<const data::JsonDocument> LoadDocument(const ContentLibrary& library,
                                                                  const std::string& file,
                                                                  Diagnostics& diag);
    // referencedBy completes messages: "(referenced by X.y in file:line:col)"; empty at the top.
    static std::shared_ptr<const CompiledTemplate> TemplateFor(const ContentLibrary& library,
                                                               const std::string& key,
                                                               const std::string& referencedBy,
                                                               Diagnostics& diag);
    static std::shared_ptr<const DataRecord> RecordFor(const ContentLibrary& library,
                                                       const std::string& key,
                                                       const std::string& referencedBy,
                                                       Diagnostics& diag);
    static std::shared_ptr<const CompiledTemplate> SceneFor(const ContentLibrary& library,
                                                            const std::string& name,
                                                            Diagnostics& diag);
    static bool IsRecordFile(const data::JsonDocument& doc);

  private:
    struct PendingFields;
    int AddObject(const data::Json& node, int parent, const std::string& parentPath,
                  std::vector<PendingFields>& pending);
    int AddInstance(const data::Json& node, int parent, const std::string& parentPath,
                    std::vector<PendingFields>& pending);
    void ReadObjectHeader(const data::Json& node, ObjectProto& object, bool instance);
    void ReadTransform(const data::Json& node, ObjectProto& object);
    void ReadComponents(const data::Json& list, int objectIndex,
                        std::vector<PendingFields>& pending);
    void RegisterId(const data::Json& node, int objectIndex);
    void CompileFields(const PendingFields& pending);

    bool CompileValue(const data::Json& j, const ValueType& type, CompiledValue& out);
    bool CompileComponentRef(const data::Json& j, const ValueType& type, CompiledValue& out);
    bool CompileBinding(const data::Json& j, CompiledValue& out);
    bool ResolveTarget(const data::Json& j, std::string_view text, int& object, int& slot,
                       const ValueType* accepts, const OperationInfo** operation,
                       std::string_view operationName);
    bool ReadVector(const data::Json& j, int minCount, int maxCount, glm::vec4& out);

    std::string Prefix(const data::Json& at) const;
    std::string ReferencedBy(const data::Json& at) const;
    void WrongType(const data::Json& j, const ValueType& type);
    // False (reported) when a number, or a number of a list, lies outside the field's range.
    bool CheckRange(const data::Json& j, const NumberRange& range, const CompiledValue& value);

    const ContentLibrary& _library;
    const data::JsonDocument& _doc;
    Diagnostics& _diag;
    Prototype _proto;
    std::map<std::string, int, std::less<>> _ids;
    // Context of the value being compiled, for messages.
    bool _inRecord = false;
    std::string _objectPath;
    std::string _typeName;
    std::string _fieldName;
};

// A readable name for a C++ type in messages ("IWallet", not a mangled name).
std::string ReadableTypeName(const std::type_info& type);

}  // namespace cardrive::platform
