/*
 * Checks how a renderer hands out materials when several renderers share one asset. Asking for
 * material() or materials() puts copies owned by that renderer into its slots, and later requests
 * return the same copies. From then on the shared getters of that renderer show the copies too,
 * while the asset and the other renderer keep their colours. Setting shared materials puts the
 * given asset back into the slots. The last tests cover the colour property a shader uses and a
 * renderer without slots.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "support/TestSystems.h"

namespace cardrive::platform {
namespace {

const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 0.5f};

// Two car bodies sharing one paint asset, as every car of a model does.
struct SharedPaint : ::testing::Test {
    cardrive::testing::ViewWorld world;
    std::shared_ptr<Material> asset = [] {
        auto m = std::make_shared<Material>("Body", "CarPaint");
        m->SetColor("_BaseColor", kRed);
        m->SetColor("_EmissionColor", Color::Black());
        return m;
    }();
    // Declared after the world and the asset because members are initialised in that order, and
    // these lines create their objects in the world.
    MeshRenderer* first = world.CreateGameObject("BodyA")->AddComponent<MeshRenderer>();
    MeshRenderer* second = world.CreateGameObject("BodyB")->AddComponent<MeshRenderer>();

    void SetUp() override {
        // The same asset fills two slots, so a test can tell one copy per slot from one copy per
        // asset.
        first->SetSharedMaterials({asset, asset});
        second->SetSharedMaterials({asset});
    }
};

TEST_F(SharedPaint, CopiesNeverChangeTheSharedAssetAndReadsSeeWrites) {
    auto mats = first->materials();
    ASSERT_EQ(mats.size(), 2u);
    for (auto& m : mats) m->SetColor("_BaseColor", kBlue);
    first->SetMaterials(mats);

    EXPECT_EQ(asset->GetColor("_BaseColor"), kRed) << "the shared asset must stay as authored";
    EXPECT_EQ(second->sharedMaterial()->color(), kRed) << "another renderer must not see it";
    EXPECT_EQ(first->material()->color(), kBlue);
    // Read through the shared getter on purpose: the slot now holds the copy, so it gives blue
    // although the asset is still red.
    EXPECT_EQ(first->sharedMaterials()[1]->GetColor("_BaseColor"), kBlue);
    EXPECT_EQ(first->material()->GetColor("_EmissionColor"), Color::Black())
        << "other properties copied";
    EXPECT_NE(first->materials()[0], first->materials()[1]) << "one copy per slot";
}

TEST_F(SharedPaint, RepeatedRequestsReuseTheRenderersOwnCopies) {
    auto once = first->materials();
    auto again = first->materials();
    EXPECT_EQ(once, again);
    EXPECT_TRUE(first->OwnsMaterial(once[0].get()));
    // Ownership belongs to one renderer: the copy came from the first, so the second must deny it
    // even though both started from the same asset.
    EXPECT_FALSE(second->OwnsMaterial(once[0].get()));
    // A copy changed without handing it back still shows: it is the renderer's own.
    once[0]->SetColor(kBlue);
    EXPECT_EQ(first->sharedMaterial()->color(), kBlue);
}

TEST_F(SharedPaint, HandingAnotherRenderersCopyOverGetsCopiedAgainOnChange) {
    auto foreign = second->materials();
    // The first renderer now holds a material that the second one owns. Its next materials() call
    // has to copy again, or painting it blue would repaint the second car body.
    first->SetMaterials(foreign);
    auto mine = first->materials();
    mine[0]->SetColor(kBlue);
    EXPECT_EQ(second->material()->color(), kRed);
}

TEST_F(SharedPaint, SettingASharedMaterialReplacesTheSlot) {
    auto chrome = std::make_shared<Material>("Body", "Chrome");
    chrome->SetColor(Color::White());
    // Gives the first renderer its own copies before the slots are replaced, so stale copies would
    // show up in the checks below.
    first->materials();
    first->SetSharedMaterials({chrome, chrome});
    EXPECT_EQ(first->sharedMaterial(), chrome);
    EXPECT_EQ(first->material()->name(), "Chrome (Instance)");
    EXPECT_EQ(chrome->name(), "Chrome");
}

TEST(MaterialTest, EachShaderHasItsMainColourProperty) {
    struct Case {
        const char* shader;
        const char* property;
    };
    for (const Case c : {Case{"Body", "_BaseColor"}, Case{"Glass", "_BaseColor"},
                         Case{"Neon", "_EmissionColor"}, Case{"Unlit", "_Color"}}) {
        SCOPED_TRACE(c.shader);
        Material m(c.shader);
        // Without a property name the colour goes to the shader's main one, so on Neon it must
        // land in _EmissionColor and read back the same both ways.
        m.SetColor(kBlue);
        EXPECT_EQ(m.MainColorProperty(), c.property);
        EXPECT_EQ(m.GetColor(c.property), kBlue);
        EXPECT_EQ(m.color(), kBlue);
    }
}

TEST(MeshRendererEmptyTest, NoSlotsGiveNoMaterial) {
    cardrive::testing::ViewWorld world;
    auto* renderer = world.CreateGameObject("Empty")->AddComponent<MeshRenderer>();
    EXPECT_EQ(renderer->material(), nullptr);
    EXPECT_TRUE(renderer->materials().empty());
}

}  // namespace
}  // namespace cardrive::platform
