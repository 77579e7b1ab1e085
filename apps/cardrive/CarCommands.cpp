/*
 * Carries out a script's driving commands on the running world and answers each with a result code
 * and a reason. The commands that act on or read a car look it up afresh through PlayerCar, so
 * none of them keeps a pointer to it between calls. Teleport and TeleportTo work out a position
 * and heading and meet in Place, while ExpectCar and LogCar read the same table of values from
 * Fields. Arguments are checked before anything in the world is changed, so a refused command
 * leaves the game as it was.
 */
#include "CarCommands.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <iomanip>
#include <map>
#include <ostream>
#include <sstream>

#include "ObjectPath.h"
#include "ScriptTokens.h"
#include "garage/CarSpawner.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/data/TypeRegistry.h"
#include "platform/input/PlayerInput.h"
#include "platform/vehicle/FollowCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "shell/SceneLoaderSystem.h"

namespace cardrive::app {

using namespace platform;

namespace {

// Code 2: the arguments are malformed, a path finds nothing, or the game lacks the part the
// command works through.
CarCommandResult Error(std::string message) {
    return {2, std::move(message)};
}
// Code 1: the command reads well, but the scene did not have or show what it asked for.
CarCommandResult Fail(std::string message) {
    return {1, std::move(message)};
}

std::string Number(double v) {
    std::ostringstream s;
    s << std::fixed << std::setprecision(2) << v;
    return s.str();
}

CarCommandResult NoCar() {
    return Fail("there is no player's car in the scene");
}

// Heading from the forward vector's ground-plane part: (0, 0, 1) gives 0 and (1, 0, 0) gives 90.
// The result lies within -180 .. 180, so a heading of 270 reads as -90.
float YawDegrees(const Transform& t) {
    const glm::vec3 f = t.Forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

// The keys are the words scripts use. LogCar's list and the field names in ExpectCar's error text
// repeat them, so a new field has to be added there too.
std::map<std::string, double> Fields(const VehicleController& car) {
    const glm::vec3 p = car.transform().Position();
    return {{"speed", car.SpeedKmh()},
            {"race-type", static_cast<double>(car._raceType)},
            {"grounded", car.IsGrounded() ? 1.0 : 0.0},
            {"x", p.x},
            {"y", p.y},
            {"z", p.z},
            {"yaw", YawDegrees(car.transform())}};
}

// Places the car and every camera that follows it, as a new start.
CarCommandResult Place(World& world, const glm::vec3& position, float yawDegrees, float kmh) {
    VehicleController* car = PlayerCar(world);
    if (!car) return NoCar();
    // The turn is about the vertical axis alone, so the car is placed without pitch or roll.
    const glm::quat rotation = glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0));
    car->Teleport(position, rotation, kmh);
    // Comes after the teleport, because the cameras have to snap to where the car is now.
    SnapCamerasFollowing(world, *car);
    return {};
}

}  // namespace

VehicleController* PlayerCar(World& world) {
    std::vector<CarSpawner*> spawners;
    world.FindObjectsOfType(spawners);
    for (CarSpawner* spawner : spawners) {
        // A spawner that has no car yet is passed over, so a later one can still supply it.
        if (VehicleController* car = spawner->currentCar()) return car;
    }
    return world.FindObjectOfType<VehicleController>();
}

CarCommandResult HoldInput(World& world, const std::vector<std::string>& args) {
    PlayerInput* input = PlayerInput::Of(world);
    if (!input) return Error("the game runs without player input");
    if (args.size() == 1 && args[0] == "release") {
        input->Release();
        return {};
    }
    if (args.empty()) return Error("give throttle=, steer=, brake=, handbrake= or release");
    // Starts from what is already held: `input throttle=1` followed by `input steer=0.5` keeps the
    // throttle at 1. When nothing is held it starts from default inputs, not from the current
    // ones.
    VehicleInputs held = input->IsHeld() ? input->car() : VehicleInputs{};
    for (const std::string& arg : args) {
        const auto eq = arg.find('=');
        const std::string name = arg.substr(0, eq);
        // A word without '=' has no value and is refused below, which includes `release` written
        // beside other arguments.
        const auto value = eq == std::string::npos ? std::nullopt : ParseNumber(arg.substr(eq + 1));
        if (!value) return Error("'" + arg + "' is not NAME=NUMBER");
        const float v = static_cast<float>(*value);
        const bool axis = name == "steer";
        // The range is checked before the name is known, so an unknown control with the value 2 is
        // reported as outside 0 .. 1.
        if (axis ? (v < -1.0f || v > 1.0f) : (v < 0.0f || v > 1.0f))
            return Error("'" + arg + "' is outside " + (axis ? "-1 .. 1" : "0 .. 1"));
        if (name == "throttle")
            held.throttle = v;
        else if (name == "brake")
            held.brake = v;
        else if (name == "steer")
            held.steer = v;
        else if (name == "handbrake")
            held.handbrake = v;
        else
            return Error("unknown control '" + name + "' (throttle, steer, brake, handbrake)");
    }
    // Reached only when every argument was accepted; one bad argument drops the whole command.
    input->Hold(held);
    return {};
}

