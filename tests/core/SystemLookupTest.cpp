// A system's `Of` only looks it up: the engine composes every system before the first frame, so
// none can join in the middle of one. A missing system is a fault of the composition and says so.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/ads/LocalAdProvider.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/UiSystem.h"

using namespace cardrive::platform;

namespace {

template <class Lookup>
std::string MissingMessage(Lookup lookup) {
    try {
        lookup();
    } catch (const std::logic_error& e) {
        return e.what();
    }
    return "(no error)";
}

}  // namespace

TEST(SystemLookup, OfNamesAMissingSystemAndCreatesNone) {
    World world;
    EXPECT_NE(MissingMessage([&] { UiSystem::Of(world); }).find("UiSystem"), std::string::npos);
    EXPECT_NE(MissingMessage([&] { RenderSystem::Of(world); }).find("RenderSystem"),
              std::string::npos);
    EXPECT_NE(MissingMessage([&] { AudioSystem::Of(world); }).find("AudioSystem"),
              std::string::npos);
    EXPECT_EQ(world.GetSystem<UiSystem>(), nullptr);
    EXPECT_EQ(world.GetSystem<RenderSystem>(), nullptr);
    EXPECT_EQ(world.GetSystem<AudioSystem>(), nullptr);
}

TEST(SystemLookup, ASystemAddedAfterAFailedLookupIsFound) {
    World world;
    ASSERT_EQ(world.GetSystem<UiSystem>(), nullptr);  // remembered as missing
    auto* ui = static_cast<UiSystem*>(world.AddSystem(std::make_unique<UiSystem>()));
    EXPECT_EQ(&UiSystem::Of(world), ui);
    EXPECT_EQ(world.GetSystem<UiSystem>(), ui);
}

TEST(SystemLookup, AnInterfaceFindsTheSystemThatImplementsIt) {
    World world;
    world.AddSystem(std::make_unique<UiSystem>());
    auto* provider =
        static_cast<LocalAdProvider*>(world.AddSystem(std::make_unique<LocalAdProvider>(world)));
    // The interface sits at another address inside the provider than the frame system does.
    EXPECT_EQ(AdSdk::Of(world), static_cast<AdSdk*>(provider));
    EXPECT_EQ(world.GetSystem<LocalAdProvider>(), provider);
    EXPECT_EQ(world.GetSystem<AudioSystem>(), nullptr);
}
