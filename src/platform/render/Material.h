#pragma once

#include <memory>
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

struct Texture;

// A material: a shader name, named colour properties and a surface finish (how metallic and
// how rough; a model file may add a base colour texture). Loaded from data as a record
// ("asset:<key>"), it is a shared asset: renderers hand out copies for changes
// (MeshRenderer::materials), never the asset itself.
// Data fields: "name", "shader", "colors" (list of {"name", "value"}), "metallic" (0..1),
// "roughness" (0 mirror .. 1 chalk), "doubleSided".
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

    float metallic() const { return _metallic; }
    void SetMetallic(float metallic) { _metallic = metallic; }
    float roughness() const { return _roughness; }
    void SetRoughness(float roughness) { _roughness = roughness; }
    bool doubleSided() const { return _doubleSided; }
    void SetDoubleSided(bool doubleSided) { _doubleSided = doubleSided; }
    // The base colour texture (sRGB), multiplied by the main colour; null for none.
    const std::shared_ptr<const Texture>& baseMap() const { return _baseMap; }
    void SetBaseMap(std::shared_ptr<const Texture> texture) { _baseMap = std::move(texture); }

  private:
    std::string _name;
    std::string _shader = "Body";
    std::vector<MaterialColorProperty> _colors;
    float _metallic = 0.0f;
    float _roughness = 0.5f;
    bool _doubleSided = false;
    std::shared_ptr<const Texture> _baseMap;
};

// Which property each shader takes as its main colour. The body, glass and lit shaders use
// "_BaseColor"; the neon shader "_EmissionColor"; unlit and unknown shaders "_Color".
std::string MainColorPropertyOf(std::string_view shader);

}  // namespace cardrive::platform
