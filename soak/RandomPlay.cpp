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

Action RandomPlayer::NextAction(const Situation& seen) {
    Action action;
    std::vector<std::string>& lines = action.lines;
    if (seen.closable && Chance(0.8)) {
        lines.push_back(Chance(0.5) ? "rewarded complete" : "click-label \"Close\"");
    } else if (seen.skip && Chance(0.7)) {
        lines.push_back("click-label \"Skip\"");
    } else if (seen.result != MissionResult::None) {
        lines = ResultAction(seen.scene, seen.result);
    } else if (seen.zonePanel && !seen.mission && Chance(0.7)) {
        lines = {"click ZonePanel/Card/Start", "wait 1"};
    } else if (seen.prizeToClaim) {
        lines.push_back("click ClaimPanel/Panel/TakeButton");
    } else if (seen.prizeCase) {
        lines = PrizeCaseAction();
    } else if (seen.settings) {
        lines = SettingsAction();
    } else if (seen.itemShop) {
        lines = ItemShopAction();
    } else if (seen.colourShop) {
        lines = ColourShopAction();
    } else if (seen.scene == "Garage") {
        if (Chance(1.0 / 12)) {
            // No button leads to the proving ground; it is where a car is driven today.
            action.load = "ProvingGround";
            lines.push_back("until-scene ProvingGround 30");
        } else {
            lines = GarageAction();
        }
    } else if (seen.carFell) {
        // Nothing brings a car back from under the world: the player starts the scene again.
        action.load = seen.scene;
        lines.push_back("wait 0.5");
        lines.push_back("until-scene " + seen.scene + " 30");
    } else if (seen.scene == "ProvingGround" && Chance(0.12)) {
        // It has no buttons: the way out is a scene change from outside, like the way in.
        action.load = Chance(0.8) ? "Garage" : "ProvingGround";
        lines.push_back("wait 0.5");
        lines.push_back("until-scene " + action.load + " 30");
    } else if (seen.car && MissionAction(seen, action)) {
        // the aim's lines are set
    } else if (seen.car && (seen.scene == "ProvingGround" || Chance(0.8))) {
        action.drives = true;
        action.drive = Driving(seen.nearEdge);
        lines.push_back(Format("wait %.2f", action.drive.seconds));
    } else if (seen.scene == "City" || seen.scene == "Carier") {
        lines = DrivingSceneAction(seen.scene);
    } else {
        lines.push_back("until-scene Garage 20");
    }
    lines.push_back(Pause());
    return action;
}

bool RandomPlayer::MissionAction(const Situation& seen, Action& action) {
    if (seen.mission && !seen.skip) {
        // (While the opening sweep runs the car is not yet at the mission's start.)
        const double roll = Uniform(0, 1);
        if (roll < 0.3) {
            // Parked in the bay with the brake on: the countdown runs out and the mission is won.
            action.aim = Aim::Win;
            action.lines = {"wait 5"};
        } else if (roll < 0.55) {
            action.aim = Aim::Lose;
            action.lines = {"wait 3"};
        }
    } else if (seen.cityZones && Chance(0.2)) {
        action.aim = Aim::Zone;
        action.lines = {"wait 1", "click ZonePanel/Card/Start", "wait 1"};
    }
    action.pick = static_cast<unsigned>(Pick(1 << 16));
    return action.aim != Aim::None;
}

std::vector<std::string> RandomPlayer::ResultAction(const std::string& scene,
                                                    MissionResult result) {
    if (scene == "City") {
        // Driving on is the way back to free roam; trying again replays the mission.
        if (Chance(0.8)) return {"click MissionResult/Panel/DriveOn", "wait 0.5"};
        return {"click MissionResult/Panel/Restart", "wait 1"};
    }
    const std::string panel = result == MissionResult::Won ? "WinPanel" : "LosePanel";
    switch (Pick(result == MissionResult::Won ? 3 : 2)) {
        case 0:
            return {"click " + panel + "/Panel/Restart", "wait 1"};
        case 1:
            return {"click " + panel + "/Panel/Back", "until-scene Garage 30"};
        default:
            return {"click WinPanel/Panel/Next", "wait 1", "until-scene Carier 30"};
    }
}

