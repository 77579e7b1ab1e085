// The soak run: the headless game plays a random game for MINUTES of game time at full speed,
// with the invariants checked in every frame. A failing run prints its seed and writes the
// script it played, so it can be played again.
//   soak --assets DIR --minutes M [--seed S] [--record FILE]
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "GameEngine.h"
#include "Invariants.h"
#include "MissionPlay.h"
#include "RandomPlay.h"
#include "ScriptRunner.h"
#include "platform/assets/AssetSystem.h"
#include "platform/core/World.h"
#include "platform/input/PlayerInput.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"

namespace {

using namespace cardrive;

struct Arguments {
    std::string assets;
    double minutes = 2.0;
    std::uint64_t seed = std::random_device{}();
    std::string record;
};

bool Parse(int argc, char** argv, Arguments& out) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i], value = argv[i + 1];
        if (name == "--assets") {
            out.assets = value;
        } else if (name == "--minutes") {
            out.minutes = std::strtod(value.c_str(), nullptr);
        } else if (name == "--seed") {
            out.seed = std::strtoull(value.c_str(), nullptr, 10);
        } else if (name == "--record") {
            out.record = value;
        } else {
            return false;
        }
    }
    return argc % 2 == 1 && !out.assets.empty() && out.minutes > 0;
}

// Half the width of the ground a car may leave its marker on and still come back from; past it the
// proving ground's plane ends within a few seconds of driving.
constexpr float kOpenGround = 90.0f;

platform::VehicleController* DrivenCar(platform::World& world) {
    std::vector<platform::VehicleController*> cars;
    world.FindObjectsOfType(cars, false);
    for (platform::VehicleController* car : cars) {
        if (car->IsControllable() && !car->gameObject().IsDestroyPending()) return car;
    }
    return nullptr;
}

// Puts the player's hands on the car; false when there is no car to drive after all.
bool TakeTheWheel(platform::World& world, const soak::DriveStep& step, std::ostream& record) {
    platform::VehicleController* car = DrivenCar(world);
    platform::PlayerInput* input = platform::PlayerInput::Of(world);
    if (!car || !input) return false;
    if (!step.marker.empty()) {
        if (platform::GameObject* marker = world.Find(step.marker)) {
            car->Teleport(marker->transform().Position(), marker->transform().Rotation(), step.kmh);
        }
    }
    input->Hold({step.throttle, step.brake, step.steer, step.handbrake});
    record << "# drive throttle " << step.throttle << " brake " << step.brake << " steer "
           << step.steer << " handbrake " << step.handbrake;
    if (!step.marker.empty()) record << " from " << step.marker << " at " << step.kmh << " km/h";
    record << "\n";
    return true;
}

const char* AimName(soak::Aim aim) {
    switch (aim) {
        case soak::Aim::Win:
            return "win: parked in the bay";
        case soak::Aim::Lose:
            return "loss: into a prop";
        case soak::Aim::Zone:
            return "start: into a zone";
        default:
            return "none";
    }
}

bool Shows(platform::World& world, const char* name) {
    platform::GameObject* object = world.Find(name);
    return object && object->ActiveInHierarchy() && !object->IsDestroyPending();
}

soak::Situation Look(GameEngine& engine, const soak::InvariantWatch& watch,
                     const soak::MissionView& missions) {
    platform::World& world = engine.world();
    soak::Situation seen;
    seen.mission = missions.running != nullptr;
    seen.result = missions.result;
    seen.cityZones = !missions.zones.empty();
    seen.zonePanel = missions.zonePanel;
    seen.scene = engine.scenes().ActiveSceneName();
    seen.itemShop = Shows(world, "ItemShop");
    seen.colourShop = Shows(world, "ColorShop");
    seen.prizeCase = Shows(world, "PrizeCase");
    seen.prizeToClaim = Shows(world, "ClaimPanel");
    seen.settings = Shows(world, "SettingsScreen/Panel");
    if (platform::VehicleController* car = DrivenCar(world)) {
        seen.car = true;
        const glm::vec3 at = car->gameObject().transform().Position();
        seen.nearEdge = std::max(std::abs(at.x), std::abs(at.z)) > kOpenGround;
        seen.carFell = watch.CarOffTheEdge();
    }
    std::vector<platform::Button*> buttons;
    world.FindObjectsOfType(buttons, false);
    for (platform::Button* button : buttons) {
        platform::Text* label = button->gameObject().GetComponentInChildren<platform::Text>(true);
        if (!button->IsOperable() || !label) continue;
        if (label->text() == "Close") seen.closable = true;
        if (label->text() == "Skip") seen.skip = true;
    }
    return seen;
}

