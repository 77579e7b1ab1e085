/*
 * Lets a test work the settings screen as a player does and read the outcome from the controls,
 * the audio system and the render system, on top of the garage fixture's world.
 */
#pragma once
// The shipped garage with its settings controller, screen and sounds.
#include <string>

#include "garage/GarageFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Slider.h"
#include "settings/SettingsController.h"
#include "settings/SettingsUI.h"
#include "shell/StringConstants.h"

namespace cardrive::testing {

class SettingsFixture : public GarageFixture {
  protected:
    SettingsController* Controller() const {
        return world->FindObjectOfType<SettingsController>(true);
    }
    // Opens the screen as a player would.
    bool OpenScreen() {
        // A failed press ends here; a press that lands must also have brought up the screen.
        if (!Press("SettingsCanvas/SettingsButton")) return false;
        return Find("SettingsScreen") != nullptr;
    }
    // The result is dereferenced unchecked, so the screen must be open and the name must exist in
    // its panel.
    platform::Slider& SliderAt(const std::string& name) const {
        return *Find("SettingsScreen/Panel/" + name)->GetComponent<platform::Slider>();
    }
    platform::Dropdown& Quality() const {
        return *Find("SettingsScreen/Panel/Quality")->GetComponent<platform::Dropdown>();
    }
    platform::AudioSource& Source(const std::string& path) const {
        return *Find(path)->GetComponent<platform::AudioSource>();
    }
    // The level after group volume and mute are applied, unlike the source's own volume().
    float Gain(const std::string& path) const {
        return platform::AudioSystem::Of(*world).GainOf(Source(path));
    }
    int QualityLevel() const {
        return platform::RenderSystem::Of(*world).quality().GetQualityLevel();
    }
};

}  // namespace cardrive::testing
