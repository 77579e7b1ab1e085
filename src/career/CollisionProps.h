#pragma once

#include <string>

#include "career/AbstractMissionService.h"
#include "career/ILoseEventListener.h"
#include "platform/data/TypeRegistry.h"

namespace cardrive {

// An obstacle the car must not touch: the car's first contact with it loses the mission.
class CollisionProps : public AbstractMissionService, public ILoseEventListener {
  public:
    static void Reflect(platform::TypeBuilder<CollisionProps>& type);

    void EnableService() override { IsEnabled = true; }
    void DisableService() override { IsEnabled = false; }
    platform::Event<>& Lose() override { return _lose; }

    void OnCollisionEnter(const platform::Collision& collision) override;
    // Another body's object first touched this one.
    void OnTouched(const platform::GameObject& other);

    // What the lose panel calls it ("the cone"); the object's name when empty.
    std::string WhatWasTouched() const;

    bool IsEnabled = false;
    std::string _description;

  private:
    platform::Event<> _lose;
};

}  // namespace cardrive
