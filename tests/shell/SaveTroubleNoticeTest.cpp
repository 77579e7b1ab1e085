// The player hears once that progress cannot be saved, and once that it is saved again.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <random>

#include "platform/core/World.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "shell/SaveTroubleNotice.h"

namespace cardrive::testing {
namespace {

using namespace platform;

// Runs the notice in a bare World over a real store in a temporary directory, without the game
// engine. Tests flip _fault to make saves fail or work, then run frames so the notice can react.
class SaveTroubleNoticeTest : public ::testing::Test {
  protected:
    SaveTroubleNoticeTest() {
        std::random_device rd;
        // Two random numbers keep the directories of test runs side by side apart.
        _dir = std::filesystem::temp_directory_path() /
               ("save-trouble-" + std::to_string(rd()) + std::to_string(rd()));
        PreferencesStore::Options options;
        options.directory = _dir.string();
        // A short interval lets retries happen within the test's brief run.
        options.retryInterval = std::chrono::milliseconds(5);
        // The lambda holds its own share of the flag, so the flag lives as long as the store may
        // ask for it. It is atomic because a save need not happen on the test's thread.
        options.saveFault = [fault = _fault] {
            return fault->load() ? std::string("database or disk is full") : "";
        };
        store = std::make_unique<PreferencesStore>(options);
        world.AddSystem(std::make_unique<UiSystem>());  // the notice is a canvas
        world.AddSystem(std::make_unique<SaveTroubleNotice>(*store));
    }
    ~SaveTroubleNoticeTest() override {
        // The store goes before its directory, so that it does not write there while the files are
        // being deleted.
        store.reset();
        std::error_code ignored;
        // The overload with an error code reports a failed removal instead of throwing, which in a
        // destructor would end the program.
        std::filesystem::remove_all(_dir, ignored);
    }

    // The texts of the notices on screen, oldest first.
    std::vector<std::string> Notices() const {
        std::vector<std::string> texts;
        for (GameObject* root : world.Roots()) {
            if (root->name() != "Notice" || root->IsDestroyPending()) continue;
            if (Text* text = root->GetComponentInChildren<Text>(true))
                texts.push_back(text->text());
        }
        return texts;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.RunFrame(1.0f / 60.0f);
    }

    std::shared_ptr<std::atomic<bool>> _fault = std::make_shared<std::atomic<bool>>(false);
    std::filesystem::path _dir;
    World world;
    std::unique_ptr<PreferencesStore> store;
};

TEST_F(SaveTroubleNoticeTest, TellsOnceWhenSavesFailAndOnceWhenTheyWorkAgain) {
    // A save that works from the start must raise nothing: the "saved again" text belongs only
    // after a failure.
    store->SetInt("Money", 1);
    ASSERT_TRUE(store->FlushNow());
    Frames(5);
    EXPECT_TRUE(Notices().empty());

    _fault->store(true);
    for (int i = 0; i < 5; ++i) {  // every failed retry, every frame: still one notice
        // A new value each time gives the flush something to save. The values run from 2 to 6, and
        // the 6 is what the last check reads back.
        store->SetInt("Money", 2 + i);
        EXPECT_FALSE(store->FlushNow());
        Frames(3);
    }
    EXPECT_EQ(Notices(), std::vector<std::string>{SaveTroubleNotice::CannotSaveText});

    _fault->store(false);
    ASSERT_TRUE(store->FlushNow());
    Frames(3);
    // The first notice is still on screen when the second appears, so both are listed, in the
    // order they were raised.
    EXPECT_EQ(Notices(), (std::vector<std::string>{SaveTroubleNotice::CannotSaveText,
                                                   SaveTroubleNotice::SavedAgainText}));
    EXPECT_EQ(store->GetInt("Money"), 6);
}

}  // namespace
}  // namespace cardrive::testing
