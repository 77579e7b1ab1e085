#pragma once

#include <string>

namespace cardrive::platform {

// Base of read-only data records (car shop records, items to sell, chapters, prizes). Records
// are loaded from data files and shared; what the player earns never lives in them.
class DataRecord {
  public:
    virtual ~DataRecord() = default;
    // The catalog key the record was loaded under (empty for records built in code).
    const std::string& AssetKey() const { return _assetKey; }
    // The registered type name.
    const std::string& RecordType() const { return _recordType; }

  private:
    friend class TypeRegistry;
    friend class AssetSystem;
    friend class DataLoader;
    std::string _assetKey;
    std::string _recordType;
};

}  // namespace cardrive::platform
