// Sound groups (effects, music, car) and the sounds the game makes in code.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/GeneratedSounds.h"
#include "platform/core/Log.h"
#include "support/TestSystems.h"

namespace cardrive::platform {
namespace {

struct GroupFixture : ::testing::Test {
    cardrive::testing::ViewWorld world;
    // The world's object owns the source; callers only borrow the pointer.
    AudioSource* Add(AudioGroup group, float volume) {
        GameObject* object = world.CreateGameObject("Source");
        auto* source = object->AddComponent<AudioSource>();
        source->SetGroup(group);
        source->SetVolume(volume);
        return source;
    }
};

TEST_F(GroupFixture, AGroupLevelsAndSilencesOnlyItsOwnSources) {
    AudioSystem& audio = AudioSystem::Of(world);
    AudioSource* effect = Add(AudioGroup::Effects, 0.5f);
    AudioSource* music = Add(AudioGroup::Music, 0.8f);
    AudioSource* car = Add(AudioGroup::Car, 1.0f);
    audio.SetGroupVolume(AudioGroup::Music, 0.25f);
    // The gain is the source's volume times its group's: 0.8 * 0.25 = 0.2. The effect keeps its
    // own 0.5, as its group's level was not changed.
    EXPECT_FLOAT_EQ(audio.GainOf(*music), 0.2f);
    EXPECT_FLOAT_EQ(audio.GainOf(*effect), 0.5f);
    audio.SetGroupMute(AudioGroup::Effects, true);
    EXPECT_EQ(audio.GainOf(*effect), 0.0f);
    EXPECT_FLOAT_EQ(audio.GainOf(*car), 1.0f);
    // A source made later joins its group's state at once.
    EXPECT_EQ(audio.GainOf(*Add(AudioGroup::Effects, 1.0f)), 0.0f);
    // The source's own switch still counts, and its own settings are untouched by the group's.
    audio.SetGroupMute(AudioGroup::Effects, false);
    // The group is audible again, so the source's own mute alone must bring the gain to 0.
    effect->SetMute(true);
    EXPECT_EQ(audio.GainOf(*effect), 0.0f);
    EXPECT_FLOAT_EQ(effect->volume(), 0.5f);
    // A level above full is held at 1, so a group can't amplify its sources.
    audio.SetGroupVolume(AudioGroup::Music, 3.0f);
    EXPECT_FLOAT_EQ(audio.levels().Volume(AudioGroup::Music), 1.0f);
    // NaN passes through a plain range clamp easily, as comparisons with it are false; here it has
    // to end as silence.
    audio.SetGroupVolume(AudioGroup::Music, std::nanf(""));
    EXPECT_EQ(audio.levels().Volume(AudioGroup::Music), 0.0f);
}

TEST_F(GroupFixture, InSlowMotionOnlyTheCarsSoundsSlowDown) {
    AudioSystem& audio = AudioSystem::Of(world);
    AudioSource* car = Add(AudioGroup::Car, 1.0f);
    AudioSource* music = Add(AudioGroup::Music, 1.0f);
    AudioSource* click = Add(AudioGroup::Effects, 1.0f);
    // A pitch other than 1 shows that slow motion scales the source's own pitch and does not
    // replace it.
    car->SetPitch(1.2f);
    struct Case {
        float timeScale;
        float carPitch;
    };
    // Slowed with the game, never below a pitch that still sounds like an engine; a pause
    // (time stopped) is not slow motion.
    for (const Case c : {Case{1.0f, 1.2f}, Case{0.5f, 0.6f}, Case{0.2f, 1.2f * 0.35f},
                         Case{0.0f, 1.2f}, Case{2.0f, 1.2f}}) {
        SCOPED_TRACE(c.timeScale);
        world.time().timeScale = c.timeScale;
        world.RunFrame(1.0f / 60.0f);
        // At 0.5 the pitch is 1.2 * 0.5 = 0.6. At 0.2 the factor stops at 0.35, which gives 0.42
        // and not 0.24. At 0 and at 2 the factor is 1, so the pitch stays 1.2.
        EXPECT_FLOAT_EQ(audio.PitchOf(*car), c.carPitch);
        EXPECT_FLOAT_EQ(audio.PitchOf(*music), 1.0f);
        EXPECT_FLOAT_EQ(audio.PitchOf(*click), 1.0f);
    }
}

TEST_F(GroupFixture, AnAuthoredGroupThatDoesNotExistPlaysAsAnEffect) {
    LogCapture log;
    GameObject* object = world.CreateGameObject("Odd");
    // Inactive until the group is set, so the source first becomes active with the bad number
    // already in it.
    object->SetActive(false);
    auto* source = object->AddComponent<AudioSource>();
    source->SetGroup(static_cast<AudioGroup>(7));
    object->SetActive(true);
    EXPECT_EQ(source->group(), AudioGroup::Effects);
    EXPECT_TRUE(log.Contains("'Odd': group 7 does not exist"));
}

class GeneratedSoundTest : public ::testing::TestWithParam<std::string> {};

// Each is heard, stays within full scale, and starts and ends in silence (no click).
TEST_P(GeneratedSoundTest, IsAudibleWithinRangeAndFadesAtBothEnds) {
    // ByName takes the bare name, while GetClip expects it after "generated:".
    auto clip = GeneratedSounds::ByName(GetParam());
    ASSERT_TRUE(clip);
    // Also guards the code below: an empty clip would make the division and the reads of the first
    // and last sample invalid.
    ASSERT_GT(clip->FrameCount(), 100u);
    double energy = 0.0;
    for (float s : clip->samples) {
        ASSERT_TRUE(std::isfinite(s));
        ASSERT_LE(std::abs(s), 1.0f);
        energy += static_cast<double>(s) * s;
    }
    // Root mean square over the whole clip: a steady level of 0.1 gives 0.1, silence gives 0 and
    // fails.
    EXPECT_GT(std::sqrt(energy / clip->samples.size()), 0.01);
    EXPECT_LT(std::abs(clip->samples.front()), 0.01f);
    EXPECT_LT(std::abs(clip->samples.back()), 0.01f);
}

// The sound's name becomes the test's suffix, so it may hold only letters, digits and underscores,
// as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Sounds, GeneratedSoundTest,
                         ::testing::Values("music", "tick", "click", "purchase", "win", "lose"),
                         [](const auto& info) { return info.param; });

TEST_F(GroupFixture, AnUnknownMadeSoundIsSilentWithAClearMessage) {
    LogCapture log;
    EXPECT_FALSE(AudioSystem::Of(world).GetClip("generated:trumpet"));
    EXPECT_TRUE(log.Contains("'generated:trumpet': no sound of that name"));
    // A known name still resolves after the failed one, so the failure above is down to the name
    // and not to the prefix.
    EXPECT_TRUE(AudioSystem::Of(world).GetClip("generated:music"));
}

}  // namespace
}  // namespace cardrive::platform
