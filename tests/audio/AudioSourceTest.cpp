/*
 * Checks the decoding of wave bytes into a clip, and the playback of sources as a world steps
 * through frames. Wav16 builds the wave files in memory, so the expected samples and lengths
 * follow from the arguments. The playback tests share a fixture whose Add configures a source
 * while its object is inactive and then activates it. Time moves only through RunFrame and
 * RunFrames, which makes each playing position a matter of counted frames.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "support/TestSystems.h"

namespace cardrive::platform {
namespace {

// Writes the 44 header bytes and then the samples, least significant byte first whatever the
// host's byte order. The samples are interleaved, so their count should be a multiple of the
// channels.
std::vector<std::uint8_t> Wav16(const std::vector<std::int16_t>& samples, int rate, int channels) {
    std::vector<std::uint8_t> b;
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
    };
    auto put16 = [&](std::uint16_t v) {
        b.push_back(std::uint8_t(v));
        b.push_back(std::uint8_t(v >> 8));
    };
    auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
    const auto dataSize = static_cast<std::uint32_t>(samples.size() * 2);
    tag("RIFF");
    // The RIFF size leaves out its own tag and size field: 4 bytes of WAVE, 24 of the format chunk
    // and 8 of the data header make 36. For 800 samples the value is 1636.
    put32(36 + dataSize);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);
    put16(std::uint16_t(channels));
    put32(std::uint32_t(rate));
    put32(std::uint32_t(rate * channels * 2));
    put16(std::uint16_t(channels * 2));
    put16(16);
    tag("data");
    put32(dataSize);
    for (auto s : samples) put16(static_cast<std::uint16_t>(s));
    return b;
}

TEST(AudioClipTest, ReadsSixteenBitWaveAndRejectsBrokenFiles) {
    std::string error;
    // Four interleaved samples over two channels are two frames. Division by 32768 turns 16384
    // into 0.5 and -32768 into exactly -1.
    auto clip = AudioClip::FromWav(Wav16({0, 16384, -32768, 32767}, 8000, 2), "audio/x.wav", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->channels, 2);
    EXPECT_EQ(clip->FrameCount(), 2u);
    EXPECT_FLOAT_EQ(clip->samples[1], 0.5f);
    EXPECT_FLOAT_EQ(clip->samples[2], -1.0f);

    auto truncated = Wav16({1, 2, 3, 4}, 8000, 1);
    truncated.resize(truncated.size() - 4);  // data chunk claims more than is there
    EXPECT_FALSE(AudioClip::FromWav(truncated, "audio/cut.wav", error));
    EXPECT_NE(error.find("audio/cut.wav"), std::string::npos);
    // The bytes end before the RIFF size field.
    EXPECT_FALSE(AudioClip::FromWav({'R', 'I', 'F', 'F'}, "audio/tiny.wav", error));
}

struct AudioFixture : ::testing::Test {
    cardrive::testing::ViewWorld world;
    // Initialized from world, which must therefore stay declared above it.
    GameObject* object = world.CreateGameObject("Engine");
    AudioSource* Add(const std::string& clip, bool loop) {
        // An inactive object delays the awakening of the new component, so the clip name and loop
        // flag are in place when it plays.
        object->SetActive(false);
        auto* source = object->AddComponent<AudioSource>();
        source->SetClipName(clip);
        source->SetLoop(loop);
        object->SetActive(true);  // plays on awake
        return source;
    }
};

TEST_F(AudioFixture, ToneSourcePlaysOnAwakeAndEndsAfterItsLength) {
    AudioSource* source = Add("tone:440:0.5", false);
    ASSERT_TRUE(source->isPlaying());
    // 20 frames are about 0.33 s, inside the 0.5 s tone; the next 20 reach about 0.67 s, past its
    // end.
    world.RunFrames(20, 1.0f / 60.0f);
    EXPECT_TRUE(source->isPlaying());
    world.RunFrames(20, 1.0f / 60.0f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioFixture, LoopingSourceKeepsPlayingAndPitchSpeedsItUp) {
    AudioSource* source = Add("tone:220:0.25", true);
    source->SetPitch(2.0f);
    // One second at pitch 2 covers 2 s of sound, eight passes of the 0.25 s tone, so the position
    // must have wrapped.
    world.RunFrames(60, 1.0f / 60.0f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_LT(source->time(), 0.25f);
}

TEST_F(AudioFixture, MissingClipStaysSilentWithAClearMessage) {
    LogCapture log;
    AudioSource* source = Add("audio/none.wav", false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(log.Contains("audio/none.wav' not found"));
    source->Play();  // reported once only
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    Add("tone:abc", false);
    EXPECT_TRUE(log.Contains("tone:<hertz>:<seconds>"));
}

TEST_F(AudioFixture, LiveSourcesFollowEnableAndDestroy) {
    AudioSource* source = Add("tone:440:1", true);
    auto& audio = AudioSystem::Of(world);
    EXPECT_EQ(audio.LiveSources(), (std::vector<AudioSource*>{source}));
    source->SetEnabled(false);
    EXPECT_TRUE(audio.LiveSources().empty());
    EXPECT_FALSE(source->isPlaying());
    source->SetEnabled(true);
    EXPECT_EQ(audio.LiveSources().size(), 1u);
    world.Destroy(object);
    // Destroy takes effect at the end of a frame, so one has to run before the list is read.
    world.RunFrame(1.0f / 60.0f);
    EXPECT_TRUE(audio.LiveSources().empty());
}

TEST_F(AudioFixture, ClipsLoadFromTheAssetsFolder) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("cardrive_audio_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "audio");
    const auto bytes = Wav16(std::vector<std::int16_t>(800, 1000), 8000, 1);  // 0.1 s
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // source loads it.
    std::ofstream(dir / "audio" / "beep.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // Must precede Add, which already plays the clip.
    AudioSystem::Of(world).SetAssetsDirectory(dir.string());
    AudioSource* source = Add("audio/beep.wav", false);
    ASSERT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->clip()->Length(), 0.1f);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace cardrive::platform
