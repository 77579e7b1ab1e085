#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/data/DataRecord.h"
#include "platform/data/TypeRegistry.h"
#include "platform/vehicle/VehicleWheel.h"

namespace cardrive::platform {

class ObjectTemplate;

// The car object of the vehicle package. The engine layer knows nothing of the game's records,
// so the shop record and the tune handler are kept as their engine bases and the game casts
// them to its own types (garage/CarAccess.h does that in one place).
class VehicleController : public Component {
  public:
    static void Reflect(TypeBuilder<VehicleController>& type);

    // The car's shop record as authored ("asset:key").
    const std::shared_ptr<const DataRecord>& data() const { return _data; }
    void SetData(std::shared_ptr<const DataRecord> data) { _data = std::move(data); }
    // The car's tune handler, a component on the car.
    Component* handler() const { return _handler.Get(); }
    void SetHandler(Component* handler) { _handler = Ref<Component>(handler); }

    // Wheels in the package's order: front left, front right, rear left, rear right.
    const std::vector<Ref<VehicleWheel>>& wheels() const { return _wheels; }
    void SetWheels(std::vector<Ref<VehicleWheel>> wheels) { _wheels = std::move(wheels); }

    bool IsEngineOn() const { return _engineOn; }
    void StartEngine() { _engineOn = true; }
    void StopEngine() { _engineOn = false; }

  private:
    std::shared_ptr<const DataRecord> _data;
    Ref<Component> _handler;
    std::vector<Ref<VehicleWheel>> _wheels;
    bool _engineOn = true;
};

// Replaces every wheel model of the car by a fresh copy of wheelTemplate, placed where the old
// model was. With fitColliderRadius false the wheel colliders keep their radius; with true each
// radius becomes half the new model's height (the wheel primitives are unit cylinders).
// The old models are destroyed at the end of the frame.
void ChangeWheels(VehicleController& car, const ObjectTemplate& wheelTemplate,
                  bool fitColliderRadius);

}  // namespace cardrive::platform
