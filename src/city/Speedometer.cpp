/*
 * Each update turns the dashboard's speed into a whole number and touches the text only when that
 * number differs from the last one written.
 */
#include "city/Speedometer.h"

#include <cmath>
#include <string>

namespace cardrive {

void Speedometer::Reflect(platform::TypeBuilder<Speedometer>& type) {
    type.Field("_dashboard", &Speedometer::_dashboard)
        .Field("_speedText", &Speedometer::_speedText);
}

void Speedometer::Update() {
    const platform::VehicleDashboard* dashboard = _dashboard.Get();
    platform::Text* text = _speedText.Get();
    if (!dashboard || !text) return;
    // The sign is dropped before rounding, so reversing at -12.6 shows 13.
    const int kmh = static_cast<int>(std::lround(std::abs(dashboard->speedKmh())));
    if (kmh == _shown) return;
    _shown = kmh;
    text->SetText(std::to_string(kmh));
}

}  // namespace cardrive
