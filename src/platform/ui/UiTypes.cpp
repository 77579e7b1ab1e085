/*
 * Registers the UI component classes with a type registry, each under a fixed name.
 */
#include "platform/ui/UiTypes.h"

#include "platform/data/TypeRegistry.h"
#include "platform/ui/ActiveSwitch.h"
#include "platform/ui/Animation.h"
#include "platform/ui/BoxCollider2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace cardrive::platform {

// The names are string literals, separate from the C++ identifiers: renaming a class leaves its
// registered name alone, while editing a string changes the name the registry is given.
void RegisterUiTypes(TypeRegistry& registry) {
    registry.RegisterComponent<Canvas>("Canvas");
    registry.RegisterComponent<ActiveSwitch>("ActiveSwitch");
    registry.RegisterComponent<RectTransform>("RectTransform");
    registry.RegisterComponent<Button>("Button");
    registry.RegisterComponent<Text>("Text");
    registry.RegisterComponent<Image>("Image");
    // Selectable, the base of Slider, has no entry of its own; Slider lists the inherited
    // "interactable" field again in its own Reflect.
    registry.RegisterComponent<Slider>("Slider");
    registry.RegisterComponent<Dropdown>("Dropdown");
    registry.RegisterComponent<ColorPicker>("ColorPicker");
    registry.RegisterComponent<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    registry.RegisterComponent<VerticalLayoutGroup>("VerticalLayoutGroup");
    registry.RegisterComponent<GridLayoutGroup>("GridLayoutGroup");
    registry.RegisterComponent<Animation>("Animation");
    // The data fields of this one, "size" and "offset", are listed in Physics2D.cpp.
    registry.RegisterComponent<BoxCollider2D>("BoxCollider2D");
}

}  // namespace cardrive::platform
