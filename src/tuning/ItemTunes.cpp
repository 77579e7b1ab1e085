/*
 * Puts shop items on a car: a material item repaints the listed renderers, a rim item replaces the
 * wheels. MaterialOfItem takes the material asset from a short-lived copy of the template;
 * MaterialTuneComponent hands it to its renderers and remembers it in _currentMaterial.
 * SaveCustomMaterialColor reads that field, so a ChangeTune must have succeeded first. An item
 * without a template leaves the car as it was.
 */
#include "tuning/ItemTunes.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/ObjectTemplate.h"
#include "platform/prefs/PreferencesStore.h"
#include "tuning/CarTuneHandler.h"

namespace cardrive {

using platform::Log;
using platform::TemplateRef;

std::shared_ptr<const platform::Material> MaterialOfItem(platform::World& world,
                                                         const TemplateRef& item) {
    if (!item) {
        Log::Error("material item '" + item.key + "' has no template to take the material from");
        return nullptr;
    }
    // Built under an inactive holder, so the copy never wakes, draws or registers anywhere;
    // its renderer's slots still hold the shared material assets.
    platform::GameObject* holder = world.CreateGameObject("material item probe");
    holder->SetActive(false);
    platform::GameObject* copy = platform::Instantiate(world, *item.templ, &holder->transform());
    std::shared_ptr<const platform::Material> material;
    if (copy) {
        if (auto* renderer = copy->GetComponent<platform::MeshRenderer>()) {
            material = renderer->sharedMaterial();
        }
    }
    // The shared pointer taken above holds the material by itself, so it outlives the probe. The
    // holder is also destroyed when no copy, renderer or material was found.
    world.DestroyImmediate(holder);
    if (!material) {
        Log::Error("material item '" + item.key +
                   "' has no mesh renderer with a material on its root");
    }
    return material;
}

void MaterialTuneComponent::Reflect(platform::TypeBuilder<MaterialTuneComponent>& type) {
    type.Field("_meshes", &MaterialTuneComponent::_meshes)
        .Field("_handler", &MaterialTuneComponent::_handler);
}

void MaterialTuneComponent::ChangeTune(TemplateRef value) {
    if (_meshes.empty()) return;
    auto material = MaterialOfItem(world(), value);
    // A failed lookup returns before the loop, so the renderers and _currentMaterial keep the
    // previous material.
    if (!material) return;
    for (const auto& ref : _meshes) {
        platform::MeshRenderer* renderer = ref.Get();
        if (!renderer) continue;
        // Set only once a live renderer is found, so a later save cannot store the colour of a
        // material that no renderer took.
        _currentMaterial = material;
        // One entry per existing slot, and at least one: a renderer with three slots gets the
        // material three times, one with none gets a single slot.
        std::vector<std::shared_ptr<const platform::Material>> slots(
            std::max<std::size_t>(renderer->sharedMaterials().size(), 1), material);
        renderer->SetSharedMaterials(std::move(slots));
    }
}

TemplateRef MaterialTuneComponent::GetCurrentValue() {
    Log::Error(
        "MaterialTuneComponent.GetCurrentValue is not implemented: the applied item is not "
        "tracked");
    return {};
}

void MaterialTuneComponent::SaveCustomMaterialColor() {
    CarTuneHandler* handler = _handler.Get();
    auto* prefs = world().services().prefs;
    // Checked before the first write, so a refused save leaves the stored red, green and blue
    // untouched.
    if (!_currentMaterial || !handler || !prefs) {
        Log::Error("MaterialTuneComponent on '" + gameObject().name() +
                   "': no material applied yet (or no handler), the body paint was not saved");
        return;
    }
    platform::Color color = _currentMaterial->color();
    const std::string key = handler->_bodyTuneSaveKey();
    prefs->SetFloat(key + "r", color.r);
    prefs->SetFloat(key + "g", color.g);
    prefs->SetFloat(key + "b", color.b);
}

void MaterialTuneComponent::RestoreStoredPaint() {
    if (CarTuneHandler* handler = _handler.Get()) handler->RestoreBodyPaint();
}

void RingTuneComponent::Reflect(platform::TypeBuilder<RingTuneComponent>& type) {
    type.Field("_car", &RingTuneComponent::_car);
}

void RingTuneComponent::ChangeTune(TemplateRef value) {
    platform::VehicleController* car = _car.Get();
    if (!car) return;
    // The template is dereferenced below, so an empty reference has to be turned away here.
    if (!value) {
        Log::Error("rim item '" + value.key + "' has no template; the wheels stay as they are");
        return;
    }
    platform::ChangeWheels(*car, *value.templ, false);
}

}  // namespace cardrive
