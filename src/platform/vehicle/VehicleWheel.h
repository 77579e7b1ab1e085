#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/data/TypeRegistry.h"

namespace cardrive::platform {

class GameObject;

// One wheel of a vehicle: the collider's radius (what touches the ground) and the model child
// that is drawn. Changing the model never changes the collider unless asked to.
class VehicleWheel : public Component {
  public:
    static void Reflect(TypeBuilder<VehicleWheel>& type);

    float radius() const { return _radius; }
    void SetRadius(float radius) { _radius = radius > 0.0f ? radius : _radius; }

    GameObject* model() const { return _model.Get(); }
    void SetModel(GameObject* model) { _model = Ref<GameObject>(model); }

  private:
    float _radius = 0.35f;
    Ref<GameObject> _model;
};

}  // namespace cardrive::platform
