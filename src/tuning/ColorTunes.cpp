/*
 * Writes colours onto the car's materials and reads them back for body paint, glass and neon. Each
 * ChangeTune takes the renderer's materials, recolours them and hands the list back through
 * SetMaterials. The renderer thus holds the current colour, and ColorTuneShop relies on reading it
 * to keep the alpha and to save what is shown. Without a renderer a write does nothing, while a
 * read logs an error and gives black.
 */
#include "tuning/ColorTunes.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace cardrive {

using platform::Color;
using platform::MeshRenderer;

namespace {

// The main colour of the renderer's first material; black when there is nothing to read,
// which a correctly authored car never shows.
Color FirstMainColor(MeshRenderer* renderer, const char* what) {
    if (!renderer || renderer->sharedMaterials().empty()) {
        platform::Log::Error(std::string(what) +
                             ": no renderer with a material to read the colour from");
        return Color::Black();
    }
    return renderer->sharedMaterials().front()->color();
}

}  // namespace

void BodyColorTune::Reflect(platform::TypeBuilder<BodyColorTune>& type) {
    type.Field("_paintableMeshes", &BodyColorTune::_paintableMeshes);
}

void BodyColorTune::ChangeTune(Color value) {
    for (const auto& ref : _paintableMeshes) {
        MeshRenderer* renderer = ref.Get();
        // A missing mesh is skipped and the remaining ones are still painted.
        if (!renderer) continue;
        auto materials = renderer->materials();
        for (auto& material : materials) material->SetColor("_BaseColor", value);
        renderer->SetMaterials(materials);
        _currentColor = value;
    }
}

Color BodyColorTune::GetCurrentValue() {
    // An empty list is turned into a null pointer first, because calling front() on an empty
    // vector is undefined.
    return FirstMainColor(_paintableMeshes.empty() ? nullptr : _paintableMeshes.front().Get(),
                          "BodyColorTune");
}

void GlassColorTune::Reflect(platform::TypeBuilder<GlassColorTune>& type) {
    type.Field("_paintedMesh", &GlassColorTune::_paintedMesh);
}

void GlassColorTune::ChangeTune(Color value) {
    MeshRenderer* renderer = _paintedMesh.Get();
    if (!renderer) return;
    auto materials = renderer->materials();
    for (auto& material : materials) material->SetColor(value);
    renderer->SetMaterials(materials);
}

Color GlassColorTune::GetCurrentValue() {
    return FirstMainColor(_paintedMesh.Get(), "GlassColorTune");
}

// The colour is read from the first material but written to all of them, so the others take on its
// red, green and blue too. The value is not clamped here.
void GlassColorTune::ChangeAlpha(float value) {
    Color color = GetCurrentValue();
    color.a = value;
    ChangeTune(color);
}

void NeonTuneComponent::Reflect(platform::TypeBuilder<NeonTuneComponent>& type) {
    type.Field("_neonMesh", &NeonTuneComponent::_neonMesh);
}

void NeonTuneComponent::ChangeTune(Color value) {
    MeshRenderer* renderer = _neonMesh.Get();
    if (!renderer) return;
    auto materials = renderer->materials();
    // Only the first material is recoloured, the same one GetCurrentValue reads, so an empty list
    // has to be ruled out before front().
    if (materials.empty()) return;
    materials.front()->SetColor(value);
    renderer->SetMaterials(materials);
}

Color NeonTuneComponent::GetCurrentValue() {
    return FirstMainColor(_neonMesh.Get(), "NeonTuneComponent");
}

void NeonTuneComponent::OffTune() {
    // Going through ChangeTune means the next read gives four zeros, which is what the shop then
    // stores.
    ChangeTune(Color::Clear());
}

}  // namespace cardrive
