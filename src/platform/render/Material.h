#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"
#include "platform/data/DataRecord.h"
#include "platform/data/TypeRegistry.h"

namespace cardrive::platform {

// One named colour of a material ("_BaseColor", "_EmissionColor", ...).
struct MaterialColorProperty {
    std::string name;
    Color value = Color::White();
    static void Reflect(StructBuilder<MaterialColorProperty>& type);
};

// A material: a shader name and named colour properties. Loaded from data as a record
// ("asset:<key>"), it is a shared asset: renderers hand out copies for changes
// (MeshRenderer::materials), never the asset itself.
// Data fields: "name", "shader", "colors" (list of {"name", "value"}).
class Material : public DataRecord {
  public:
    static void Reflect(TypeBuilder<Material>& type);

    Material() = default;
    explicit Material(std::string shader, std::string name = {});

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& shader() const { return _shader; }
    void SetShader(std::string shader) { _shader = std::move(shader); }

    // The property the material's shader treats as its principal colour.
    std::string MainColorProperty() const;
    Color color() const { return GetColor(MainColorProperty()); }
    void SetColor(const Color& color) { SetColor(MainColorProperty(), color); }

    bool HasColor(std::string_view property) const;
    // White when the material has no such property.
    Color GetColor(std::string_view property) const;
    void SetColor(std::string_view property, const Color& color);

    const std::vector<MaterialColorProperty>& colors() const { return _colors; }

  private:
    std::string _name;
    std::string _shader = "Body";
    std::vector<MaterialColorProperty> _colors;
};

// Which property each shader takes as its main colour. The body, glass and lit shaders use
// "_BaseColor"; the neon shader "_EmissionColor"; unlit and unknown shaders "_Color".
std::string MainColorPropertyOf(std::string_view shader);

}  // namespace cardrive::platform
