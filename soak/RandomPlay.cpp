#include "RandomPlay.h"

#include <cstdio>

namespace cardrive::soak {

namespace {

std::string Format(const char* format, double a, double b = 0, double c = 0) {
    char text[160];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

}  // namespace

double RandomPlayer::Uniform(double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(_rng);
}

int RandomPlayer::Pick(int count) {
    return std::uniform_int_distribution<int>(0, count - 1)(_rng);
}

bool RandomPlayer::Chance(double p) {
    return Uniform(0.0, 1.0) < p;
}

std::string RandomPlayer::Pause() {
    return Format("wait %.2f", Uniform(0.05, 1.5));
}

std::vector<std::string> RandomPlayer::NextAction(const Situation& seen) {
    std::vector<std::string> lines;
    if (seen.closable && Chance(0.8)) {
        lines.push_back(Chance(0.5) ? "rewarded complete" : "click-label \"Close\"");
    } else if (seen.itemShop) {
        lines = ItemShopAction();
    } else if (seen.colourShop) {
        lines = ColourShopAction();
    } else if (seen.scene == "Garage") {
        lines = GarageAction();
    } else if (seen.scene == "City" || seen.scene == "Carier") {
        lines = DrivingSceneAction(seen.scene);
    } else {
        lines.push_back("until-scene Garage 20");
    }
    lines.push_back(Pause());
    return lines;
}

std::vector<std::string> RandomPlayer::GarageAction() {
    switch (Pick(10)) {
        case 0:
            return {"click-label \"Paint\""};
        case 1:
            return {"click-label \"Glass\""};
        case 2:
            return {"click-label \"Neon\""};
        case 3:
            return {"click-label \"Rims\""};
        case 4:
            return {"click-label \"Material\""};
        case 5:
            return {
                Pick(2) ? "click-bound CarSelector.NextCar" : "click-bound CarSelector.PreviousCar",
                "wait 1"};
        case 6:
            return {"click-bound GameBehavior.PauseGame", "frames 30", "click-label \"Resume\""};
        case 7:
            return {"click-bound SceneLoaderSystem.LoadCity", "until-scene City 30"};
        case 8:
            return {"click-bound SceneLoaderSystem.LoadLevel", "until-scene Carier 30"};
        default:
            return {Format("wait %.2f", Uniform(0.5, 5))};
    }
}

std::vector<std::string> RandomPlayer::ItemShopAction() {
    switch (Pick(3)) {
        case 0:
            return {Format("click ItemShop/Panel/Items/ItemButton[%.0f]", Pick(5))};
        case 1:
            return {"click ItemShop/Panel/Buy"};
        default:
            return {"click-label \"Back\""};
    }
}

std::vector<std::string> RandomPlayer::ColourShopAction() {
    switch (Pick(5)) {
        case 0:
            return {Format("color ColorShop/Panel/Picker %.2f %.2f %.2f 1", Uniform(0, 1),
                           Uniform(0, 1), Uniform(0, 1))};
        case 1:
            return {Format("slider ColorShop/Panel/Alpha %.2f", Uniform(0, 1))};
        case 2:
            return {Chance(0.7) ? "click ColorShop/Panel/Buy" : "click ColorShop/Panel/NeonOff"};
        default:
            return {"click-label \"Back\""};
    }
}

std::vector<std::string> RandomPlayer::DrivingSceneAction(const std::string& scene) {
    switch (Pick(6)) {
        case 0:
            return {"click-bound GameBehavior.PauseGame", "frames 30", "click-label \"Resume\""};
        case 1:
            return {"click-bound SceneLoaderSystem.RestartScene", "wait 1",
                    "until-scene " + scene + " 30"};
        case 2:
        case 3:
            return {"click-bound SceneLoaderSystem.LoadMenu", "until-scene Garage 30"};
        default:
            return {Format("wait %.2f", Uniform(1, 10))};
    }
}

}  // namespace cardrive::soak
