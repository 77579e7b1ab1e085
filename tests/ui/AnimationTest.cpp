/*
 * Checks clip playback on an Animation component, using one clip whose keys run to 0.5 seconds.
 * The first test lets world frames move time and follows the clip from enable to its finish
 * callback. The second turns automatic play off and moves time by hand, so exact sample points can
 * be compared.
 */
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Image.h"
#include "support/TestSystems.h"

namespace cardrive::platform {
namespace {

AnimationClip PopIn() {
    AnimationClip clip;
    clip.name = "PopIn";
    clip.animateScale = true;
    clip.animateAlpha = true;
    // Out of order on purpose: authored data need not be sorted.
    clip.keyframes = {{0.5f, {}, glm::vec3(1.0f), 1.0f},
                      {0.0f, {}, glm::vec3(0.0f), 0.0f},
                      {0.25f, {}, glm::vec3(1.2f), 0.5f}};
    return clip;
}

TEST(AnimationTest, DefaultClipPlaysOnEnableAndReachesItsLastKeyframe) {
    cardrive::testing::ViewWorld world;
    GameObject* object = world.CreateGameObject("Summary");
    auto* image = object->AddComponent<Image>();
    object->SetActive(false);
    auto* animation = object->AddComponent<Animation>();
    animation->AddClip(PopIn());
    int finished = 0;
    animation->onFinished.Subscribe([&] { ++finished; });
    // The clip and the subscriber are in place before this enable, which starts playback and
    // applies the time-zero key at once: scale reads 0 before a frame has run.
    object->SetActive(true);
    ASSERT_TRUE(animation->isPlaying());
    EXPECT_FLOAT_EQ(object->transform().LocalScale().x, 0.0f);

    // One second in total, twice the clip's length, so a callback repeated on later frames would
    // push the count above 1.
    world.RunFrames(60, 1.0f / 60.0f);
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_EQ(finished, 1);
    EXPECT_FLOAT_EQ(object->transform().LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(image->color().a, 1.0f);
}

TEST(AnimationTest, SamplesBetweenKeyframesAndLoops) {
    cardrive::testing::ViewWorld world;
    GameObject* object = world.CreateGameObject("Pulse");
    auto* animation = object->AddComponent<Animation>();
    animation->SetPlayAutomatically(false);
    AnimationClip clip = PopIn();
    clip.loop = true;
    animation->AddClip(clip);
    ASSERT_TRUE(animation->Play("PopIn"));
    animation->Advance(0.125f);
    // Halfway between the keys at 0 and 0.25, so scale is 0 + 0.5 * 1.2 = 0.6, which needs the
    // keys ordered by time.
    EXPECT_FLOAT_EQ(object->transform().LocalScale().x, 0.6f);
    animation->Advance(0.5f);  // wraps to 0.125 again
    EXPECT_TRUE(animation->isPlaying());
    EXPECT_FLOAT_EQ(object->transform().LocalScale().x, 0.6f);
    EXPECT_FALSE(animation->Play("Missing"));
}

}  // namespace
}  // namespace cardrive::platform