CarCommandResult Teleport(World& world, const std::vector<std::string>& args) {
    if (args.size() < 3 || args.size() > 5) return Error("takes X Y Z [YAW] [KMH]");
    // The zeros stand in for a missing YAW and KMH: `teleport 10 0 5` gives heading 0 and speed 0.
    double v[5] = {0, 0, 0, 0, 0};
    for (std::size_t i = 0; i < args.size(); ++i) {
        const auto n = ParseNumber(args[i]);
        if (!n) return Error("'" + args[i] + "' is not a number");
        v[i] = *n;
    }
    return Place(world, glm::vec3(v[0], v[1], v[2]), static_cast<float>(v[3]),
                 static_cast<float>(v[4]));
}

CarCommandResult TeleportTo(World& world, const std::vector<std::string>& args) {
    if (args.empty() || args.size() > 2) return Error("takes TARGET [KMH]");
    float kmh = 0.0f;
    if (args.size() == 2) {
        const auto n = ParseNumber(args[1]);
        if (!n) return Error("'" + args[1] + "' is not a number");
        kmh = static_cast<float>(*n);
    }
    GameObject* target = nullptr;
    const std::string& name = args[0];
    if (!name.empty() && name[0] == '@') {
        const std::string type = name.substr(1);
        std::vector<Component*> all;
        world.FindObjectsOfType(all);
        for (Component* c : all) {
            // The type name must match exactly, and disabled components or those on inactive
            // objects are passed over.
            if (c->TypeName() == type && c->IsActiveAndEnabled()) {
                target = &c->gameObject();
                break;
            }
        }
        if (!target) return Fail("no active object with a " + type + " in the scene");
    } else {
        std::string error;
        target = FindByPath(world, name, error);
        if (!target) return Error(error);
    }
    return Place(world, target->transform().Position(), YawDegrees(target->transform()), kmh);
}

CarCommandResult LoadScene(World& world, const std::vector<std::string>& args) {
    if (args.size() != 1) return Error("takes NAME");
    std::vector<SceneLoaderSystem*> flows;
    world.FindObjectsOfType(flows);
    if (flows.empty())
        return Error("this scene has no scene flow (SceneLoaderSystem) to change scene with");
    // Code 0 means the load was asked for, not that the scene is open; App::EnterScene runs frames
    // afterwards until the active scene's name changes.
    flows.front()->LoadLevel(args[0]);
    return {};
}

CarCommandResult ExpectCar(World& world, const std::vector<std::string>& args) {
    if (args.size() != 3) return Error("takes FIELD OP VALUE");
    // Looked up before the field and number are checked, so without a car even a misspelt field
    // gives code 1.
    VehicleController* car = PlayerCar(world);
    if (!car) return NoCar();
    const auto fields = Fields(*car);
    const auto field = fields.find(args[0]);
    if (field == fields.end())
        return Error("unknown field '" + args[0] + "' (speed, race-type, grounded, x, y, z, yaw)");
    const auto right = ParseNumber(args[2]);
    if (!right) return Error("'" + args[2] + "' is not a number");
    // Compared with no tolerance, so == suits whole values such as race-type and grounded better
    // than positions.
    const double left = field->second;
    const std::string& op = args[1];
    bool holds;
    if (op == "<")
        holds = left < *right;
    else if (op == "<=")
        holds = left <= *right;
    else if (op == "==")
        holds = left == *right;
    else if (op == ">=")
        holds = left >= *right;
    else if (op == ">")
        holds = left > *right;
    else if (op == "!=")
        holds = left != *right;
    else
        return Error("'" + op + "' is not one of < <= == >= > !=");
    if (holds) return {};
    return Fail("expected the car's " + args[0] + " " + op + " " + args[2] + ", it is " +
                Number(left));
}

CarCommandResult LogCar(World& world, std::ostream& out) {
    VehicleController* car = PlayerCar(world);
    if (!car) return NoCar();
    const auto fields = Fields(*car);
    out << "car";
    // Listed by hand to fix the order, since the map would give them alphabetically. A name that
    // Fields lacks makes at() throw.
    for (const char* name : {"speed", "race-type", "grounded", "x", "y", "z", "yaw"}) {
        out << " " << name << "=" << Number(fields.at(name));
    }
    out << "\n";
    return {};
}

}  // namespace cardrive::app
