#pragma once

#include "platform/core/Color.h"

namespace cardrive::platform {

// The one look of every screen, applied by the drawer to whatever widgets a screen holds, so a
// new screen written as data is themed without code of its own. Lengths are canvas units (the
// reference resolution's), so the look keeps its proportions at any window size.
struct UiTheme {
    // Palette.
    Color panel{0.085f, 0.095f, 0.125f, 0.94f};
    Color panelEdge{1.0f, 1.0f, 1.0f, 0.07f};
    Color shadow{0.0f, 0.0f, 0.0f, 0.45f};
    Color text{0.96f, 0.97f, 0.99f, 1.0f};
    Color textShadow{0.0f, 0.0f, 0.0f, 0.55f};
    Color accent{0.22f, 0.55f, 0.98f, 1.0f};
    Color track{0.22f, 0.24f, 0.30f, 1.0f};
    Color disabled{0.34f, 0.35f, 0.38f, 0.55f};
    Color mark{1.0f, 0.82f, 0.25f, 1.0f};

    // Shapes.
    float panelRadius = 36.0f;
    float buttonRadius = 26.0f;
    float shadowOffset = 10.0f;
    float shadowSpread = 22.0f;
    float pressedDrop = 5.0f;
    float textShadowOffset = 3.0f;

    // Button states: how much lighter on hover, darker when held.
    float hoverLighten = 0.14f;
    float pressDarken = 0.22f;

    static const UiTheme& Default() {
        static const UiTheme theme;
        return theme;
    }
};

}  // namespace cardrive::platform
