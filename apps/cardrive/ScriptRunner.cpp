/*
 * Plays an automation script against a running world, one command per line, and stops at the first
 * that does not pass. Run splits a line into words, Execute finds the handler and checks the
 * argument count, and the handler returns an Outcome whose code becomes the result of the run.
 * Commands that let time pass do it through Frame, so the host's hook and the race type log keep
 * up with the game. Looking up objects, widgets and stored values is shared by small helpers that
 * report a miss as a script error, while an expectation that does not hold is a failure.
 */
#include "ScriptRunner.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <iomanip>
#include <iostream>
#include <map>
#include <sstream>
#include <thread>
#include <variant>
#include <vector>

#include "ActiveWait.h"
#include "BackKey.h"
#include "CarCommands.h"
#include "ObjectPath.h"
#include "PlayLoop.h"
#include "RaceTypeLog.h"
#include "ScriptTokens.h"
#include "platform/ads/LocalAdProvider.h"
#include "platform/core/World.h"
#include "platform/data/TypeRegistry.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/PlayerActions.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace cardrive::app {

using namespace platform;

namespace {

// Seconds of game time, used by until-scene, until-active and until-inactive when the script gives
// no timeout.
constexpr double kDefaultSceneTimeout = 10.0;
// Stored floats rarely equal the decimal in the script: 0.1 is stored as about 0.1000000015, which
// is 1.5e-9 off and well within this.
constexpr double kDefaultFloatTolerance = 1e-4;
// A scaled wait gives up when game time has stood still this long (a paused game).
constexpr int kStandStillFrames = 600;

// Result of one command. Callers test it with `if (o.code)`, which relies on ScriptPassed being
// zero. Fail is for a game that did not behave as expected, Error for a script that could not be
// carried out, such as a wrong path or a malformed number.
struct Outcome {
    int code = ScriptPassed;
    std::string message;
    static Outcome Ok() { return {}; }
    static Outcome Fail(std::string m) { return {ScriptExpectationFailed, std::move(m)}; }
    static Outcome Error(std::string m) { return {ScriptError, std::move(m)}; }
};

std::string Quote(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Nine significant digits are enough to tell two different floats apart, so a mismatch never
// prints as two equal numbers when both are floats. Trailing zeros are dropped: 0.25 prints as
// 0.25, and the float nearest 0.1 as 0.100000001.
std::string FormatNumber(double v) {
    std::ostringstream s;
    s << std::setprecision(9) << v;
    return s.str();
}

// State of one script run. It keeps references to the world and the host, so both must outlive it.
class Runner {
  public:
    Runner(World& world, ScriptHost& host) : _world(world), _host(host) {
        // What the host left empty is taken from the world and written into the caller's
        // ScriptHost. Either may still be null afterwards, so the commands that need them check
        // again.
        if (!_host.prefs) _host.prefs = world.services().prefs;
        if (!_host.ads) _host.ads = world.GetSystem<LocalAdProvider>();
        _out = _host.out ? _host.out : &std::cout;
        // Without a `mark` in the script, expect-elapsed counts from the start of the run.
        _markTime = world.time().time;
        _raceTypes = std::make_unique<RaceTypeLog>(*_out);
    }

    // Blank lines count towards the line number but not towards the commands, so a message such as
    // "tour.txt:3: click: ..." points at the real third line. A line that cannot be split has no
    // command name to print, so its message follows the number directly.
    int Run(std::istream& script, const std::string& name) {
        std::string line;
        int number = 0;
        int commands = 0;
        while (std::getline(script, line)) {
            ++number;
            std::string error;
            auto words = SplitScriptLine(line, error);
            Outcome outcome;
            if (!words) {
                outcome = Outcome::Error(error);
            } else if (words->empty()) {
                continue;
            } else {
                ++commands;
                outcome = Execute(*words);
            }
            // Checked before the quit test below, so a command that fails in the same step as a
            // Quit still fails the run.
            if (outcome.code != ScriptPassed) {
                std::ostream& err = _host.err ? *_host.err : std::cerr;
                err << name << ":" << number << ": "
                    << (words && !words->empty() ? (*words)[0] + ": " : "") << outcome.message
                    << "\n";
                return outcome.code;
            }
            // The script pressed the game's Quit: the run ends here as a player's would, and
            // the caller saves on the way out.
            if (QuitAsked(_world)) {
                *_out << name << ":" << number << ": the game quit; the script ends here\n";
                break;
            }
        }
        *_out << name << ": passed (" << commands << " commands, scene '" << ActiveScene() << "', "
              << FormatNumber(_world.time().unscaledTime) << " s)\n";
        return ScriptPassed;
    }

  private:
    using Args = std::vector<std::string>;

    // Looks the command up in a table of handler and least and most argument count, built on first
    // use. The count is checked before the call, so handlers index their arguments without testing
    // the size; an entry whose range is wider than its handler can read would index past the end.
    // For example, expect-pref-float with one argument is refused with "takes 2 to 3 argument(s),
    // got 1".
    Outcome Execute(const Args& words) {
        static const std::map<std::string,
                              std::pair<Outcome (Runner::*)(const Args&), std::pair<int, int>>>
            commands = {
                {"frames", {&Runner::Frames, {1, 1}}},
                {"wait", {&Runner::Wait, {1, 1}}},
                {"wait-real", {&Runner::WaitReal, {1, 1}}},
                {"until-scene", {&Runner::UntilScene, {1, 2}}},
                {"until-active", {&Runner::UntilActive, {1, 2}}},
                {"until-inactive", {&Runner::UntilInactive, {1, 2}}},
                {"click", {&Runner::Click, {1, 1}}},
                {"click-label", {&Runner::ClickLabel, {1, 1}}},
                {"click-bound", {&Runner::ClickBound, {1, 1}}},
                {"back", {&Runner::BackCommand, {0, 0}}},
                {"slider", {&Runner::SliderCommand, {2, 2}}},
                {"dropdown", {&Runner::DropdownCommand, {2, 2}}},
                {"color", {&Runner::ColorCommand, {5, 5}}},
                {"input", {&Runner::InputCommand, {1, 4}}},
                {"teleport", {&Runner::TeleportCommand, {3, 5}}},
                {"teleport-to", {&Runner::TeleportToCommand, {1, 2}}},
                {"load-scene", {&Runner::LoadSceneCommand, {1, 1}}},
                {"expect-car", {&Runner::ExpectCarCommand, {3, 3}}},
                {"log-car", {&Runner::LogCarCommand, {0, 0}}},
                {"expect-race-types", {&Runner::ExpectRaceTypes, {1, 99}}},
                {"screenshot", {&Runner::Screenshot, {1, 1}}},
                {"expect-scene", {&Runner::ExpectScene, {1, 1}}},
                {"expect-active", {&Runner::ExpectActive, {1, 1}}},
                {"expect-inactive", {&Runner::ExpectInactive, {1, 1}}},
                {"expect-text", {&Runner::ExpectText, {2, 2}}},
                {"expect-interactable", {&Runner::ExpectInteractable, {1, 1}}},
                {"expect-pref-int", {&Runner::ExpectPrefInt, {2, 2}}},
                {"expect-pref-float", {&Runner::ExpectPrefFloat, {2, 3}}},
                {"expect-no-pref", {&Runner::ExpectNoPref, {1, 1}}},
                {"expect-pref-cmp", {&Runner::ExpectPrefCmp, {3, 3}}},
                {"set-pref-int", {&Runner::SetPrefInt, {2, 2}}},
                {"set-pref-float", {&Runner::SetPrefFloat, {2, 2}}},
                {"rewarded", {&Runner::Rewarded, {1, 1}}},
                {"dump-prefs", {&Runner::DumpPrefs, {1, 1}}},
                {"log", {&Runner::LogLine, {0, 99}}},
                {"log-prefs", {&Runner::LogPrefs, {1, 99}}},
                {"mark", {&Runner::Mark, {0, 0}}},
                {"expect-elapsed", {&Runner::ExpectElapsed, {2, 2}}},
            };
        auto it = commands.find(words[0]);
        if (it == commands.end()) return Outcome::Error("unknown command");
        // The command word is dropped, so a[0] in a handler is the first argument.
        const Args args(words.begin() + 1, words.end());
        const auto [least, most] = it->second.second;
        if (static_cast<int>(args.size()) < least || static_cast<int>(args.size()) > most) {
            return Outcome::Error("takes " +
                                  (least == most
                                       ? std::to_string(least)
                                       : std::to_string(least) + " to " + std::to_string(most)) +
                                  " argument(s), got " + std::to_string(args.size()));
        }
        _command = words[0];
        const Outcome outcome = (this->*(it->second.first))(args);
        _raceTypes->Follow(_world);  // a command may have changed or placed the car
        return outcome;
    }

    // --- helpers

    std::string ActiveScene() const {
        // Empty when no scene manager is running.
        return _world.services().scenes ? _world.services().scenes->ActiveSceneName()
                                        : std::string();
    }

    // Runs one frame for the script. Follow comes first so that a car which appeared during the
    // previous frame is already being listened to when this one steps. The step is the host's
    // fixed frameSeconds, so game time does not depend on how fast the machine is.
    void Frame() {
        _raceTypes->Follow(_world);
        if (_host.beforeFrame) _host.beforeFrame();
        _world.RunFrame(_host.frameSeconds);
        // Loads are prepared on workers; while one is in flight give them the moment a real frame
        // would, so a script's waits in game time cover them.
        if (_world.mainThread().Pending() > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    static Outcome BadNumber(const std::string& text) {
        return Outcome::Error("'" + text + "' is not a number");
    }

    // A path that matches nothing is an Error, so expect-inactive on a missing object stops the
    // script as a mistake instead of passing.
    Outcome Resolve(const std::string& path, GameObject*& object) {
        std::string error;
        object = FindByPath(_world, path, error);
        return object ? Outcome::Ok() : Outcome::Error(error);
    }

    // Handlers call this first and use the pointer only when the outcome passed.
    Outcome Prefs(PreferencesStore*& prefs) {
        prefs = _host.prefs;
        return prefs ? Outcome::Ok() : Outcome::Error("no preferences store is running");
    }

    // The stored value with its type, or empty when the key is absent.
    std::optional<PreferencesStore::Value> StoredValue(const PreferencesStore& prefs,
                                                       const std::string& key) {
        if (!prefs.HasKey(key)) return std::nullopt;
        // The snapshot is searched because its entries carry the variant, and with it whether the
        // key holds an int or a float.
        for (auto& [k, v] : prefs.Snapshot()) {
            if (k == key) return v;
        }
        return std::nullopt;
    }

    // Names the type along with the number, so a mismatch between the int 3 and the float 3 can be
    // read from the message.
    static std::string Describe(const PreferencesStore::Value& v) {
        if (const int* i = std::get_if<int>(&v)) return "the int " + std::to_string(*i);
        return "the float " + FormatNumber(std::get<float>(v));
    }

    // A button without a Text has the empty label, and shows up as "" among the labels ClickLabel
    // lists.
    static std::string LabelOf(const Button& button) {
        if (Text* text = button.gameObject().GetComponentInChildren<Text>(true))
            return text->text();
        return {};
    }

    // Finds the object and then the component of type W on that object itself, not on its
    // children. kind serves the error message alone. widget may be used only when the outcome
    // passed.
    template <class W>
    Outcome Widget(const std::string& path, W*& widget, const char* kind) {
        GameObject* object = nullptr;
        if (Outcome o = Resolve(path, object); o.code) return o;
        widget = object->GetComponent<W>();
        return widget ? Outcome::Ok() : Outcome::Error("'" + path + "' has no " + kind);
    }

    // A widget that refuses the action is a failed expectation with the reason given by
    // PlayerActions, unlike a widget that could not be found, which is a script error.
    static Outcome FromAction(const PlayerActionResult& r) {
        return r.done ? Outcome::Ok() : Outcome::Fail(r.reason);
    }

    // --- time

    Outcome Frames(const Args& a) {
        std::string error;
        auto n = ParseFrameCount(a[0], error);
        if (!n) return Outcome::Error(error);
        // Quit is looked at between commands, so these frames run to the end even when the game
        // asks to quit partway.
        for (int i = 0; i < *n; ++i) Frame();
        return Outcome::Ok();
    }

    // Waits in scaled game time, which a paused game holds still. The guard below ends the wait
    // then, as the target would never be reached.
    Outcome Wait(const Args& a) {
        std::string error;
        auto seconds = ParseDuration(a[0], error);
        if (!seconds) return Outcome::Error(error);
        // The small allowance keeps rounding in the summed frame times from costing one more frame
        // when the total falls less than a nanosecond short.
        const double target = _world.time().time + *seconds - 1e-9;
        int still = 0;
        while (_world.time().time < target) {
            const double before = _world.time().time;
            Frame();
            // Counts frames in a row without progress. One frame that moves time sets it back to
            // 0, so slow motion does not trip the limit however long it lasts.
            still = _world.time().time > before ? 0 : still + 1;
            if (still >= kStandStillFrames) {
                return Outcome::Fail("game time stood still for " +
                                     std::to_string(kStandStillFrames / 60) + " s (time scale " +
                                     FormatNumber(_world.time().timeScale) + ")");
            }
        }
        return Outcome::Ok();
    }

    Outcome WaitReal(const Args& a) {
        std::string error;
        auto seconds = ParseDuration(a[0], error);
        if (!seconds) return Outcome::Error(error);
        // Measured on the world's unscaled time, not the machine's clock, and advanced by the same
        // fixed frames as Wait. It has no stand-still count.
        const double target = _world.time().unscaledTime + *seconds - 1e-9;
        while (_world.time().unscaledTime < target) Frame();
        return Outcome::Ok();
    }

    Outcome UntilScene(const Args& a) {
        double timeout = kDefaultSceneTimeout;
        if (a.size() == 2) {
            std::string error;
            auto t = ParseDuration(a[1], error);
            if (!t) return Outcome::Error(error);
            timeout = *t;
        }
        // Rounded up so the frames cover the whole timeout: 0.05 s at 0.02 s a frame is 2.5, so 3
        // frames.
        const int frames = static_cast<int>(std::ceil(timeout / _host.frameSeconds));
        // Looks once more than it runs frames: before the first, so a scene already active passes
        // at once, and after the last. With 3 frames that makes 4 looks.
        for (int i = 0; i <= frames; ++i) {
            if (ActiveScene() == a[0]) return Outcome::Ok();
            if (i < frames) {
                Frame();
                // Scenes are prepared on a worker; give it the moment a real frame would.
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        return Outcome::Fail("the active scene is still '" + ActiveScene() + "' after " +
                             FormatNumber(timeout) + " s");
    }

    // `until-active PATH [TIMEOUT]` / `until-inactive PATH [TIMEOUT]` (ActiveWait.h).
    Outcome UntilActiveState(const Args& a, bool wantActive) {
        double timeout = kDefaultSceneTimeout;
        if (a.size() == 2) {
            std::string error;
            auto t = ParseDuration(a[1], error);
            if (!t) return Outcome::Error(error);
            timeout = *t;
        }
        // The wait steps the world through Frame, so the host's hook and the race type log work as
        // in the other waits. The last callback tells it whether work is still pending for the
        // main thread.
        const ActiveWaitResult r = WaitUntilActive(
            _world, a[0], wantActive, timeout, FormatNumber(timeout), _host.frameSeconds,
            [this] { Frame(); }, [this] { return _world.mainThread().Pending() > 0; });
        return {r.code, r.message};
    }
    Outcome UntilActive(const Args& a) { return UntilActiveState(a, true); }
    Outcome UntilInactive(const Args& a) { return UntilActiveState(a, false); }

    Outcome Mark(const Args&) {
        _markTime = _world.time().time;
        return Outcome::Ok();
    }

    // `expect-elapsed OP SECONDS`, for example `expect-elapsed >= 2`. Time is scaled, so a pause
    // between mark and here does not count.
    Outcome ExpectElapsed(const Args& a) {
        auto value = ParseNumber(a[1]);
        if (!value) return BadNumber(a[1]);
        const double elapsed = _world.time().time - _markTime;
        return Compare(a[0], elapsed, *value, "scaled time since mark");
    }

    // --- widgets

    Outcome Click(const Args& a) {
        Button* button = nullptr;
        if (Outcome o = Widget(a[0], button, "Button"); o.code) return o;
        return FromAction(PlayerActions::Press(*button));
    }

    // Several buttons may match, so the first that can be operated is pressed. When none can, the
    // first match is pressed anyway, so that the failure carries the reason PlayerActions gives
    // and not just "no active button".
    Outcome PressFirst(const std::vector<Button*>& matches, const std::string& what) {
        for (Button* b : matches) {
            if (b->IsOperable()) return FromAction(PlayerActions::Press(*b));
        }
        if (!matches.empty()) return FromAction(PlayerActions::Press(*matches.front()));
        return Outcome::Fail("no active button " + what);
    }

    std::vector<Button*> ActiveButtons() const {
        std::vector<Button*> buttons;
        _world.FindObjectsOfType(buttons, false);
        // Objects about to be destroyed are left out here, as FindByPath leaves them out for
        // paths. Otherwise a click could go to a button of a screen that is on its way out.
        std::erase_if(buttons, [](Button* b) { return b->gameObject().IsDestroyPending(); });
        return buttons;
    }

    // The label must match exactly. The labels met on the way are collected for the failure
    // message, so a script writer can see what the screen offered.
    Outcome ClickLabel(const Args& a) {
        std::vector<Button*> matches;
        std::string seen;
        for (Button* b : ActiveButtons()) {
            const std::string label = LabelOf(*b);
            if (label == a[0]) matches.push_back(b);
            seen += (seen.empty() ? "" : ", ") + Quote(label);
        }
        if (matches.empty())
            return Outcome::Fail("no active button labelled " + Quote(a[0]) +
                                 " (labels seen: " + (seen.empty() ? "none" : seen) + ")");
        return PressFirst(matches, "labelled " + Quote(a[0]));
    }

    Outcome ClickBound(const Args& a) {
        // Splits at the first dot, with something needed on both sides: "Shop.Buy" looks for
        // operation Buy on type Shop, while ".Buy" and "Shop." are script errors.
        const std::size_t dot = a[0].find('.');
        if (dot == std::string::npos || dot == 0 || dot + 1 == a[0].size()) {
            return Outcome::Error("'" + a[0] + "' is not Type.Operation");
        }
        const std::string type = a[0].substr(0, dot);
        const std::string operation = a[0].substr(dot + 1);
        // Stays null when the registry is missing or does not know the type; the bindings are then
        // matched on the target's own type name alone.
        const TypeInfo* info =
            _world.services().types ? _world.services().types->Find(type) : nullptr;
        std::vector<Button*> matches;
        for (Button* b : ActiveButtons()) {
            for (const Binding& binding : b->AuthoredBindings()) {
                Component* target = binding.target.Get();
                // A binding whose target is gone or whose operation was not resolved cannot match.
                if (!target || !binding.operation || binding.operation->name != operation) continue;
                // The second test lets the script name a type for which the target counts as an
                // instance even though its own type name differs.
                if (target->TypeName() == type ||
                    (info && info->isInstance && info->isInstance(target))) {
                    matches.push_back(b);
                    // One matching binding is enough; going on could list the same button twice.
                    break;
                }
            }
        }
        return PressFirst(matches, "bound to " + a[0]);
    }

    // Escape (or a pad's Start) as the window has it: skips an intro, leaves the screen on top,
    // else pauses or resumes. Only a press: with nothing to do it does nothing, as the key.
    Outcome BackCommand(const Args&) {
        if (!PressBack(_world)) *_out << "back: nothing on show takes it\n";
        return Outcome::Ok();
    }

    Outcome SliderCommand(const Args& a) {
        Slider* slider = nullptr;
        if (Outcome o = Widget(a[0], slider, "Slider"); o.code) return o;
        auto v = ParseNumber(a[1]);
        if (!v) return BadNumber(a[1]);
        // Converted to float here; whether the value suits the slider is left to PlayerActions.
        return FromAction(PlayerActions::SetSlider(*slider, static_cast<float>(*v)));
    }

    Outcome DropdownCommand(const Args& a) {
        Dropdown* dropdown = nullptr;
        if (Outcome o = Widget(a[0], dropdown, "Dropdown"); o.code) return o;
        auto index = ParseInt(a[1]);
        if (!index) return Outcome::Error("'" + a[1] + "' is not an index");
        return FromAction(PlayerActions::ChooseDropdown(*dropdown, *index));
    }

    Outcome ColorCommand(const Args& a) {
        ColorPicker* picker = nullptr;
        if (Outcome o = Widget(a[0], picker, "ColorPicker"); o.code) return o;
        // The four numbers after the path are read before the picker is touched, so a malformed
        // one leaves the color as it was.
        float channels[4];
        for (int i = 0; i < 4; ++i) {
            auto v = ParseNumber(a[static_cast<std::size_t>(i) + 1]);
            if (!v) return BadNumber(a[static_cast<std::size_t>(i) + 1]);
            channels[i] = static_cast<float>(*v);
        }
        return FromAction(PlayerActions::PickColor(
            *picker, Color{channels[0], channels[1], channels[2], channels[3]}));
    }

    // --- the player's car (CarCommands.cpp)

    static Outcome FromCar(const CarCommandResult& r) { return {r.code, r.message}; }
    // The car commands return their own code, which passes through unchanged. It must therefore
    // keep to the same meanings: 0 passed, 1 expectation failed, 2 script error.
    Outcome InputCommand(const Args& a) { return FromCar(HoldInput(_world, a)); }
    Outcome TeleportCommand(const Args& a) { return FromCar(Teleport(_world, a)); }
    Outcome TeleportToCommand(const Args& a) { return FromCar(TeleportTo(_world, a)); }
    Outcome LoadSceneCommand(const Args& a) { return FromCar(LoadScene(_world, a)); }
    Outcome ExpectCarCommand(const Args& a) { return FromCar(ExpectCar(_world, a)); }
    Outcome LogCarCommand(const Args&) { return FromCar(LogCar(_world, *_out)); }
    // Comparing also starts a new list, so two checks in a row see different stretches of the run.
    Outcome ExpectRaceTypes(const Args& a) { return FromCar(_raceTypes->Expect(a)); }

    // --- what the player sees

    Outcome ExpectScene(const Args& a) {
        if (ActiveScene() == a[0]) return Outcome::Ok();
        return Outcome::Fail("expected scene " + Quote(a[0]) + ", the active scene is " +
                             Quote(ActiveScene()));
    }

    Outcome ExpectActive(const Args& a) {
        GameObject* object = nullptr;
        if (Outcome o = Resolve(a[0], object); o.code) return o;
        return object->ActiveInHierarchy() ? Outcome::Ok()
                                           : Outcome::Fail("'" + a[0] + "' is inactive");
    }

    Outcome ExpectInactive(const Args& a) {
        GameObject* object = nullptr;
        if (Outcome o = Resolve(a[0], object); o.code) return o;
        return object->ActiveInHierarchy() ? Outcome::Fail("'" + a[0] + "' is active")
                                           : Outcome::Ok();
    }

    Outcome ExpectText(const Args& a) {
        GameObject* object = nullptr;
        if (Outcome o = Resolve(a[0], object); o.code) return o;
        // The object's own Text wins over one below it. Falling back to the children lets a script
        // name a button by its path and check the caption inside it.
        Text* text = object->GetComponent<Text>();
        if (!text) text = object->GetComponentInChildren<Text>(true);
        if (!text) return Outcome::Error("'" + a[0] + "' has no Text");
        if (text->text() == a[1]) return Outcome::Ok();
        return Outcome::Fail("expected " + Quote(a[1]) + ", saw " + Quote(text->text()));
    }

    Outcome ExpectInteractable(const Args& a) {
        // Asked for by the general Selectable type, so one command serves the different kinds of
        // widget.
        Selectable* widget = nullptr;
        if (Outcome o = Widget(a[0], widget, "interactive widget"); o.code) return o;
        if (widget->IsOperable()) return Outcome::Ok();
        // Gives the outermost cause first: an inactive object is reported as inactive even if the
        // widget is also disabled.
        return Outcome::Fail("'" + a[0] + "' " +
                             (!widget->gameObject().ActiveInHierarchy() ? "is inactive"
                              : !widget->enabled()                      ? "is disabled"
                                                                        : "is not interactable"));
    }

    // --- stored state

    Outcome ExpectPrefInt(const Args& a) {
        PreferencesStore* prefs = nullptr;
        if (Outcome o = Prefs(prefs); o.code) return o;
        auto expected = ParseInt(a[1]);
        if (!expected) return Outcome::Error("'" + a[1] + "' is not an integer");
        auto stored = StoredValue(*prefs, a[0]);
        if (!stored)
            return Outcome::Fail("expected " + Quote(a[0]) + " = " + a[1] + ", the key is absent");
        // The type must match as well as the number. A key holding the float 3 fails
        // `expect-pref-int KEY 3`, and the message then says it holds the float 3.
        const int* value = std::get_if<int>(&*stored);
        if (value && *value == *expected) return Outcome::Ok();
        return Outcome::Fail("expected " + Quote(a[0]) + " = the int " + a[1] + ", it holds " +
                             Describe(*stored));
    }

    Outcome ExpectPrefFloat(const Args& a) {
        PreferencesStore* prefs = nullptr;
        if (Outcome o = Prefs(prefs); o.code) return o;
        auto expected = ParseNumber(a[1]);
        if (!expected) return BadNumber(a[1]);
        double tolerance = kDefaultFloatTolerance;
        if (a.size() == 3) {
            auto t = ParseNumber(a[2]);
            // A negative tolerance could never be met, so it is a script error and not a failed
            // expectation.
            if (!t || *t < 0) return BadNumber(a[2]);
            tolerance = *t;
        }
        auto stored = StoredValue(*prefs, a[0]);
        if (!stored)
            return Outcome::Fail("expected " + Quote(a[0]) + " = " + a[1] + ", the key is absent");
        const float* value = std::get_if<float>(&*stored);
        // The stored float is widened to double before the difference is taken. A key holding an
        // int fails even when the number is right, and so does a stored NaN, since comparing it is
        // false.
        if (value && std::fabs(*value - *expected) <= tolerance) return Outcome::Ok();
        return Outcome::Fail("expected " + Quote(a[0]) + " = the float " + a[1] + " (within " +
                             FormatNumber(tolerance) + "), it holds " + Describe(*stored));
    }

    Outcome ExpectNoPref(const Args& a) {
        PreferencesStore* prefs = nullptr;
        if (Outcome o = Prefs(prefs); o.code) return o;
        auto stored = StoredValue(*prefs, a[0]);
        if (!stored) return Outcome::Ok();
        return Outcome::Fail("expected no " + Quote(a[0]) + ", it holds " + Describe(*stored));
    }

    // Checks `left op right`, with left the measured value and right the one from the script.
    // There is no tolerance, so == and != are exact. An unknown operator is a script error; a
    // comparison that does not hold is a failure.
    Outcome Compare(const std::string& op, double left, double right, const std::string& what) {
        static const std::map<std::string, std::function<bool(double, double)>> ops = {
            {"<", std::less<double>()},      {"<=", std::less_equal<double>()},
            {"==", std::equal_to<double>()}, {">=", std::greater_equal<double>()},
            {">", std::greater<double>()},   {"!=", std::not_equal_to<double>()},
        };
        auto it = ops.find(op);
        if (it == ops.end()) return Outcome::Error("'" + op + "' is not one of < <= == >= > !=");
        if (it->second(left, right)) return Outcome::Ok();
        return Outcome::Fail("expected " + what + " " + op + " " + FormatNumber(right) +
                             ", it is " + FormatNumber(left));
    }

    Outcome ExpectPrefCmp(const Args& a) {
        PreferencesStore* prefs = nullptr;
        if (Outcome o = Prefs(prefs); o.code) return o;
        auto right = ParseNumber(a[2]);
        if (!right) return BadNumber(a[2]);
        auto stored = StoredValue(*prefs, a[0]);
        // Compare is not reached without a value, so the operator is checked here. A misspelt one
        // is then a script error whether or not the key exists, and an absent key fails even for
        // !=.
        if (!stored) {
            if (a[1] != "<" && a[1] != "<=" && a[1] != "==" && a[1] != ">=" && a[1] != ">" &&
                a[1] != "!=") {
                return Outcome::Error("'" + a[1] + "' is not one of < <= == >= > !=");
            }
            return Outcome::Fail("expected " + Quote(a[0]) + " " + a[1] + " " + a[2] +
                                 ", the key is absent");
        }
        // Either stored type is widened to double, so the int 3 satisfies `>= 2.5`. A float stored
        // from 0.1 does not equal 0.1 here, as it widens to about 0.1000000015; expect-pref-float
        // has the tolerance for that.
        const double left = std::visit([](auto v) { return static_cast<double>(v); }, *stored);
        return Compare(a[1], left, *right, Quote(a[0]));
    }

    Outcome SetPrefInt(const Args& a) {
        PreferencesStore* prefs = nullptr;
        if (Outcome o = Prefs(prefs); o.code) return o;
        auto v = ParseInt(a[1]);
        if (!v) return Outcome::Error("'" + a[1] + "' is not an integer");
        prefs->SetInt(a[0], *v);
        return Outcome::Ok();
    }

    Outcome SetPrefFloat(const Args& a) {
        PreferencesStore* prefs = nullptr;
        if (Outcome o = Prefs(prefs); o.code) return o;
        auto v = ParseNumber(a[1]);
        if (!v) return BadNumber(a[1]);
        // The narrowing to float happens here, so a later exact comparison sees the nearest float,
        // not the decimal in the script.
        prefs->SetFloat(a[0], static_cast<float>(*v));
        return Outcome::Ok();
    }

    Outcome Screenshot(const Args& a) {
        // An empty callback is how the host says it has nothing to draw with. A picture that
        // cannot be taken is a script error, not a failed expectation.
        if (!_host.screenshot)
            return Outcome::Error("this run cannot draw, so it takes no screenshots");
        std::string error;
        if (!_host.screenshot(a[0], error)) return Outcome::Error(error);
        return Outcome::Ok();
    }

    // A stored value as the harnesses read it back: "int 3" or "float 0.25".
    template <class Value>
    static std::string TypedValue(const Value& value) {
        // The variant holds an int or a float; a further type added to the store would make the
        // std::get below throw.
        if (const int* i = std::get_if<int>(&value)) return "int " + std::to_string(*i);
        return "float " + FormatNumber(std::get<float>(value));
    }

    Outcome DumpPrefs(const Args& a) {
        PreferencesStore* prefs = nullptr;
        if (Outcome o = Prefs(prefs); o.code) return o;
        // Opening replaces what an earlier dump left in the file.
        std::ofstream file(a[0]);
        if (!file) return Outcome::Error("cannot write '" + a[0] + "'");
        for (const auto& [key, value] : prefs->Snapshot())
            file << Quote(key) << " " << TypedValue(value) << "\n";
        return file ? Outcome::Ok() : Outcome::Error("writing '" + a[0] + "' failed");
    }

    // --- ads and evidence

    Outcome Rewarded(const Args& a) {
        if (a[0] != "complete" && a[0] != "skip")
            return Outcome::Error("'" + a[0] + "' is not complete or skip");
        if (!_host.ads) return Outcome::Error("no ad provider is running");
        // The argument decides whether the video counts as watched to the end or skipped. A false
        // result means there was none to finish, which is a failure of the game's flow and not of
        // the script.
        if (_host.ads->FinishRewarded(a[0] == "complete")) return Outcome::Ok();
        return Outcome::Fail("no rewarded video is on show");
    }

    // Stamps the line with unscaled time, so entries made while the game is paused can still be
    // told apart by frame. Without words only the stamp is written.
    Outcome LogLine(const Args& a) {
        std::string text;
        for (const std::string& w : a) text += (text.empty() ? "" : " ") + w;
        *_out << "[" << FormatNumber(_world.time().unscaledTime) << " s, " << ActiveScene() << "] "
              << text << "\n";
        return Outcome::Ok();
    }

    // One line with the stored values of the keys, as they are at this moment, for a harness
    // that stamps the line and later compares it with what survived a kill.
    Outcome LogPrefs(const Args& a) {
        PreferencesStore* prefs = nullptr;
        if (Outcome o = Prefs(prefs); o.code) return o;
        // One snapshot serves the whole line, so its values belong together.
        const auto snapshot = prefs->Snapshot();
        std::string text = "prefs";
        for (const std::string& key : a) {
            text += " " + Quote(key);
            auto it = std::find_if(snapshot.begin(), snapshot.end(),
                                   [&](const auto& entry) { return entry.first == key; });
            // An absent key still gets two words after its name, like a present one: `"coins"
            // absent -` beside `"coins" int 3`. A reader can then split the line into groups of
            // three when keys hold no spaces.
            text += it == snapshot.end() ? " absent -" : " " + TypedValue(it->second);
        }
        // Passed as a single argument, so the line gets the same stamp as `log` with its text
        // unchanged.
        return LogLine({text});
    }

    World& _world;
    ScriptHost& _host;
    // Not owned: the host's stream or std::cout. The race type log writes to the same one, so its
    // lines fall between the script's in the order things happened.
    std::ostream* _out;
    std::string _command;
    // Scaled game time of the last `mark`.
    double _markTime = 0.0;
    std::unique_ptr<RaceTypeLog> _raceTypes;
};

}  // namespace

// The runner lives for this one call, so marks and recorded race types do not carry over to
// another script. Its end also drops the subscription to the car while the world still exists.
// scriptName is used in messages only.
int RunScript(World& world, std::istream& script, const std::string& scriptName, ScriptHost& host) {
    Runner runner(world, host);
    return runner.Run(script, scriptName);
}

}  // namespace cardrive::app