// Before every frame the soak waits on the wall clock for the loads in flight to be prepared,
// without running frames meanwhile: a frame run while a worker is still busy would let the
// machine's speed decide in which frame a scene or an asset arrives, and a seed would then not
// replay its run. The game's own timing stays as in play: every load still completes in a later
// frame than the one that asked for it, only never later than the next one because a worker
// was slow.
void FinishPreparing(GameEngine& engine) {
    engine.scenes().FinishPreparing();
    engine.assets().FinishPreparing();
    // The city's route line is built on a worker too; it draws, and steers nothing.
    std::vector<platform::NavMeshSurface*> surfaces;
    engine.world().FindObjectsOfType(surfaces, false);
    for (platform::NavMeshSurface* surface : surfaces) surface->WaitUntilBuilt();
}

// What makes two runs the same run: the script played, the frames it took and what the store
// holds at the end (FNV-1a).
class Fingerprint {
  public:
    void Add(std::string_view text) {
        for (unsigned char c : text) _hash = (_hash ^ c) * 1099511628211ull;
    }
    std::uint64_t Value() const { return _hash; }

  private:
    std::uint64_t _hash = 14695981039346656037ull;
};

std::string Stored(const platform::PreferencesStore& prefs) {
    std::ostringstream text;
    for (const auto& [key, value] : prefs.Snapshot()) {
        text << key << '=';
        if (const int* i = std::get_if<int>(&value)) {
            text << "int " << *i;
        } else {
            text << "float " << std::get<float>(value);
        }
        text << '\n';
    }
    return text.str();
}

}  // namespace

