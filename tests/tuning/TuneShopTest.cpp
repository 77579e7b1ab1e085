// The tune menu, the colour and item shops and their screens, in the shipped garage.
#include <functional>
#include <string>
#include <vector>

#include "garage/CarAccess.h"
#include "garage/GarageFixture.h"
#include "platform/ads/AdSdk.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "shell/MoneyService.h"
#include "shell/StringConstants.h"
#include "tuning/CarTuneHandler.h"
#include "tuning/ItemTunes.h"
#include "tuning/PrefabTuneShopUI.h"
#include "tuning/UiMainTuneSelector.h"

namespace cardrive::testing {
namespace {

using platform::Color;

class TuneShopTest : public GarageFixture {
  protected:
    // The garage with car `car` announced and `money` in the wallet.
    template <class Prepare>
    void Open(int car, int money, Prepare prepare) {
        Boot();
        prefs->SetInt(StringConstants::CurrentCarIndexKey, car);
        // Owned: the garage keeps its shops closed to a car the player does not have.
        prefs->SetInt("Car" + std::to_string(car), 3);
        prefs->SetInt("Money", money);
        prepare();
        EnterGarage();
    }
    void Open(int car = 0, int money = 3000) {
        Open(car, money, [] {});
    }
    void Restart() { ShutDown(); }
    CarTuneHandler& Handler() const { return *TuneHandlerOf(*Car()); }
    int Balance() const { return world->FindObjectOfType<MoneyService>()->Balance(); }
    bool Shown(const std::string& path) const {
        platform::GameObject* o = Find(path);
        return o && o->ActiveInHierarchy();
    }
    platform::ColorPicker& Picker() const {
        return *Find("ColorShop/Panel/Picker")->GetComponent<platform::ColorPicker>();
    }
    platform::Slider& Alpha() const {
        return *Find("ColorShop/Panel/Alpha")->GetComponent<platform::Slider>();
    }
    std::string PriceLabel() const {
        return Find("ItemShop/Panel/Price")->GetComponent<platform::Text>()->text();
    }
    std::vector<ButtonState> ItemStates() const {
        std::vector<ButtonState> states;
        for (const auto& b : world->FindObjectOfType<PrefabTuneShopUI>()->itemButtons())
            states.push_back(b->state());
        return states;
    }
    // Presses the item button at this position of the list.
    bool PressItem(int position) {
        platform::GameObject* items = Find("ItemShop/Panel/Items");
        EXPECT_TRUE(items && position < items->transform().ChildCount());
        if (!items || position >= items->transform().ChildCount()) return false;
        return items->transform()
            .Child(position)
            ->Owner()
            .GetComponent<platform::Button>()
            ->Press();
    }
    // Which of the three action buttons of the item screen show.
    std::string Actions() const {
        std::string s;
        for (const char* b : {"Applied", "Buy", "Apply"}) {
            if (Shown(std::string("ItemShop/Panel/") + b))
                s += (s.empty() ? "" : " ") + std::string(b);
        }
        return s.empty() ? "none" : s;
    }
    std::string WheelModel() const { return Car()->wheels()[0]->model()->name(); }
    Color Stored(const std::string& key) const {
        return {prefs->GetFloat(key + "r", -1), prefs->GetFloat(key + "g", -1),
                prefs->GetFloat(key + "b", -1), prefs->GetFloat(key + "a", -1)};
    }
    // Presses the first operable button showing this label, as a player pressing what they
    // see does; false when none is there to press.
    bool PressLabelled(const std::string& label) {
        std::vector<platform::Button*> buttons;
        world->FindObjectsOfType(buttons, false);
        for (platform::Button* b : buttons) {
            platform::GameObject* child = b->gameObject().FindChild("Label");
            auto* text = child ? child->GetComponent<platform::Text>() : nullptr;
            if (text && text->text() == label && b->IsOperable()) return b->Press();
        }
        return false;
    }
    bool WaitRewardedReady() {
        return RunUntil([&] { return ads->IsLoaded(platform::AdType::RewardedVideo); });
    }
};

// Every press clicks in the scene's own sound, on the scene's screens and on the shops' alike,
// and a shop that closes with the press does not take the click with it.
TEST_F(TuneShopTest, EveryPressClicksInTheScenesSound) {
    Open();
    auto* click = Find("Sounds/Click")->GetComponent<platform::AudioSource>();
    ASSERT_NE(click, nullptr);
    struct Step {
        const char* what;
        std::function<bool()> press;
    };
    const Step steps[] = {
        {"the tune menu's Paint", [&] { return Press("Canvas/TuneMenu/PaintButton"); }},
        {"the paint shop's Back", [&] { return Press("ColorShop/Panel/Back"); }},
        {"the tune menu's Rims", [&] { return Press("Canvas/TuneMenu/RimsButton"); }},
        {"a rim", [&] { return PressItem(1); }},
        {"the rim shop's Back", [&] { return Press("ItemShop/Panel/Back"); }},
        {"Pause", [&] { return Press("Canvas/PauseButton"); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        click->Stop();
        ASSERT_TRUE(step.press());
        Frames(1);
        EXPECT_TRUE(click->isPlaying());
    }
}

// Each colour screen offers what its tune has: the glass its opacity, the neon its switch.
TEST_F(TuneShopTest, EachColourScreenOffersTheControlsOfItsTune) {
    struct Case {
        const char* button;
        bool slider, neonButton;
    };
    Open();
    Handler()._glassTune->ChangeTune({0.2f, 0.3f, 0.4f, 0.45f});
    for (const Case& c :
         {Case{"Paint", false, false}, Case{"Glass", true, false}, Case{"Neon", false, true}}) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(Press(std::string("Canvas/TuneMenu/") + c.button + "Button"));
        ASSERT_EQ(CountRoots("ColorShop"), 1);
        // The menu hides while a shop is open.
        EXPECT_FALSE(Shown("Canvas/TuneMenu"));
        EXPECT_FALSE(Shown("Canvas/CarSelect"));
        EXPECT_FALSE(Shown("Canvas/CityButton"));
        EXPECT_EQ(Shown("ColorShop/Panel/Alpha"), c.slider);
        EXPECT_EQ(Shown("ColorShop/Panel/NeonOff"), c.neonButton);
        if (c.slider) {
            EXPECT_FLOAT_EQ(Alpha().value(), 0.45f);
        }
        ASSERT_TRUE(Press("ColorShop/Panel/Back"));
        Frames(1);
        EXPECT_EQ(CountRoots("ColorShop"), 0);
        EXPECT_TRUE(Shown("Canvas/TuneMenu") && Shown("Canvas/CarSelect") &&
                    Shown("Canvas/CityButton"));
    }
}

// Presses with no frame between them: each is handled in order on what the one before left,
// so the screen ends as the last asks, though a closed shop lingers until the frame's end.
TEST_F(TuneShopTest, SeveralPressesInOneFrameEndAsTheLastAsks) {
    Open();
    ASSERT_TRUE(PressLabelled("Paint"));
    ASSERT_TRUE(PressLabelled("Back"));
    ASSERT_TRUE(PressLabelled("Glass"));
    ASSERT_EQ(CountRoots("ColorShop"), 1);
    Alpha().SetValue(0.4f);
    ASSERT_TRUE(PressLabelled("Back"));
    EXPECT_FALSE(PressLabelled("Back")) << "no shop is left open to go back from";
    Frames(1);
    EXPECT_EQ(CountRoots("ColorShop"), 0);
    EXPECT_TRUE(Shown("Canvas/TuneMenu"));
    EXPECT_FLOAT_EQ(Handler()._glassTune->GetCurrentValue().a, 0.6f) << "the glass is put back";
}

TEST_F(TuneShopTest, ThePickerAndTheSliderShowTheBuyButtonAndTheNeonSwitchDoesNot) {
    Open();
    ASSERT_TRUE(Press("Canvas/TuneMenu/NeonButton"));
    Find("ColorShop/Panel/Buy")->SetActive(false);
    ASSERT_TRUE(Press("ColorShop/Panel/NeonOff"));
    EXPECT_FALSE(Shown("ColorShop/Panel/Buy"));
    Picker().SetColor({0.1f, 0.2f, 0.9f, 0.2f});
    EXPECT_TRUE(Shown("ColorShop/Panel/Buy"));
    // Any neon colour is shown at full strength.
    ExpectColor(Handler()._neonTune->GetCurrentValue(), {0.1f, 0.2f, 0.9f, 1.0f}, "neon preview");
    ASSERT_TRUE(Press("ColorShop/Panel/Back"));
    Frames(1);

    ASSERT_TRUE(Press("Canvas/TuneMenu/GlassButton"));
    Find("ColorShop/Panel/Buy")->SetActive(false);
    Alpha().SetValue(0.3f);
    EXPECT_TRUE(Shown("ColorShop/Panel/Buy"));
    EXPECT_FLOAT_EQ(Handler()._glassTune->GetCurrentValue().a, 0.3f);
    EXPECT_FALSE(prefs->HasKey("GlassTune0a"));  // nothing is stored before a purchase
}

// Buying what the car already wears would take the money for nothing: Buy shows only while
// the preview differs from it.
TEST_F(TuneShopTest, BuyIsOfferedOnlyWhileThePreviewDiffersFromWhatTheCarWears) {
    Open(0, 3000);
    for (const char* shop : {"Paint", "Glass", "Neon"}) {
        SCOPED_TRACE(shop);
        ASSERT_TRUE(Press(std::string("Canvas/TuneMenu/") + shop + "Button"));
        EXPECT_FALSE(Shown("ColorShop/Panel/Buy")) << "on opening";
        const Color worn = Picker().color();
        Picker().SetColor({0.3f, 0.9f, 0.2f, 1.0f});
        EXPECT_TRUE(Shown("ColorShop/Panel/Buy")) << "a new colour";
        Picker().SetColor(worn);
        EXPECT_FALSE(Shown("ColorShop/Panel/Buy"))
            << "the worn colour again (black neon draws no glow, as the neon off)";
        if (std::string(shop) == "Glass") {
            Alpha().SetValue(0.3f);
            EXPECT_TRUE(Shown("ColorShop/Panel/Buy")) << "another opacity";
            Alpha().SetValue(worn.a);
            EXPECT_FALSE(Shown("ColorShop/Panel/Buy")) << "the worn opacity again";
        }
        if (std::string(shop) == "Neon") {
            ASSERT_TRUE(Press("ColorShop/Panel/NeonOff"));
            EXPECT_FALSE(Shown("ColorShop/Panel/Buy")) << "the car now wears the neon off";
        }
        ASSERT_TRUE(Press("ColorShop/Panel/Back"));
        Frames(1);
    }
    EXPECT_EQ(Balance(), 3000);
}

TEST_F(TuneShopTest, SwitchingTheNeonOffStoresZerosAtOnceWithoutPayment) {
    Open(1, 3000, [&] {
        for (const char* ch : {"r", "g", "b", "a"})
            prefs->SetFloat(std::string("NeonTune1") + ch, 1.0f);
    });
    ASSERT_TRUE(Press("Canvas/TuneMenu/NeonButton"));
    ASSERT_TRUE(Press("ColorShop/Panel/NeonOff"));
    ExpectColor(Stored("NeonTune1"), Color::Clear(), "stored");
    ExpectColor(Handler()._neonTune->GetCurrentValue(), Color::Clear(), "shown");
    EXPECT_EQ(Balance(), 3000);
    EXPECT_EQ(CountRoots("ColorShop"), 1);  // the player stays in the shop
    EXPECT_EQ(CountRoots("AdsPopUp"), 0);
}

TEST_F(TuneShopTest, ABodyColourIsPaidAtThePriceAndStoredWithTheBodysOwnAlpha) {
    Open(0, 700);
    ASSERT_TRUE(Press("Canvas/TuneMenu/PaintButton"));
    Picker().SetColor({0.1f, 0.8f, 0.3f, 0.3f});  // the picker's alpha is never used
    ExpectColor(Handler()._bodyTune->GetCurrentValue(), {0.1f, 0.8f, 0.3f, 1.0f}, "preview");
    ASSERT_TRUE(Press("ColorShop/Panel/Buy"));
    Frames(1);
    EXPECT_EQ(Balance(), 200);
    ExpectColor(Stored("BodyTune0"), {0.1f, 0.8f, 0.3f, 1.0f}, "stored");
    EXPECT_EQ(CountRoots("ColorShop"), 0);
    EXPECT_TRUE(Shown("Canvas/TuneMenu"));
    ExpectColor(Handler()._bodyTune->GetCurrentValue(), {0.1f, 0.8f, 0.3f, 1.0f},
                "kept after the shop");
}

// A car replaced under an open colour shop (a car prize, say): the shop has nothing left to
// store, so it must not take the money either.
TEST_F(TuneShopTest, AColourShopWhoseCarHasGoneTakesNoMoney) {
    Open(0, 3000);
    ASSERT_TRUE(Press("Canvas/TuneMenu/PaintButton"));
    Picker().SetColor({0.1f, 0.8f, 0.3f, 1.0f});
    Spawner()->SpawnCar(1);
    ASSERT_TRUE(WaitForCar());
    ASSERT_TRUE(Press("ColorShop/Panel/Buy"));
    EXPECT_EQ(Balance(), 3000);
    EXPECT_FALSE(prefs->HasKey("BodyTune0r"));
    EXPECT_EQ(CountRoots("ColorShop"), 1);
    ASSERT_TRUE(Press("ColorShop/Panel/Back"));
    Frames(1);
    EXPECT_EQ(CountRoots("ColorShop"), 0);
}

TEST_F(TuneShopTest, ABalanceBelowThePriceShowsTheCantPayDialogEachTimeAndKeepsTheScreen) {
    Open(0, 499);
    const Color before = Handler()._bodyTune->GetCurrentValue();
    ASSERT_TRUE(Press("Canvas/TuneMenu/PaintButton"));
    Picker().SetColor({0.5f, 0.5f, 0.0f, 1.0f});
    ASSERT_TRUE(Press("ColorShop/Panel/Buy"));
    ASSERT_TRUE(Press("ColorShop/Panel/Buy"));
    EXPECT_EQ(CountRoots("AdsPopUp"), 2);
    EXPECT_EQ(CountRoots("ColorShop"), 1);
    EXPECT_EQ(Balance(), 499);
    EXPECT_FALSE(prefs->HasKey("BodyTune0r"));
    // The preview stays until the player leaves, then the car shows its own colour again.
    ExpectColor(Handler()._bodyTune->GetCurrentValue(), {0.5f, 0.5f, 0.0f, 1.0f}, "preview");
    ASSERT_TRUE(Press("ColorShop/Panel/Back"));
    ExpectColor(Handler()._bodyTune->GetCurrentValue(), before, "back to the default");
}

// Leaving without buying puts back what is stored, or the shop's default.
TEST_F(TuneShopTest, LeavingAColourShopRestoresTheStoredColourOrTheDefault) {
    struct Case {
        const char* button;
        const char* key;
        bool stored;
    };
    for (const Case& c : {Case{"Paint", "BodyTune1", false}, Case{"Glass", "GlassTune1", false},
                          Case{"Neon", "NeonTune1", false}, Case{"Glass", "GlassTune1", true}}) {
        SCOPED_TRACE(std::string(c.button) + (c.stored ? " stored" : " nothing stored"));
        const Color stored{0.6f, 0.1f, 0.7f, 0.8f};
        Open(1, 3000, [&] {
            if (!c.stored) return;
            for (auto [ch, v] :
                 {std::pair{"r", stored.r}, {"g", stored.g}, {"b", stored.b}, {"a", stored.a}}) {
                prefs->SetFloat(std::string(c.key) + ch, v);
            }
        });
        CarTuneHandler& h = Handler();
        TuneComponent<Color>* tune = std::string(c.button) == "Paint"
                                         ? static_cast<TuneComponent<Color>*>(h._bodyTune.Get())
                                     : std::string(c.button) == "Glass"
                                         ? static_cast<TuneComponent<Color>*>(h._glassTune.Get())
                                         : static_cast<TuneComponent<Color>*>(h._neonTune.Get());
        const Color expected = c.stored                           ? stored
                               : std::string(c.button) == "Paint" ? h._defaultParametrs._bodyColor
                               : std::string(c.button) == "Glass" ? h._defaultParametrs._glassColor
                                                                  : Color::Black();
        ASSERT_TRUE(Press(std::string("Canvas/TuneMenu/") + c.button + "Button"));
        Picker().SetColor({0.0f, 1.0f, 1.0f, 1.0f});
        ASSERT_TRUE(Press("ColorShop/Panel/Back"));
        ExpectColor(tune->GetCurrentValue(), expected, "after leaving");
        EXPECT_EQ(prefs->HasKey(std::string(c.key) + "r"), c.stored);
        Restart();
    }
}

TEST_F(TuneShopTest, ItemButtonsShowOwnershipAndSelection) {
    Open(0, 3000);
    ASSERT_TRUE(Press("Canvas/TuneMenu/RimsButton"));
    using S = ButtonState;
    EXPECT_EQ(ItemStates(),
              (std::vector<S>{S::Selected, S::Locked, S::Locked, S::Locked, S::Locked}));
    ASSERT_TRUE(Press("ItemShop/Panel/Back"));
    Restart();

    Open(0, 3000, [&] {
        prefs->SetInt("MaterialTuneIndex01", 3);
        prefs->SetInt("MaterialTuneIndex02", 3);
        prefs->SetInt("MaterialTuneIndex03", 2);  // not the set marker: not owned
        prefs->SetInt("MaterialTuneIndex0", 2);
    });
    ASSERT_TRUE(Press("Canvas/TuneMenu/MaterialButton"));
    EXPECT_EQ(ItemStates(),
              (std::vector<S>{S::Available, S::Available, S::Selected, S::Locked, S::Locked}));

    // What each press offers, and the label it shows.
    struct Press_ {
        int position;
        const char* actions;
        const char* label;
    };
    for (const Press_& p :
         {Press_{2, "Applied", "Watch Ad"}, Press_{1, "Apply", "600"}, Press_{4, "Buy", "Watch Ad"},
          Press_{3, "Buy", "1500"}, Press_{1, "Apply", "600"}}) {
        SCOPED_TRACE(p.position);
        ASSERT_TRUE(PressItem(p.position));
        EXPECT_EQ(Actions(), p.actions);
        EXPECT_EQ(PriceLabel(), p.label);
        // The tile pressed last is marked as the one chosen, and only that one.
        const auto& tiles = world->FindObjectOfType<PrefabTuneShopUI>()->itemButtons();
        const platform::Color chosen = tiles[static_cast<std::size_t>(p.position)]
                                           ->gameObject()
                                           .GetComponent<platform::Image>()
                                           ->color();
        for (std::size_t k = 0; k < tiles.size(); ++k) {
            EXPECT_EQ(tiles[k]->chosen(), static_cast<int>(k) == p.position) << k;
            if (static_cast<int>(k) != p.position) {
                EXPECT_NE(tiles[k]->gameObject().GetComponent<platform::Image>()->color().b,
                          chosen.b)
                    << k;
            }
        }
    }
    EXPECT_EQ(ItemStates(), (std::vector<S>{S::Available, S::SelectedAndAvailable, S::Selected,
                                            S::SelectedAndLocked, S::SelectedAndLocked}));
}

// A car authored with rim 2 as its default wears rim 2 while nothing is stored: the screen marks
// that rim as the one applied (not position 0), never sells it, and lets rim 0 be applied.
TEST_F(TuneShopTest, ItemButtonsFollowADefaultPositionOtherThanZero) {
    Open(0, 3000, [&] {
        auto car = ReadJson("templates/cars/car_0.json");
        for (auto& component : car["components"]) {
            if (component["type"] == "CarTuneHandler")
                component["_defaultParametrs"]["_ringIndex"] = 2;
        }
        WriteJson("templates/cars/car_0.json", car);
    });
    using S = ButtonState;
    ASSERT_EQ(WheelModel(), "RimGold");
    ASSERT_TRUE(Press("Canvas/TuneMenu/RimsButton"));
    EXPECT_EQ(ItemStates(),
              (std::vector<S>{S::Available, S::Locked, S::Selected, S::Locked, S::Locked}));
    ASSERT_TRUE(PressItem(2));
    EXPECT_EQ(Actions(), "Applied");
    ASSERT_TRUE(PressItem(0));
    EXPECT_EQ(Actions(), "Apply");
    ASSERT_TRUE(Press("ItemShop/Panel/Apply"));
    EXPECT_EQ(prefs->GetInt("RingTuneIndex0", -1), 0);
    EXPECT_EQ(WheelModel(), "RimSteel");
    EXPECT_EQ(Balance(), 3000);
    // The default rim stays the car's own: it can be applied again without payment.
    Frames(1);
    ASSERT_TRUE(Press("Canvas/TuneMenu/RimsButton"));
    EXPECT_EQ(ItemStates(),
              (std::vector<S>{S::Selected, S::Locked, S::Available, S::Locked, S::Locked}));
}

TEST_F(TuneShopTest, BuyingARimWithMoneyOwnsAndSelectsItAndTheCarKeepsIt) {
    Open(1, 3000);
    ASSERT_TRUE(Press("Canvas/TuneMenu/RimsButton"));
    ASSERT_TRUE(PressItem(3));
    EXPECT_EQ(WheelModel(), "RimBlack");  // previewed
    ASSERT_TRUE(Press("ItemShop/Panel/Buy"));
    Frames(1);
    EXPECT_EQ(Balance(), 1800);
    EXPECT_EQ(prefs->GetInt("RingTuneIndex13", 0), 3);
    EXPECT_EQ(prefs->GetInt("RingTuneIndex1", -1), 3);
    EXPECT_EQ(CountRoots("ItemShop"), 0);
    EXPECT_TRUE(Shown("Canvas/TuneMenu"));
    EXPECT_EQ(WheelModel(), "RimBlack");
    // The next car from the template wears it too.
    Spawner()->SpawnCar(1);
    ASSERT_TRUE(WaitForCar());
    EXPECT_EQ(WheelModel(), "RimBlack");
}

TEST_F(TuneShopTest, BuyingAMaterialStoresItsColourAsThePaint) {
    Open(0, 3000);
    ASSERT_TRUE(Press("Canvas/TuneMenu/MaterialButton"));
    ASSERT_TRUE(PressItem(1));
    ASSERT_TRUE(Press("ItemShop/Panel/Buy"));
    const Color matte = Handler()._material[1]->_component
                            ? Handler()._materialTune->currentMaterial()->color()
                            : Color{};
    EXPECT_EQ(prefs->GetInt("MaterialTuneIndex0", -1), 1);
    EXPECT_EQ(prefs->GetInt("MaterialTuneIndex01", 0), 3);
    EXPECT_FLOAT_EQ(prefs->GetFloat("BodyTune0r", -1), matte.r);
    EXPECT_FLOAT_EQ(prefs->GetFloat("BodyTune0b", -1), matte.b);
    EXPECT_EQ(Balance(), 2400);
    Spawner()->SpawnCar(0);
    ASSERT_TRUE(WaitForCar());
    ExpectColor(Handler()._bodyTune->GetCurrentValue(), {matte.r, matte.g, matte.b, 1.0f},
                "reloaded");
}

TEST_F(TuneShopTest, LeavingAnItemShopRestoresTheStoredItemOrTheDefault) {
    Open(0, 3000);
    ASSERT_TRUE(Press("Canvas/TuneMenu/RimsButton"));
    ASSERT_TRUE(PressItem(2));
    EXPECT_EQ(WheelModel(), "RimGold");
    ASSERT_TRUE(Press("ItemShop/Panel/Back"));
    EXPECT_EQ(WheelModel(), "RimSteel");
    EXPECT_FALSE(prefs->HasKey("RingTuneIndex0"));

    // An owned item applied without payment is what the car comes back to.
    prefs->SetInt("RingTuneIndex04", 3);
    Frames(1);
    ASSERT_TRUE(Press("Canvas/TuneMenu/RimsButton"));
    ASSERT_TRUE(PressItem(4));
    EXPECT_EQ(Actions(), "Apply");
    ASSERT_TRUE(Press("ItemShop/Panel/Apply"));
    EXPECT_EQ(prefs->GetInt("RingTuneIndex0", -1), 4);
    EXPECT_EQ(WheelModel(), "RimLime");
    EXPECT_EQ(Balance(), 3000);
}

// Whatever was previewed, leaving a shop without buying puts the car back as it was.
TEST_F(TuneShopTest, LeavingAnyShopPutsBackWhatTheCarWears) {
    struct Look {
        Color body, glass, neon;
        std::string material;
        std::string wheels;
    };
    auto lookOf = [&] {
        CarTuneHandler& h = Handler();
        auto* body = Car()->gameObject().FindChild("Body")->GetComponent<platform::MeshRenderer>();
        return Look{h._bodyTune->GetCurrentValue(), h._glassTune->GetCurrentValue(),
                    h._neonTune->GetCurrentValue(), body->sharedMaterials().front()->name(),
                    WheelModel()};
    };
    Open(0, 3000, [&] {
        for (auto [ch, v] : {std::pair{"r", 0.2f}, {"g", 0.7f}, {"b", 0.3f}, {"a", 1.0f}})
            prefs->SetFloat(std::string("BodyTune0") + ch, v);
    });
    const Look before = lookOf();
    for (const char* shop : {"Paint", "Glass", "Neon", "Material", "Rims"}) {
        SCOPED_TRACE(shop);
        ASSERT_TRUE(Press(std::string("Canvas/TuneMenu/") + shop + "Button"));
        if (Find("ColorShop")) {
            Picker().SetColor({0.9f, 0.1f, 0.9f, 1.0f});
            if (Shown("ColorShop/Panel/Alpha")) Alpha().SetValue(0.2f);
            ASSERT_TRUE(Press("ColorShop/Panel/Back"));
        } else {
            ASSERT_TRUE(PressItem(3));
            ASSERT_TRUE(Press("ItemShop/Panel/Back"));
        }
        Frames(1);
        const Look after = lookOf();
        ExpectColor(after.body, before.body, "body");
        ExpectColor(after.glass, before.glass, "glass");
        // The neon's glow is its colour times its alpha: black and transparent both draw none.
        auto glow = [](const Color& c) { return Color{c.r * c.a, c.g * c.a, c.b * c.a, 1.0f}; };
        ExpectColor(glow(after.neon), glow(before.neon), "neon");
        EXPECT_EQ(after.material, before.material);
        EXPECT_EQ(after.wheels, before.wheels);
    }
}

// A rewarded video buys its item only when watched to the end, and only the item it was for.
TEST_F(TuneShopTest, AnAdvertisementItemIsBoughtOnlyByACompletedVideo) {
    Open(0, 3000);
    ASSERT_TRUE(WaitRewardedReady());
    ASSERT_TRUE(Press("Canvas/TuneMenu/RimsButton"));
    ASSERT_TRUE(PressItem(2));
    ASSERT_TRUE(Press("ItemShop/Panel/Buy"));
    // The shop closes at once and the car goes back to what is stored.
    Frames(1);
    EXPECT_EQ(CountRoots("ItemShop"), 0);
    EXPECT_EQ(WheelModel(), "RimSteel");
    ASSERT_TRUE(ads->FinishRewarded(false));  // abandoned
    EXPECT_FALSE(prefs->HasKey("RingTuneIndex02"));
    EXPECT_FALSE(prefs->HasKey("RingTuneIndex0"));

    ASSERT_TRUE(WaitRewardedReady());
    ASSERT_TRUE(Press("Canvas/TuneMenu/RimsButton"));
    ASSERT_TRUE(PressItem(4));
    ASSERT_TRUE(Press("ItemShop/Panel/Buy"));
    ASSERT_TRUE(ads->FinishRewarded(true));
    EXPECT_EQ(prefs->GetInt("RingTuneIndex04", 0), 3);
    EXPECT_EQ(prefs->GetInt("RingTuneIndex0", -1), 4);
    EXPECT_FALSE(prefs->HasKey("RingTuneIndex02"));
    EXPECT_EQ(Balance(), 3000);
    EXPECT_EQ(WheelModel(), "RimLime");  // the car wears what it now owns
}

// A material bought with a video keeps its own colour: the paint stored with it is the bought
// material's, not that of the material the car wore while the video played.
TEST_F(TuneShopTest, AMaterialBoughtWithAVideoIsStoredWithItsOwnColour) {
    Open(0, 3000);
    ASSERT_TRUE(WaitRewardedReady());
    const Color bought = MaterialOfItem(*world, Handler()._material[2]->_component)->color();
    const Color worn = MaterialOfItem(*world, Handler()._material[0]->_component)->color();
    ASSERT_NE(bought.r, worn.r);
    ASSERT_TRUE(Press("Canvas/TuneMenu/MaterialButton"));
    ASSERT_TRUE(PressItem(2));
    ASSERT_EQ(PriceLabel(), "Watch Ad");
    ASSERT_TRUE(Press("ItemShop/Panel/Buy"));
    Frames(1);
    ASSERT_TRUE(ads->FinishRewarded(true));
    EXPECT_EQ(prefs->GetInt("MaterialTuneIndex02", 0), 3);
    EXPECT_EQ(prefs->GetInt("MaterialTuneIndex0", -1), 2);
    ExpectColor(Stored("BodyTune0"), {bought.r, bought.g, bought.b, -1}, "stored paint");
    ExpectColor(Handler()._bodyTune->GetCurrentValue(), {bought.r, bought.g, bought.b, 1.0f},
                "shown");
    Spawner()->SpawnCar(0);
    ASSERT_TRUE(WaitForCar());
    ExpectColor(Handler()._bodyTune->GetCurrentValue(), {bought.r, bought.g, bought.b, 1.0f},
                "reloaded");
}

TEST_F(TuneShopTest, AnAdvertisementBuyWithNoVideoReadyKeepsTheShopOpenAndBuysNothing) {
    Open(0, 3000);
    // The cached video is used up; the next one is not ready yet.
    ASSERT_TRUE(WaitRewardedReady());
    ASSERT_TRUE(ads->Show(platform::AdType::RewardedVideo));
    ASSERT_TRUE(ads->FinishRewarded(false));
    ASSERT_FALSE(ads->IsLoaded(platform::AdType::RewardedVideo));
    ASSERT_TRUE(Press("Canvas/TuneMenu/RimsButton"));
    ASSERT_TRUE(PressItem(2));
    ASSERT_TRUE(Press("ItemShop/Panel/Buy"));
    Frames(1);
    EXPECT_EQ(CountRoots("ItemShop"), 1);
    EXPECT_FALSE(prefs->HasKey("RingTuneIndex02"));
    ASSERT_TRUE(WaitRewardedReady());
    ASSERT_TRUE(Press("ItemShop/Panel/Buy"));
    ASSERT_TRUE(ads->FinishRewarded(true));
    EXPECT_EQ(prefs->GetInt("RingTuneIndex02", 0), 3);
}

TEST_F(TuneShopTest, ACarThatKeepsItsAuthoredLookOffersOnlyTheRims) {
    Open(3, 3000);
    for (const char* b : {"Paint", "Glass", "Neon", "Material"}) {
        EXPECT_FALSE(ButtonAt(std::string("Canvas/TuneMenu/") + b + "Button")->interactable()) << b;
    }
    EXPECT_TRUE(ButtonAt("Canvas/TuneMenu/RimsButton")->interactable());
    // Even when asked directly, the paint shop stays closed and the menu stays.
    auto* menu = world->FindObjectOfType<UiMainTuneSelector>(true);
    menu->HideMenu();
    menu->SpawnColorBodyTuneShop();
    EXPECT_EQ(CountRoots("ColorShop"), 0);
    EXPECT_TRUE(Shown("Canvas/TuneMenu"));
    // Back on a tuned car (owned too), the screens come back.
    prefs->SetInt("Car2", 3);
    ASSERT_TRUE(Press("Canvas/CarSelect/PreviousButton"));
    ASSERT_TRUE(WaitForCar());
    EXPECT_TRUE(ButtonAt("Canvas/TuneMenu/PaintButton")->interactable());
}

}  // namespace
}  // namespace cardrive::testing
