/*
 * Holds a material's colours as a list searched by name from the front, and maps a shader name to
 * the property that carries its main colour. The header's color() and one-argument SetColor() go
 * through that mapping, so changing the shader can change which entry they use.
 */
#include "platform/render/Material.h"

namespace cardrive::platform {

void MaterialColorProperty::Reflect(StructBuilder<MaterialColorProperty>& type) {
    type.Field("name", &MaterialColorProperty::name).Field("value", &MaterialColorProperty::value);
}

void Material::Reflect(TypeBuilder<Material>& type) {
    type.Field("name", &Material::_name)
        .Field("shader", &Material::_shader)
        .Field("colors", &Material::_colors)
        .Field("metallic", &Material::_metallic)
        .Field("roughness", &Material::_roughness)
        .Field("doubleSided", &Material::_doubleSided);
}

Material::Material(std::string shader, std::string name)
    : _name(std::move(name)), _shader(std::move(shader)) {}

// The match is exact, including case: "body" would fall through to "_Color".
std::string MainColorPropertyOf(std::string_view shader) {
    if (shader == "Body" || shader == "Glass" || shader == "Lit") return "_BaseColor";
    if (shader == "Neon") return "_EmissionColor";
    return "_Color";
}

std::string Material::MainColorProperty() const {
    return MainColorPropertyOf(_shader);
}

bool Material::HasColor(std::string_view property) const {
    for (const auto& p : _colors) {
        if (p.name == property) return true;
    }
    return false;
}

Color Material::GetColor(std::string_view property) const {
    for (const auto& p : _colors) {
        if (p.name == property) return p.value;
    }
    return Color::White();
}

// Overwrites the first entry of that name, the one GetColor also finds, and appends only when
// there is none.
void Material::SetColor(std::string_view property, const Color& color) {
    for (auto& p : _colors) {
        if (p.name == property) {
            p.value = color;
            return;
        }
    }
    _colors.push_back({std::string(property), color});
}

}  // namespace cardrive::platform