int main(int argc, char** argv) {
    Arguments args;
    if (!Parse(argc, argv, args)) {
        std::fputs("usage: soak --assets DIR --minutes M [--seed S] [--record FILE]\n", stderr);
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path data =
        fs::temp_directory_path() / ("cardrive-soak-" + std::to_string(::getpid()));
    fs::remove_all(data);
    if (args.record.empty()) args.record = (data.string() + ".script");

    // The prize draws follow the seed too, so a run plays again as it did.
    ::setenv("CARDRIVE_RANDOM_SEED", std::to_string(args.seed % 1000000007).c_str(), 1);
    int code = 0;
    {
        GameEngine::Options options;
        options.assetsDir = args.assets;
        options.dataDir = data.string();
        options.probeUrl = "";
        GameEngine engine(options);
        if (!engine.IsReady() || !engine.LoadStartScene()) return 2;
        auto* watch = static_cast<soak::InvariantWatch*>(
            engine.world().AddSystem(std::make_unique<soak::InvariantWatch>(
                engine.prefs(), engine.assets(), soak::Bounds{})));

        soak::RandomPlayer player(args.seed);
        soak::MissionReferee referee;
        // Each step's lines go to the file as they are played (a crash keeps them) and into
        // the run's fingerprint.
        std::ofstream recordFile(args.record);
        std::ostringstream record;
        Fingerprint fingerprint;
        const auto keepRecord = [&] {
            const std::string played = record.str();
            recordFile << played;
            recordFile.flush();
            fingerprint.Add(played);
            record.str({});
        };
        record << "# soak --seed " << args.seed << "\n";
        std::ostringstream out, err;
        app::ScriptHost host;
        host.out = &out;
        host.err = &err;
        host.beforeFrame = [&engine] { FinishPreparing(engine); };
        const double end = args.minutes * 60.0;
        const bool verbose = std::getenv("SOAK_VERBOSE") != nullptr;
        long long actions = 0, refused = 0, sceneChanges = 0, moneyChanges = 0, drives = 0,
                  offTheEdge = 0;
        std::string lastScene;
        int lastMoney = engine.prefs().GetInt("Money", 3000);
        while (engine.world().time().unscaledTime < end && watch->Violation().empty()) {
            const soak::MissionView missions = soak::SeeMissions(engine.world());
            const soak::Situation seen = Look(engine, *watch, missions);
            offTheEdge += seen.carFell;
            sceneChanges += seen.scene != lastScene;
            lastScene = seen.scene;
            const int money = engine.prefs().GetInt("Money", 3000);
            moneyChanges += money != lastMoney;
            lastMoney = money;
            const soak::Action action = player.NextAction(seen);
            if (!action.load.empty()) {
                record << "# load " << action.load << "\n";
                engine.scenes().LoadSceneAsync(action.load);
            }
            bool aimed = false;
            if (action.aim != soak::Aim::None) {
                platform::VehicleController* car = DrivenCar(engine.world());
                platform::PlayerInput* input = platform::PlayerInput::Of(engine.world());
                aimed =
                    car && input &&
                    soak::TakeAim(engine.world(), *car, *input, missions, action.aim, action.pick);
                if (aimed)
                    record << "# aim " << AimName(action.aim) << " (" << action.pick << ")\n";
            }
            referee.Before(engine.world(), engine.prefs(), aimed ? action.aim : soak::Aim::None,
                           seen.scene);
            const bool driving =
                aimed || (action.drives && TakeTheWheel(engine.world(), action.drive, record));
            drives += driving;
            std::string text;
            for (const std::string& line : action.lines) text += line + "\n";
            record << text;
            std::istringstream step(text);
            if (app::RunScript(engine.world(), step, "step", host) != app::ScriptPassed) {
                ++refused;
                if (verbose) std::fprintf(stderr, "%s", err.str().c_str());
            }
            if (aimed && verbose) {
                const soak::MissionView after = soak::SeeMissions(engine.world());
                std::fprintf(stderr, "aim %s at %s: %s\n", AimName(action.aim),
                             missions.kind.c_str(),
                             after.result == soak::MissionResult::Won    ? "won"
                             : after.result == soak::MissionResult::Lost ? "lost"
                                                                         : "no outcome");
            }
            const std::string broken =
                referee.After(engine.world(), engine.prefs(), engine.scenes().ActiveSceneName());
            if (!broken.empty()) watch->Fail(broken);
            // Done at the wheel, the player stops the car before the next thing (a car left
            // rolling would leave the proving ground over its edge); hands off without a car.
            if (auto* input = platform::PlayerInput::Of(engine.world())) {
                if (driving) {
                    input->Hold({0.0f, 1.0f, 0.0f, 0.0f});
                } else if (!seen.car && input->IsHeld()) {
                    input->Release();
                }
            }
            ++actions;
            keepRecord();
            out.str({});
            err.str({});
        }
        keepRecord();
        fingerprint.Add(std::to_string(watch->Frames()) + "\n" + Stored(engine.prefs()));
        const soak::Peaks& peaks = watch->Seen();
        std::printf(
            "soak: seed %llu, %.1f min of game time, %lld frames, %lld actions (%lld refused by "
            "the game as a player's would be, %lld at the wheel), %lld scene changes, %lld "
            "changes of money, %lld cars off the ground's edge, %d put back by the safety net; "
            "peaks: %zu objects, %zu asset handles, money %d, %.0f km/h\n",
            static_cast<unsigned long long>(args.seed), engine.world().time().unscaledTime / 60.0,
            watch->Frames(), actions, refused, drives, sceneChanges, moneyChanges, offTheEdge,
            watch->CarsPutBack(), peaks.objects, peaks.assetHandles, peaks.money, peaks.kmh);
        referee.Print(stdout);
        std::printf("soak: fingerprint %016llx (the script played, its frames, the final store)\n",
                    static_cast<unsigned long long>(fingerprint.Value()));
        if (!watch->Violation().empty()) {
            std::printf("soak: FAILED at %s\nsoak: the game played is in %s (seed %llu)\n",
                        watch->Violation().c_str(), args.record.c_str(),
                        static_cast<unsigned long long>(args.seed));
            code = 1;
        }
        if (!engine.Close()) code = 1;
    }
    if (code == 0) fs::remove(args.record);
    fs::remove_all(data);
    return code;
}
