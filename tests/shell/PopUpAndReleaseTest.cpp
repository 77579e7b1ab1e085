// The persistent dialog host and the asset release registry.
#include "ShellFixture.h"
#include "platform/ui/Button.h"
#include "shell/AssetsUnloader.h"
#include "shell/PopUpController.h"
#include "shell/PopUpDialogs.h"

namespace cardrive::testing {
namespace {

// The Close button calls Return on the root's AdsPopUp, so pressing it takes the same way out as
// calling Return on the component directly. The root carries an AdsPopUp and nothing else, which
// the unlock test relies on.
constexpr const char* kDialog = R"({ "name": "AdsPopUp", "id": "root",
  "components": [ { "type": "AdsPopUp", "_label": "#label:Text" } ],
  "children": [
    { "name": "Label", "id": "label", "components": [ { "type": "Text", "text": "Not enough money" } ] },
    { "name": "Close", "components": [ { "type": "Button", "onClick": [ { "target": "#root:AdsPopUp", "call": "Return" } ] } ] } ] })";

// Plays in Garage after a pass through Start. The host is declared in Start alone, so the
// PopUpController the tests meet in Garage has already outlived one scene load.
class PopUpAndReleaseTest : public ShellFixture {
  protected:
    void SetUp() override {
        WriteProject({"Start", "Garage", "City"}, "Start", {{"ui/ads", "templates/ads.json"}});
        WriteAsset("templates/ads.json", kDialog);
        // Both fields name the same template, so one file serves the dialog that fits it and the
        // one that does not.
        WriteAsset("scenes/Start.json", R"({ "objects": [
          { "name": "Host", "components": [ { "type": "PopUpController", "_adPopUp": "template:ui/ads", "_unlockPopUp": "template:ui/ads" } ] },
          { "name": "Registry", "components": [ { "type": "AssetsUnloader" } ] } ] })");
        WriteAsset("scenes/Garage.json", FlowScene());
        WriteAsset(
            "scenes/City.json",
            FlowScene(
                false,
                R"(, { "name": "SecondRegistry", "components": [ { "type": "AssetsUnloader" } ] })"));
        Boot("Start");
        Frames(1);
        ASSERT_TRUE(scenes->LoadSceneNow("Garage"));
        Frames(1);
    }

    std::vector<platform::GameObject*> Dialogs() const {
        std::vector<platform::GameObject*> found;
        for (platform::GameObject* root : world->Roots()) {
            // An object waiting to be destroyed can still be listed among the roots; counting it
            // would report a dialog that is already closed.
            if (root->name() == "AdsPopUp" && !root->IsDestroyPending()) found.push_back(root);
        }
        return found;
    }
};

TEST_F(PopUpAndReleaseTest, TwoFailedPurchasesRaiseTwoDialogsAndEachCloseRemovesOnlyItsOwn) {
    ASSERT_TRUE(PopUpController::_instance);
    // A Ref turns false once its object is gone, so these two can be tested after a close, where a
    // plain pointer would dangle.
    platform::Ref<AdsPopUp> first(PopUpController::ShowAdsPopUp(*world));
    platform::Ref<AdsPopUp> second(PopUpController::ShowAdsPopUp(*world));
    ASSERT_TRUE(first && second);
    ASSERT_EQ(Dialogs().size(), 2u);
    EXPECT_EQ(second->_label->text(), "Not enough money");  // the authored text stays

    second->gameObject().FindChild("Close")->GetComponent<platform::Button>()->Press();
    // Destruction takes effect as the frame runs, hence a frame between the press and the checks.
    Frames(1);
    EXPECT_FALSE(second);
    ASSERT_TRUE(first);
    EXPECT_EQ(Dialogs().size(), 1u);
    first->Return();
    Frames(1);
    EXPECT_TRUE(Dialogs().empty());
}

TEST_F(PopUpAndReleaseTest, DialogsBelongToTheirSceneAndTheHostOutlivesIt) {
    UnlockPopUP* unlock = PopUpController::ShowUnlockPopUp(*world, "You won the red car");
    EXPECT_EQ(unlock, nullptr);  // the template's root holds an AdsPopUp, not an UnlockPopUP
    // Left open on purpose: loading City has to remove it, while the host stays and can raise a
    // new one there.
    PopUpController::ShowAdsPopUp(*world);
    ASSERT_TRUE(scenes->LoadSceneNow("City"));
    EXPECT_TRUE(Dialogs().empty());
    EXPECT_TRUE(PopUpController::_instance);
    EXPECT_NE(PopUpController::ShowAdsPopUp(*world), nullptr);
}

TEST_F(PopUpAndReleaseTest, HandlesOfThreeCarSwitchesAndTheFirstCarGoAfterTheNextSceneLoad) {
    std::vector<platform::AssetHandle> handles;
    // Four loads of one key give four separate live handles, one for the first car and three for
    // the switches.
    for (int i = 0; i < 4; ++i) handles.push_back(assets->LoadAsync("ui/ads"));
    ASSERT_TRUE(RunUntil([&] { return handles.back()->IsDone(); }));
    // Moving leaves the registry's list as the only owner. A copy would keep the handles alive in
    // the vector, and the live count could not fall to 0 after the load.
    for (auto& h : handles) AssetsUnloader::RegisterAsset(std::move(h));
    EXPECT_EQ(AssetsUnloader::RegisteredCount(), 4u);
    EXPECT_EQ(assets->LiveHandleCount(), 4u);

    // City holds a second registry: it finds the shared list already empty.
    ASSERT_TRUE(scenes->LoadSceneNow("City"));
    EXPECT_EQ(AssetsUnloader::RegisteredCount(), 0u);
    EXPECT_EQ(assets->LiveHandleCount(), 0u);
    EXPECT_EQ(assets->LoadedAssetCount(), 0u);
}

TEST_F(PopUpAndReleaseTest, ALoadHeldElsewhereStaysThroughTheUnloadAndAnEmptyListDoesNothing) {
    platform::AssetHandle kept = assets->LoadAsync("ui/ads");
    ASSERT_TRUE(RunUntil([&] { return kept->IsDone(); }));
    // Registered as a copy, so the list and the test share one load. Emptying the list drops only
    // its share, which leaves 1 live handle.
    AssetsUnloader::RegisterAsset(kept);
    ASSERT_TRUE(scenes->LoadSceneNow("City"));
    EXPECT_EQ(AssetsUnloader::RegisteredCount(), 0u);
    EXPECT_EQ(assets->LiveHandleCount(), 1u);
    EXPECT_EQ(assets->LoadedAssetCount(), 1u);
    // The list is already empty here, so the call has nothing to release and the asset must stay
    // loaded.
    AssetsUnloader::UnloadAsset();
    EXPECT_EQ(assets->LoadedAssetCount(), 1u);
    // The last owner lets go, and the asset is unloaded at once, without a frame in between.
    kept.Reset();
    EXPECT_EQ(assets->LoadedAssetCount(), 0u);
}

}  // namespace
}  // namespace cardrive::testing
