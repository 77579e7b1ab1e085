// The tune components on the shipped cars, and what each car's tune handler restores from the
// store when the car is created.
#include <string>
#include <vector>

#include "garage/CarAccess.h"
#include "garage/GarageFixture.h"
#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "shell/SavedState.h"
#include "shell/StringConstants.h"
#include "tuning/CarTuneHandler.h"

namespace cardrive::testing {
namespace {

using platform::Color;
using platform::LogCapture;
using platform::TemplateRef;

// The text is a comma-separated run of objects with no bracket around it, so it is not a whole
// JSON document by itself. A value such as "#point:SpawnPoint" names an object by its "id", not
// its "name". The count of 4 covers cars 0 to 3, the ones these tests ask for.
std::string SpawnScene() {
    return R"(
  { "name": "Point", "id": "point", "components": [ { "type": "SpawnPoint" } ] },
  { "name": "Overlay", "id": "overlay", "active": false },
  { "name": "Loader", "id": "loader", "components": [ { "type": "Loader", "_loadPanel": "#overlay" } ] },
  { "name": "Spawner", "id": "spawner", "components": [ { "type": "CarSpawner", "_spawnPosition": "#point:SpawnPoint",
      "_vehicleCount": 4, "_loader": "#loader:Loader" } ] })";
}

// Each test changes asset files first if it needs to, then calls StartWith, which returns once a
// car is announced. The helpers below read the car of the moment.
class CarTuneTest : public GarageFixture {
  protected:
    // Boots a scene with a spawner; `prepare` writes the store before the first car is requested.
    template <class Prepare>
    void StartWith(int carIndex, Prepare prepare) {
        // Boot has to come before the store is touched: `prefs` is null until the engine has
        // started.
        AddScene("Spawn", SpawnScene());
        Boot();
        prefs->SetInt(StringConstants::CurrentCarIndexKey, carIndex);
        // Runs after the car index is set and before the scene loads, because a handler reads its
        // stored tune while its car is being created. A value written later would not reach the
        // first car.
        prepare();
        ASSERT_TRUE(scenes->LoadSceneNow("Spawn"));
        ASSERT_TRUE(WaitForCar());
    }
    void StartWith(int carIndex) {
        StartWith(carIndex, [] {});
    }
    // Looked up afresh on each call and dereferenced unchecked, so a car must be announced. A
    // reference kept across SpawnCar still means the old car; call this again after a respawn.
    CarTuneHandler& Handler() const { return *TuneHandlerOf(*Car()); }
    platform::GameObject& CarObject() const { return Car()->gameObject(); }
    // The material asset a renderer slot holds.
    const platform::Material* Slot(const std::string& child, std::size_t slot = 0) const {
        // The child must exist and carry a MeshRenderer. Only the slot is checked: one past the
        // end gives null.
        auto* r = CarObject().FindChild(child)->GetComponent<platform::MeshRenderer>();
        return slot < r->sharedMaterials().size() ? r->sharedMaterials()[slot].get() : nullptr;
    }
    // A wheel without a model reads as "none", so a comparison fails with a readable name instead
    // of following a null pointer. The wheel number itself is not checked.
    std::string WheelModel(int wheel) const {
        platform::GameObject* model = Car()->wheels()[static_cast<std::size_t>(wheel)]->model();
        return model ? model->name() : std::string("none");
    }
    // A colour is four separate floats: "BodyTune1" becomes "BodyTune1r", "BodyTune1g",
    // "BodyTune1b" and "BodyTune1a".
    void StoreColor(const std::string& key, Color c) {
        prefs->SetFloat(key + "r", c.r);
        prefs->SetFloat(key + "g", c.g);
        prefs->SetFloat(key + "b", c.b);
        prefs->SetFloat(key + "a", c.a);
    }
    void Restart() { ShutDown(); }
};

TEST_F(CarTuneTest, ACarWithNothingStoredWearsItsDefaults) {
    StartWith(1);
    CarTuneHandler& h = Handler();
    const Color body = h._defaultParametrs._bodyColor;
    // The expected alpha is 1 whatever alpha the default colour was authored with; the glass below
    // keeps its authored one.
    ExpectColor(h._bodyTune->GetCurrentValue(), {body.r, body.g, body.b, 1.0f}, "body");
    ExpectColor(h._glassTune->GetCurrentValue(), h._defaultParametrs._glassColor, "glass");
    ExpectColor(h._neonTune->GetCurrentValue(), Color::Clear(), "neon");
    EXPECT_EQ(h._ring.size(), 5u);
    EXPECT_EQ(h._material.size(), 5u);
    for (int wheel = 0; wheel < 4; ++wheel) EXPECT_EQ(WheelModel(wheel), "RimSteel");
    // The body wears the default material item, painted over with the default colour.
    EXPECT_EQ(Handler()._materialTune->currentMaterial()->name(), "body_gloss");
    // The suffix marks the renderer's own copy, made for the paint. currentMaterial() above still
    // names the shared asset, without it.
    EXPECT_EQ(Slot("Body")->name(), "body_gloss (Instance)");
}

TEST_F(CarTuneTest, TheStoredTuneIsRestoredAndABodyAlphaAlwaysLoadsAsOne) {
    StartWith(1, [&] {
        // The alphas tell the two rules apart: the body's 0.4 must come back as 1, while the glass
        // keeps its 0.3.
        StoreColor("BodyTune1", {0.2f, 0.4f, 0.6f, 0.4f});
        StoreColor("GlassTune1", {1.0f, 0.0f, 0.0f, 0.3f});
        StoreColor("NeonTune1", {0.0f, 1.0f, 0.0f, 1.0f});
        // Positions count from 0 in the sorted item lists: rim 3 is RimBlack and material 2 is
        // body_chrome, both different from the defaults at position 0.
        prefs->SetInt("RingTuneIndex1", 3);
        prefs->SetInt("MaterialTuneIndex1", 2);
    });
    CarTuneHandler& h = Handler();
    ExpectColor(h._bodyTune->GetCurrentValue(), {0.2f, 0.4f, 0.6f, 1.0f}, "body");
    ExpectColor(h._glassTune->GetCurrentValue(), {1.0f, 0.0f, 0.0f, 0.3f}, "glass");
    ExpectColor(h._neonTune->GetCurrentValue(), {0.0f, 1.0f, 0.0f, 1.0f}, "neon");
    EXPECT_EQ(WheelModel(0), "RimBlack");
    // The material was applied first; the paint colours the renderer's own copy of it.
    EXPECT_EQ(h._materialTune->currentMaterial()->name(), "body_chrome");
}

TEST_F(CarTuneTest, ACarThatDoesNotUseTunesGetsOnlyItsRimsRestored) {
    StartWith(3, [&] {
        StoreColor("BodyTune3", {0.2f, 0.4f, 0.6f, 1.0f});
        StoreColor("NeonTune3", {0.0f, 1.0f, 0.0f, 1.0f});
        prefs->SetInt("MaterialTuneIndex3", 2);
        prefs->SetInt("RingTuneIndex3", 2);
    });
    CarTuneHandler& h = Handler();
    // Stops here if the shipped car 3 ever starts using tunes, since the checks below would then
    // be about the wrong kind of car.
    ASSERT_FALSE(h.IsUsingTune);
    EXPECT_EQ(Slot("Body")->name(), "car_3_body");
    // No copy of the material was made, so the stored paint cannot have been applied to it.
    EXPECT_FALSE(h._bodyTune->gameObject()
                     .FindChild("Body")
                     ->GetComponent<platform::MeshRenderer>()
                     ->OwnsMaterial(Slot("Body")));
    ExpectColor(h._neonTune->GetCurrentValue(), Color::Clear(), "neon as authored");
    EXPECT_EQ(WheelModel(3), "RimGold");
}

TEST_F(CarTuneTest, CarsKeepSeparateTunesAndCarsWithOneTuneIndexShareThem) {
    // Car_2 given the tune index of Car_1 shares every key with it.
    auto car2 = ReadJson("templates/cars/car_2.json");
    for (auto& c : car2["components"]) {
        if (c["type"] == "CarTuneHandler") c["index"] = 1;
    }
    // Written before StartWith, so that the template is read with the changed index.
    WriteJson("templates/cars/car_2.json", car2);
    StartWith(0, [&] {
        StoreColor("BodyTune0", {0.9f, 0.9f, 0.1f, 1.0f});
        StoreColor("BodyTune1", {0.1f, 0.2f, 0.3f, 1.0f});
    });
    ExpectColor(Handler()._bodyTune->GetCurrentValue(), {0.9f, 0.9f, 0.1f, 1.0f}, "car 0");
    // Both cars must find the colour stored once under "BodyTune1", and neither may show car 0's
    // yellow from "BodyTune0".
    for (int car : {1, 2}) {
        Spawner()->SpawnCar(car);
        ASSERT_TRUE(WaitForCar());
        EXPECT_EQ(Handler()._bodyTuneSaveKey(), "BodyTune1");
        ExpectColor(Handler()._bodyTune->GetCurrentValue(), {0.1f, 0.2f, 0.3f, 1.0f},
                    "shared index");
    }
}

TEST_F(CarTuneTest, StoredPositionsOutsideTheListsFallBackToTheDefaultsWithAWarning) {
    // Capturing starts before the car is created, because the warnings come while its tune is
    // restored.
    LogCapture log;
    StartWith(1, [&] {
        // One position past each end: the list holds five items, 0 to 4, so 9 is too high and -3
        // is too low.
        prefs->SetInt("RingTuneIndex1", 9);
        prefs->SetInt("MaterialTuneIndex1", -3);
    });
    EXPECT_EQ(WheelModel(0), "RimSteel");
    EXPECT_EQ(Handler()._materialTune->currentMaterial()->name(), "body_gloss");
    EXPECT_TRUE(log.Contains("RingTuneIndex1"));
    EXPECT_TRUE(log.Contains("MaterialTuneIndex1"));
    // What the player stored is left as it is.
    EXPECT_EQ(prefs->GetInt("RingTuneIndex1", 0), 9);
}

TEST_F(CarTuneTest, AnItemListThatFailsToLoadStillLetsTheCarBeAnnounced) {
    // The object is never closed, so the file does not parse as JSON.
    WriteAsset("data/items/ring_1.json", "{ \"record\": \"PrefabItemToSell\", ");  // cut short
    LogCapture log;
    StartWith(1, [&] { StoreColor("BodyTune1", {0.2f, 0.4f, 0.6f, 1.0f}); });
    // One broken file empties the whole rim list, not just its own entry; the materials, a
    // separate list, still load all five.
    EXPECT_TRUE(Handler()._ring.empty());
    EXPECT_EQ(Handler()._material.size(), 5u);
    EXPECT_EQ(WheelModel(0), "Model");  // as authored
    ExpectColor(Handler()._bodyTune->GetCurrentValue(), {0.2f, 0.4f, 0.6f, 1.0f},
                "the rest is applied");
    EXPECT_TRUE(log.Contains("_ring"));
    // The failed list must not leave the loading panel up over the game.
    EXPECT_FALSE(OverlayShown());
}

TEST_F(CarTuneTest, ItemsAreSortedByItemIndexKeepingTheLoadersOrderAmongEqualIndices) {
    // The label lists the rims in the order 2, 0, 1, with a second item index 1 after them.
    auto extra = ReadJson("data/items/ring_4.json");
    // Rims 1 and 4 now tie on index 1, so only the loader's order can decide between them.
    extra["_itemIndex"] = 1;
    WriteJson("data/items/ring_4.json", extra);
    SetLabel("_ring", {"items/ring_2", "items/ring_0", "items/ring_1", "items/ring_4"});
    StartWith(0);
    std::vector<std::string> order;
    // Items are told apart by asset key, since two of them share an index.
    for (const auto& item : Handler()._ring) order.push_back(item->AssetKey());
    // The label's indices read 2, 0, 1, 1. Sorted they are 0, 1, 1, 2, and a stable sort leaves
    // ring_1 before ring_4, as listed.
    EXPECT_EQ(order, (std::vector<std::string>{"items/ring_0", "items/ring_1", "items/ring_4",
                                               "items/ring_2"}));
}

TEST_F(CarTuneTest, TheCompletionRunsAfterTheRimsAreApplied) {
    StartWith(0, [&] { prefs->SetInt("RingTuneIndex0", 1); });
    // A fresh car from the same template, followed from its creation.
    Spawner()->SpawnCar(0);
    // Stops in the short span when the new car exists but is not announced yet. Subscribing any
    // later could miss the completion.
    ASSERT_TRUE(RunUntil([&] { return CountRoots("Car_0") == 1 && !Car(); }));
    platform::GameObject* fresh = nullptr;
    for (platform::GameObject* root : world->Roots()) {
        // The car being replaced has the same name, so a root waiting to be destroyed is passed
        // over.
        if (root->name() == "Car_0" && !root->IsDestroyPending()) fresh = root;
    }
    ASSERT_TRUE(fresh);
    auto* car = fresh->GetComponent<platform::VehicleController>();
    std::string rimAtCompletion;
    // The callback holds references to `rimAtCompletion` and `car`, so both must outlive the wait
    // below.
    TuneHandlerOf(*car)->_onLoadingCompleted.Subscribe(
        [&] { rimAtCompletion = car->wheels()[0]->model()->name(); });
    ASSERT_TRUE(WaitForCar());
    // Position 1 is RimSport. The check also fails if the callback never ran, as no name would
    // have been recorded.
    EXPECT_EQ(rimAtCompletion, "RimSport");
}

TEST_F(CarTuneTest, ColourTunesChangeOnlyTheCarsOwnMaterialCopies) {
    StartWith(0);
    CarTuneHandler& h = Handler();
    // Glass: the alpha changes alone.
    h._glassTune->ChangeTune({1.0f, 0.0f, 0.0f, 1.0f});
    // Red, green and blue must stay 1, 0, 0 while the alpha goes from 1 to 0.5.
    h._glassTune->ChangeAlpha(0.5f);
    ExpectColor(h._glassTune->GetCurrentValue(), {1.0f, 0.0f, 0.0f, 0.5f}, "glass");
    // Neon: off is transparent black.
    h._neonTune->ChangeTune({0.2f, 0.9f, 1.0f, 1.0f});
    // The neon is lit first, so that switching it off has something to clear.
    h._neonTune->OffTune();
    ExpectColor(h._neonTune->GetCurrentValue(), Color::Clear(), "neon");
    // Body: "_BaseColor" takes the alpha unchanged; the lights and bumpers keep their own.
    const Color trim = ColorOf(CarObject(), "Trim");
    // A live change keeps the alpha of 0.25; only a body colour restored from the store is forced
    // to 1.
    h._bodyTune->ChangeTune({0.3f, 0.3f, 0.9f, 0.25f});
    ExpectColor(ColorOf(CarObject(), "Body"), {0.3f, 0.3f, 0.9f, 0.25f}, "body");
    ExpectColor(ColorOf(CarObject(), "Trim"), trim, "trim");
    // The shared glass asset, used by every car, is untouched.
    auto load = assets->LoadAsync("materials/glass");
    // The load is asynchronous, so frames must run until it is done before its record is read.
    ASSERT_TRUE(RunUntil([&] { return load->IsDone(); }));
    auto glass = std::dynamic_pointer_cast<const platform::Material>(load->Record());
    ASSERT_TRUE(glass);
    // Had the glass tune written to the shared asset, this would read 1, 0, 0, 0.5.
    ExpectColor(glass->color(), {0.15f, 0.2f, 0.25f, 0.6f}, "shared glass asset");
}

TEST_F(CarTuneTest, AMaterialFillsEverySlotAndItsOwnColourIsSavedAsThePaint) {
    StartWith(0);
    CarTuneHandler& h = Handler();
    // A red paint goes on first, so a save that took the old paint instead of the material's
    // colour would show.
    h._bodyTune->ChangeTune({0.9f, 0.1f, 0.1f, 1.0f});
    // A renderer with three slots shows the item's material three times.
    auto* body = CarObject().FindChild("Body")->GetComponent<platform::MeshRenderer>();
    // This is a copy of the renderer's list; nothing changes until it is handed back with
    // SetSharedMaterials. It needs at least one slot, as the first one fills the others.
    auto three = body->sharedMaterials();
    three.resize(3, three.front());
    body->SetSharedMaterials(three);
    const TemplateRef carbon = h._material[3]->_component;
    h._materialTune->ChangeTune(carbon);
    for (std::size_t slot = 0; slot < 3; ++slot)
        EXPECT_EQ(Slot("Body", slot)->name(), "body_carbon") << slot;
    h._materialTune->SaveCustomMaterialColor();
    const Color carbonColour = h._materialTune->currentMaterial()->color();
    // The fallback of -1 is no colour value, so a key that was never written fails the comparison.
    EXPECT_FLOAT_EQ(prefs->GetFloat("BodyTune0r", -1), carbonColour.r);
    EXPECT_FLOAT_EQ(prefs->GetFloat("BodyTune0g", -1), carbonColour.g);
    EXPECT_FLOAT_EQ(prefs->GetFloat("BodyTune0b", -1), carbonColour.b);
    // No alpha is stored with a material's colour, and none is needed: the body loads with an
    // alpha of 1 anyway.
    EXPECT_FALSE(prefs->HasKey("BodyTune0a"));
}

TEST_F(CarTuneTest, NewRimsReplaceEveryWheelModelAndLeaveTheCollidersAlone) {
    StartWith(2);
    CarTuneHandler& h = Handler();
    std::vector<float> radii;
    // These references turn false once their object is destroyed, which the last check of the loop
    // relies on.
    std::vector<platform::Ref<platform::GameObject>> oldModels;
    for (const auto& wheel : Car()->wheels()) {
        radii.push_back(wheel->radius());
        oldModels.emplace_back(wheel->model());
    }
    const TemplateRef gold = h._ring[2]->_component;
    h._ringTune->ChangeTune(gold);
    // Changed twice with no frame between, so the model from the first change has to go as well as
    // the authored one.
    h._ringTune->ChangeTune(gold);
    // Lets the pending destruction of the old models finish before the children are counted.
    Frames(1);
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& wheel = Car()->wheels()[i];
        EXPECT_EQ(wheel->model()->name(), "RimGold");
        EXPECT_EQ(wheel->model()->transform().Parent(), &wheel->transform());
        EXPECT_EQ(wheel->transform().ChildCount(), 1);  // the older models are gone
        EXPECT_FLOAT_EQ(wheel->radius(), radii[i]);
        EXPECT_FALSE(oldModels[i]);
    }
}

}  // namespace
}  // namespace cardrive::testing
