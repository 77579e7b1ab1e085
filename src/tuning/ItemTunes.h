#pragma once

#include <memory>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/data/References.h"
#include "platform/data/TypeRegistry.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/VehicleController.h"
#include "tuning/TuneComponent.h"

namespace cardrive {

class CarTuneHandler;

// The body material, taken from a material item: a template whose root carries a renderer
// with the material. Every slot of every listed renderer gets that material asset itself.
class MaterialTuneComponent : public TuneComponent<platform::TemplateRef> {
  public:
    static void Reflect(platform::TypeBuilder<MaterialTuneComponent>& type);

    void ChangeTune(platform::TemplateRef value) override;
    // Not offered: nothing asks which item a material came from. Logs an error and gives
    // an empty reference.
    platform::TemplateRef GetCurrentValue() override;
    // Stores the applied material's main colour as the car's body paint (red, green, blue;
    // not alpha), so the paint restored over it on the next load is the material's own colour.
    void SaveCustomMaterialColor();
    // Puts the car's stored paint back over the material, as the car wears it after a load.
    void RestoreStoredPaint();

    const std::shared_ptr<const platform::Material>& currentMaterial() const {
        return _currentMaterial;
    }

  private:
    std::vector<platform::Ref<platform::MeshRenderer>> _meshes;
    platform::Ref<CarTuneHandler> _handler;
    std::shared_ptr<const platform::Material> _currentMaterial;
};

// The rims: every wheel model of the car is replaced by a copy of the rim item's template;
// the wheel colliders keep their radius.
class RingTuneComponent : public TuneComponent<platform::TemplateRef> {
  public:
    static void Reflect(platform::TypeBuilder<RingTuneComponent>& type);

    void ChangeTune(platform::TemplateRef value) override;
    // Nothing asks it; an empty reference.
    platform::TemplateRef GetCurrentValue() override { return {}; }

  private:
    platform::Ref<platform::VehicleController> _car;
};

// The shared material on the root renderer of an item template; null when the template has
// none (logged, naming the template).
std::shared_ptr<const platform::Material> MaterialOfItem(platform::World& world,
                                                         const platform::TemplateRef& item);

}  // namespace cardrive