DriveStep RandomPlayer::Driving(bool nearEdge) {
    DriveStep step;
    // The proving ground ends in a drop: a player near it turns back to the middle.
    switch (nearEdge ? Pick(2) : Pick(6)) {
        case 0:  // a jump off the ramp
            step.marker = "RampApproach";
            // Slow and short enough to stop again well before the edge behind the ramp.
            step.kmh = static_cast<float>(Uniform(40, 90));
            step.throttle = 1.0f;
            step.seconds = Uniform(1.5, 2.5);
            break;
        case 1:  // a drift: in fast, handbrake and full lock
            step.marker = "DriftStart";
            step.kmh = static_cast<float>(Uniform(40, 110));
            step.throttle = static_cast<float>(Uniform(0.5, 1));
            step.steer = Chance(0.5) ? 1.0f : -1.0f;
            step.handbrake = 1.0f;
            step.seconds = Uniform(1, 4);
            break;
        case 2:  // hard braking
            step.brake = 1.0f;
            step.steer = static_cast<float>(Uniform(-1, 1));
            step.seconds = Uniform(0.5, 2);
            break;
        default:  // anything a pair of hands does
            step.throttle = static_cast<float>(Uniform(0, 1));
            step.seconds = Uniform(0.5, 4);
            step.brake = Chance(0.2) ? static_cast<float>(Uniform(0, 1)) : 0.0f;
            step.steer = static_cast<float>(Uniform(-1, 1));
            step.handbrake = Chance(0.2) ? 1.0f : 0.0f;
            break;
    }
    return step;
}

std::vector<std::string> RandomPlayer::GarageAction() {
    switch (Pick(12)) {
        case 10:
            return {"click PrizeCaseCanvas/PrizeCaseButton"};
        case 11:
            return {"click SettingsCanvas/SettingsButton"};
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
            return {"click-label \"Career\"", "click-label \"1\"", "until-scene Carier 30"};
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
            return {LeaveBy("click-label \"Back\"")};
    }
}

std::string RandomPlayer::LeaveBy(const std::string& click) {
    // Half the time by the Escape key, which must find the same way out as the click.
    return Chance(0.5) ? std::string("back") : click;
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
            return {LeaveBy("click-label \"Back\"")};
    }
}

std::vector<std::string> RandomPlayer::PrizeCaseAction() {
    switch (Pick(4)) {
        case 0:
            return {"click PrizeCase/WatchAdButton",
                    Chance(0.7) ? "rewarded complete" : "rewarded skip"};
        case 1:
            // The strip runs for a while before it stops on a prize.
            return {"click PrizeCase/SpinButton", Format("wait %.1f", Uniform(1, 16))};
        case 2:
            return {Format("wait %.2f", Uniform(0.5, 3))};
        default:
            return {LeaveBy("click PrizeCase/BackButton")};
    }
}

std::vector<std::string> RandomPlayer::SettingsAction() {
    switch (Pick(6)) {
        case 0:
            return {Format("slider SettingsScreen/Panel/MusicVolume %.2f", Uniform(0, 1))};
        case 1:
            return {Format("slider SettingsScreen/Panel/FxVolume %.2f", Uniform(0, 1))};
        case 2: {
            const char* toggles[] = {"MusicToggle", "FxToggle", "CarToggle"};
            return {std::string("click SettingsScreen/Panel/") + toggles[Pick(3)]};
        }
        case 3:
            return {Format("dropdown SettingsScreen/Panel/Quality %.0f", Pick(3))};
        default:
            return {LeaveBy("click SettingsScreen/Panel/Back")};
    }
}

std::vector<std::string> RandomPlayer::DrivingSceneAction(const std::string& scene) {
    switch (Pick(7)) {
        case 6:
            return {"click SettingsCanvas/SettingsButton"};
        case 0:
            return {"click-bound GameBehavior.PauseGame", "frames 30", "click-label \"Resume\""};
        case 1:
            return {"click-bound SceneLoaderSystem.RestartScene", "wait 1",
                    "until-scene " + scene + " 30"};
        case 2:
        case 3:
            // The way back to the garage from a driving scene is on its pause panel.
            if (scene == "Carier" || scene == "City")
                return {"click-label \"Pause\"", "click-bound SceneLoaderSystem.LoadMenu",
                        "until-scene Garage 30"};
            return {"click-bound SceneLoaderSystem.LoadMenu", "until-scene Garage 30"};
        default:
            return {Format("wait %.2f", Uniform(1, 10))};
    }
}

}  // namespace cardrive::soak
