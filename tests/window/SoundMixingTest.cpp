// Mixing audio sources for the sound device: volume, mute, loop, pitch, sample rates, and a
// game that stays silent but keeps time when no device opens.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/GeneratedSounds.h"
#include "platform/audio/SdlAudioDevice.h"
#include "platform/audio/SoundMixer.h"
#include "platform/core/World.h"
#include "support/TestSystems.h"

namespace cardrive::platform {
namespace {

// The mixer tests need no sound device: they give a SoundMixer clips of a constant level or a
// rising ramp, so one output sample tells the volume or the place in the clip. Update says which
// voices should sound, and Mix then renders stereo frames and moves those voices on, so their
// state carries over between calls. The SDL tests choose a driver through the environment before
// opening a device, then run audio sources in a world and check that their time follows the game's
// frames, with or without a device.
constexpr int kRate = 44100;

// A mono clip holding one level, so what comes out is easy to predict.
std::shared_ptr<const AudioClip> Level(float value, int frames, int rate = kRate) {
    auto clip = std::make_shared<AudioClip>();
    clip->sampleRate = rate;
    clip->samples.assign(static_cast<std::size_t>(frames), value);
    return clip;
}

// The mixer tells voices apart by key, so two voices in one Update need different keys; the
// default suits a single voice. The start position is left at the voice's own default.
SoundMixer::Voice VoiceOf(std::shared_ptr<const AudioClip> clip, float gain = 1.0f,
                          bool loop = false, float pitch = 1.0f, std::uint64_t key = 1) {
    SoundMixer::Voice v;
    v.key = key;
    v.clip = std::move(clip);
    v.gain = gain;
    v.loop = loop;
    v.pitch = pitch;
    return v;
}

std::vector<float> Mix(SoundMixer& mixer, int frames) {
    // Two samples for each frame, left then right. A further call on the same mixer goes on from
    // where this one stopped.
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    mixer.Mix(out.data(), frames);
    return out;
}

// The left channel at an output frame.
float Left(const std::vector<float>& stereo, int frame) {
    return stereo[static_cast<std::size_t>(frame) * 2];
}

TEST(SoundMixer, VolumeMuteLoopAndPitchShapeWhatIsHeard) {
    struct Case {
        const char* what;
        SoundMixer::Voice voice;
        int probeFrame;  // an output frame well after the gain glide
        float expected;
    };
    // The clip's 4000 frames set the probes: at pitch 1 it is over by frame 6000, at pitch 2 it
    // ends at 2000, before 2500, and at pitch 0.5 it lasts until 8000, so it still sounds at 6000.
    const auto clip = Level(0.5f, 4000);
    const Case cases[] = {
        {"full volume", VoiceOf(clip), 1000, 0.5f},
        {"half volume", VoiceOf(clip, 0.5f), 1000, 0.25f},
        {"muted", VoiceOf(clip, 0.0f), 1000, 0.0f},
        {"ended without loop", VoiceOf(clip), 6000, 0.0f},
        {"looping past the end", VoiceOf(clip, 1.0f, true), 6000, 0.5f},
        {"double pitch ends at half the length", VoiceOf(clip, 1.0f, false, 2.0f), 2500, 0.0f},
        {"half pitch still going at the length", VoiceOf(clip, 1.0f, false, 0.5f), 6000, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new mixer for each case, because the voices share key 1 and one case's position and
        // gain would otherwise carry into the next.
        SoundMixer mixer(kRate);
        mixer.Update({c.voice});
        const auto out = Mix(mixer, 9000);
        EXPECT_NEAR(Left(out, c.probeFrame), c.expected, 1e-3f);
        EXPECT_FLOAT_EQ(out[static_cast<std::size_t>(c.probeFrame) * 2 + 1],
                        Left(out, c.probeFrame))
            << "a mono clip sounds the same on both sides";
    }
}

TEST(SoundMixer, VolumeChangesGlideInsteadOfClicking) {
    SoundMixer mixer(kRate);
    mixer.Update({VoiceOf(Level(1.0f, kRate))});
    const auto start = Mix(mixer, 512);
    EXPECT_LT(Left(start, 0), 0.05f) << "a voice fades in over a few milliseconds";
    // Frame 400 is about 9 ms in, and the fade must be complete by then.
    EXPECT_NEAR(Left(start, 400), 1.0f, 1e-3f);
    // With at most 0.01 a frame, the rise from silence to full level takes about 100 frames or
    // more, over 2 ms, which is what keeps it from clicking.
    for (int i = 1; i < 512; ++i) ASSERT_LE(Left(start, i) - Left(start, i - 1), 0.01f);
}

TEST(SoundMixer, AClipOfAnotherRateKeepsItsLengthInSeconds) {
    SoundMixer mixer(kRate);
    // 2205 frames at 22050 Hz fill 4410 output frames at 44100 Hz, so the probes at 4300 and 4500
    // lie on either side of the end. Without rate conversion the clip would be over at 2205.
    mixer.Update({VoiceOf(Level(0.5f, 2205, 22050))});  // 0.1 s
    const auto out = Mix(mixer, 6000);
    EXPECT_NEAR(Left(out, 4300), 0.5f, 1e-3f) << "still playing just before 0.1 s";
    EXPECT_NEAR(Left(out, 4500), 0.0f, 1e-3f) << "over just after";
}

TEST(SoundMixer, VoicesAddUpAndTheSumIsClipped) {
    SoundMixer mixer(kRate);
    // The last argument is the key; with 1 and 2 the mixer holds two voices, and 0.3 + 0.4 gives
    // 0.7.
    mixer.Update(
        {VoiceOf(Level(0.3f, kRate), 1, false, 1, 1), VoiceOf(Level(0.4f, kRate), 1, false, 1, 2)});
    EXPECT_NEAR(Left(Mix(mixer, 1000), 900), 0.7f, 1e-3f);
    // The same keys come back with louder clips. Their sum of 1.6 must be cut to 1.0, and frame
    // 900 is late enough for any glide to be over.
    mixer.Update(
        {VoiceOf(Level(0.8f, kRate), 1, false, 1, 1), VoiceOf(Level(0.8f, kRate), 1, false, 1, 2)});
    EXPECT_FLOAT_EQ(Left(Mix(mixer, 1000), 900), 1.0f);
}

TEST(SoundMixer, UpdatesKeepAVoiceGoingAndDropTheOnesNoLongerListed) {
    // A ramp, so the position inside the clip can be read from the level.
    auto ramp = std::make_shared<AudioClip>();
    ramp->sampleRate = kRate;
    // A sample's value is its own time in seconds, so a level of 0.1 means the voice is 0.1 s into
    // the clip.
    for (int i = 0; i < kRate; ++i) ramp->samples.push_back(static_cast<float>(i) / kRate);
    SoundMixer mixer(kRate);
    SoundMixer::Voice v = VoiceOf(ramp);
    mixer.Update({v});
    // 4410 frames are 0.1 s, so the mixer's own place now agrees with the time reported next.
    Mix(mixer, 4410);
    v.seconds = 0.1f;  // where the game believes playback is: in step
    mixer.Update({v});
    // The tolerance of 0.002 is about 88 frames, so a voice started again from 0 would fail.
    EXPECT_NEAR(Left(Mix(mixer, 1), 0), 0.1f, 0.002f) << "kept its place";
    v.seconds = 0.5f;  // the game restarted or sought it
    mixer.Update({v});
    EXPECT_NEAR(Left(Mix(mixer, 1), 0), 0.5f, 0.002f) << "jumped to the game's place";
    EXPECT_EQ(mixer.PlayingCount(), 1u);
    // Leaving a voice out of the list is how it is stopped, and it must be exactly silent a few
    // frames later.
    mixer.Update({});
    EXPECT_EQ(mixer.PlayingCount(), 0u);
    EXPECT_FLOAT_EQ(Left(Mix(mixer, 10), 5), 0.0f);
}

TEST(SoundMixer, ALoopingVoiceNearItsSeamIsNotRestarted) {
    auto ramp = std::make_shared<AudioClip>();
    ramp->sampleRate = kRate;
    for (int i = 0; i < kRate; ++i) ramp->samples.push_back(static_cast<float>(i) / kRate);
    SoundMixer mixer(kRate);
    SoundMixer::Voice v = VoiceOf(ramp, 1.0f, true);
    mixer.Update({v});
    Mix(mixer, kRate - 40);  // just before the seam
    v.seconds = 0.001f;      // the game's clock already wrapped
    // Taken plainly, the two clocks are almost a second apart. Around the loop they differ by 40
    // frames plus 0.001 s, about 2 ms, so the mixer must keep its place; a jump would give a level
    // near 0.001.
    mixer.Update({v});
    EXPECT_GT(Left(Mix(mixer, 1), 0), 0.9f) << "the few samples left before the seam still play";
}

TEST(GeneratedSounds, EngineAndSkidAreClipsByNameThatLoopWithoutASeam) {
    cardrive::testing::ViewWorld world;
    for (const char* name : {"generated:engine", "generated:skid"}) {
        SCOPED_TRACE(name);
        auto clip = AudioSystem::Of(world).GetClip(name);
        ASSERT_NE(clip, nullptr);
        ASSERT_GT(clip->FrameCount(), 1000u);
        float loudest = 0.0f, biggestStep = 0.0f;
        for (std::size_t i = 0; i < clip->samples.size(); ++i) {
            loudest = std::max(loudest, std::abs(clip->samples[i]));
            const float next = clip->samples[(i + 1) % clip->samples.size()];  // wraps at the seam
            biggestStep = std::max(biggestStep, std::abs(next - clip->samples[i]));
        }
        EXPECT_GT(loudest, 0.1f) << "audible";
        // The mixer clips at 1, so a higher peak would be distorted even at full volume with
        // nothing else playing.
        EXPECT_LE(loudest, 1.0f);
        const float seam = std::abs(clip->samples.front() - clip->samples.back());
        EXPECT_LE(seam, biggestStep * 1.01f) << "the loop's seam jumps no more than any other step";
    }
}

// The device side: sources of a world, mixed by SDL's audio thread.
struct Env {
    // Only the pointer is kept, so the name has to outlive this object; the tests pass literals.
    const char* name;
    std::string old;
    bool had;
    Env(const char* n, const char* value) : name(n), had(std::getenv(n) != nullptr) {
        // Copied before setenv, which may invalidate the text that getenv points to.
        if (had) old = std::getenv(n);
        setenv(n, value, 1);
    }
    // A variable that was not set before is removed rather than left empty, since SDL could treat
    // the two differently.
    ~Env() {
        if (had) {
            setenv(name, old.c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
};

TEST(SdlSound, SourcesKeepTheirOwnTimeThroughTheDevice) {
    // Must come before Open, which reads the driver's name. Being declared first, it is also
    // restored last, after the world is gone.
    Env driver("SDL_AUDIODRIVER", "dummy");
    std::string error;
    auto device = SdlAudioDevice::Open(error);
    if (!device) GTEST_SKIP() << "no dummy sound driver: " << error;
    cardrive::testing::ViewWorld world;
    // Taken before the device is moved into the audio system; the pointer is good only as long as
    // that system keeps the device.
    SoundMixer* mixer = &device->mixer();
    AudioSystem::Of(world).SetDevice(std::move(device));
    auto* engine = world.CreateGameObject("Engine")->AddComponent<AudioSource>();
    engine->SetClip(GeneratedSounds::Engine());
    engine->SetLoop(true);
    engine->SetPitch(1.5f);
    engine->Play();
    auto* horn = world.CreateGameObject("Horn")->AddComponent<AudioSource>();
    horn->SetClip(AudioClip::Tone(440.0f, 0.05f));
    horn->Play();
    // Six frames are 0.1 s of game time. The horn's 0.05 s tone is over by then, while the engine
    // at pitch 1.5 has moved on 0.15 s.
    world.RunFrames(6, 1.0f / 60.0f);
    EXPECT_TRUE(engine->isPlaying());
    EXPECT_NEAR(engine->time(), 0.15f, 1e-3f) << "six frames at one and a half speed";
    EXPECT_FALSE(horn->isPlaying()) << "a short clip ends on time";
    EXPECT_EQ(mixer->PlayingCount(), 1u);
    engine->SetMute(true);
    world.RunFrame(1.0f / 60.0f);
    EXPECT_TRUE(engine->isPlaying()) << "muting silences, it does not stop";
    // Lets go of the device while the world still exists; the mixer pointer must not be used after
    // this.
    AudioSystem::Of(world).SetDevice(nullptr);
}

TEST(SdlSound, NoDeviceMeansAClearReasonAndASilentGame) {
    Env driver("SDL_AUDIODRIVER", "no-such-driver");
    std::string error;
    EXPECT_EQ(SdlAudioDevice::Open(error), nullptr);
    EXPECT_NE(error.find("sound"), std::string::npos) << error;
    cardrive::testing::ViewWorld world;
    auto* engine = world.CreateGameObject("Engine")->AddComponent<AudioSource>();
    engine->SetClip(AudioClip::Tone(100.0f, 1.0f));
    engine->Play();
    // 30 frames are 0.5 s, half of the one-second tone, so the clip's end does not affect the time
    // that is read.
    world.RunFrames(30, 1.0f / 60.0f);
    EXPECT_NEAR(engine->time(), 0.5f, 1e-3f) << "without a device sources still keep time";
}

}  // namespace
}  // namespace cardrive::platform
