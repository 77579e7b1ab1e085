/*
 * Checks what a PreferencesStore promises about values by writing through one instance and reading
 * through the same one or through another opened later on the same directory. Inner scopes end the
 * first store before the next opens, so the second shows what reached the file. Two tests keep the
 * writer open instead, to see FlushNow and the background save work without a close. The last part
 * checks the path DefaultDataDirectory builds from the environment.
 */
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>

#include "PrefsFixture.h"
#include "platform/prefs/DataDirectory.h"

namespace cardrive::platform::testing {
namespace {

using StoreTest = PrefsFixture;

TEST_F(StoreTest, EveryOperationRoundTripsAndAbsentKeysReadTheirDefaults) {
    PreferencesStore store(Options());
    EXPECT_EQ(store.RestoreNotice(), "");
    EXPECT_FALSE(store.HasKey("Money"));
    EXPECT_EQ(store.GetInt("Money", 3000), 3000);
    EXPECT_EQ(store.GetInt("CurrentCarIndex"), 0);
    EXPECT_EQ(store.GetFloat("MusicVolume", 1.0f), 1.0f);

    store.SetInt("Money", -42);
    store.SetFloat("DriveCount", 12.5f);
    store.SetInt("", 2);  // every city mission shares the empty key
    EXPECT_TRUE(store.HasKey("Money"));
    EXPECT_TRUE(store.HasKey(""));
    EXPECT_EQ(store.GetInt("Money", 3000), -42);
    EXPECT_EQ(store.GetInt("Money"), -42);
    EXPECT_EQ(store.GetInt(""), 2);
    EXPECT_EQ(store.GetFloat("DriveCount", 0.0f), 12.5f);

    store.SetInt("Money", 7);  // overwrite keeps one entry
    EXPECT_EQ(store.GetInt("Money"), 7);
    // Reading the absent CurrentCarIndex and MusicVolume added no entries, and the second write to
    // Money replaced the first.
    EXPECT_EQ(store.Snapshot().size(), 3u);
}

TEST_F(StoreTest, ReopenSeesEveryValueWithItsType) {
    {
        PreferencesStore store(Options());
        store.SetInt("QualityLevel", 2);
        store.SetFloat("FriftCount", 99.75f);
        store.SetInt("CarierMissionResult112", 3);
    }  // the destructor flushes
    PreferencesStore store(Options());
    EXPECT_EQ(store.GetInt("QualityLevel", 1), 2);
    EXPECT_EQ(store.GetFloat("FriftCount", 0.0f), 99.75f);
    EXPECT_EQ(store.GetInt("CarierMissionResult112"), 3);
    // The vectors compare in order, so Snapshot must list the keys ascending, although they were
    // written here in the reverse order.
    std::vector<std::pair<std::string, PreferencesStore::Value>> expected = {
        {"CarierMissionResult112", 3}, {"FriftCount", 99.75f}, {"QualityLevel", 2}};
    EXPECT_EQ(store.Snapshot(), expected);
}

TEST_F(StoreTest, TwoCallersOfMusicVolumeShareOneValueAcrossRestarts) {
    {
        PreferencesStore store(Options());
        // Both names refer to the same store, as two parts of the game would, so a write through
        // one must be visible through the other at once.
        PreferencesStore& music = store;
        PreferencesStore& effects = store;
        effects.SetFloat("MusicVolume", 0.3f);
        EXPECT_EQ(music.GetFloat("MusicVolume", 1.0f), 0.3f);
        music.SetFloat("MusicVolume", 0.6f);
        EXPECT_EQ(effects.GetFloat("MusicVolume", 1.0f), 0.6f);
    }
    PreferencesStore store(Options());
    EXPECT_EQ(store.GetFloat("MusicVolume", 1.0f), 0.6f);
}

TEST_F(StoreTest, FloatsSurviveReopenBitForBit) {
    // A float cannot hold 16777217, which is 2^24 + 1, so that entry is already 16777216 before it
    // is stored. The others cover inexact fractions, the sign of zero, the smallest and largest
    // magnitudes, and values that are not finite.
    const std::vector<float> values = {0.1f,
                                       1.0f / 3.0f,
                                       16777217.0f,
                                       -0.0f,
                                       std::numeric_limits<float>::denorm_min(),
                                       std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::infinity(),
                                       std::bit_cast<float>(0x7fc01234u)};  // a NaN with payload
    {
        PreferencesStore store(Options());
        for (std::size_t i = 0; i < values.size(); ++i)
            store.SetFloat("F" + std::to_string(i), values[i]);
    }
    PreferencesStore store(Options());
    for (std::size_t i = 0; i < values.size(); ++i) {
        // The default 42 is not in the list, so a lost entry shows up as a mismatch.
        const float read = store.GetFloat("F" + std::to_string(i), 42.0f);
        // Compared as bits because == would take 0.0 for -0.0 and would reject a NaN even when it
        // came back unchanged.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(read), std::bit_cast<std::uint32_t>(values[i]))
            << "value " << i;
    }
}

TEST_F(StoreTest, IntegerExtremesSurviveReopen) {
    {
        PreferencesStore store(Options());
        store.SetInt("Min", std::numeric_limits<int>::min());
        store.SetInt("Max", std::numeric_limits<int>::max());
    }
    PreferencesStore store(Options());
    // An absent key reads as 0 here, so neither limit can be confused with a lost entry.
    EXPECT_EQ(store.GetInt("Min"), std::numeric_limits<int>::min());
    EXPECT_EQ(store.GetInt("Max"), std::numeric_limits<int>::max());
}

TEST_F(StoreTest, KeysAreDataNeverSql) {
    // The length 10 is passed for the key with a zero byte inside; without it the string would end
    // after "nul".
    const std::vector<std::string> keys = {"'); DROP TABLE prefs_values; --", "a\"b",
                                           "x' OR '1'='1", std::string("nul\0inside", 10),
                                           "Ümlaut ключ"};
    {
        PreferencesStore store(Options());
        // The keys get the distinct values 10 to 14, so two keys that were mixed up or merged
        // would be noticed, and -1 below marks a lost one.
        for (std::size_t i = 0; i < keys.size(); ++i)
            store.SetInt(keys[i], static_cast<int>(i) + 10);
    }
    PreferencesStore store(Options());
    EXPECT_EQ(store.RestoreNotice(), "");
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(store.GetInt(keys[i], -1), static_cast<int>(i) + 10);
    // Had the key been cut at its zero byte, it would be found under this shorter name.
    EXPECT_FALSE(store.HasKey("nul"));
}

TEST_F(StoreTest, ReadingWithTheOtherTypeGivesTheDefaultAndWarnsOncePerKey) {
    PreferencesStore store(Options());
    store.SetFloat("DriveCount", 5.0f);
    store.SetInt("Money", 10);
    // The stored 5.0 is not converted to 5; the caller gets its own default, and the entry stays
    // as it was.
    EXPECT_EQ(store.GetInt("DriveCount", 7), 7);
    EXPECT_EQ(store.GetInt("DriveCount", 7), 7);
    EXPECT_EQ(store.GetFloat("Money", 1.5f), 1.5f);
    // Two mismatched reads of this key must leave one line in the log, so a read repeated in every
    // frame cannot flood it.
    EXPECT_EQ(LogLines(PrefsLogLevel::Warning, "\"DriveCount\"").size(), 1u);
    EXPECT_EQ(LogLines(PrefsLogLevel::Warning, "\"Money\"").size(), 1u);
    store.SetInt("DriveCount", 8);  // a write sets the type
    EXPECT_EQ(store.GetInt("DriveCount", 7), 8);
}

TEST_F(StoreTest, FlushNowMakesWritesDurableWithoutClosing) {
    auto options = Options();
    options.saveInterval = std::chrono::hours(1);  // only FlushNow can save
    PreferencesStore writer(options);
    writer.SetInt("CaseAccess", 3);
    // The writer stays open from here on, so what the reader finds cannot come from the save in
    // the destructor.
    ASSERT_TRUE(writer.FlushNow());
    // A second store on the same directory reads the file as a fresh start would.
    PreferencesStore reader(Options());
    EXPECT_EQ(reader.GetInt("CaseAccess"), 3);
    EXPECT_EQ(writer.FilePath(), MainFile().string());
}

TEST_F(StoreTest, BackgroundWriterSavesWithoutFlush) {
    auto options = Options();
    options.saveInterval = std::chrono::milliseconds(10);
    PreferencesStore writer(options);
    writer.SetInt("Money", 1234);
    // Wait for the writer, bounded; no timing is asserted, only that it saves by itself.
    bool seen = false;
    // With at least 10 ms of sleep a round, the writer gets 5 seconds or more to save, while a
    // normal run ends at the first round that sees the value.
    for (int attempt = 0; attempt < 500 && !seen; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // A new reader is opened in each round, because the question is what a start at that
        // moment would load from the file.
        PreferencesStore reader(Options());
        seen = reader.GetInt("Money") == 1234;
    }
    EXPECT_TRUE(seen);
}

// One environment and the directory it must lead to. A variable given as nullopt is unset for the
// call; a string is set as it stands.
struct DirectoryCase {
    const char* name;
    std::optional<std::string> xdg;
    std::optional<std::string> home;
    std::string expected;
};
// Named by the case, so the test's listing reads (and stays the same from run to run).
void PrintTo(const DirectoryCase& c, std::ostream* os) {
    *os << c.name;
}

class DefaultDirectoryTest : public ::testing::TestWithParam<DirectoryCase> {};

TEST_P(DefaultDirectoryTest, FollowsXdgThenHome) {
    const DirectoryCase& c = GetParam();
    // The last argument of setenv makes it replace a value that already exists.
    auto set = [](const char* name, const std::optional<std::string>& value) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    };
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copied into strings now, because the pointers from getenv may no longer be valid once setenv
    // or unsetenv has changed the variable.
    std::optional<std::string> savedXdg =
        oldXdg ? std::optional<std::string>(oldXdg) : std::nullopt;
    std::optional<std::string> savedHome =
        oldHome ? std::optional<std::string>(oldHome) : std::nullopt;
    set("XDG_DATA_HOME", c.xdg);
    set("HOME", c.home);
    // The result is kept and both variables are put back before the check, so the rest of the test
    // program sees the environment it started with.
    const std::string directory = DefaultDataDirectory();
    set("XDG_DATA_HOME", savedXdg);
    set("HOME", savedHome);
    EXPECT_EQ(directory, c.expected);
}

// An absolute XDG path wins and gets /cardrive appended, as /data/x becomes /data/x/cardrive. The
// relative rel/dir is passed over, and the path is built from HOME as if XDG were unset.
INSTANTIATE_TEST_SUITE_P(
    Cases, DefaultDirectoryTest,
    ::testing::Values(
        DirectoryCase{"Xdg", "/data/x", "/home/p", "/data/x/cardrive"},
        DirectoryCase{"NoXdg", std::nullopt, "/home/p", "/home/p/.local/share/cardrive"},
        DirectoryCase{"EmptyXdg", "", "/home/p", "/home/p/.local/share/cardrive"},
        DirectoryCase{"RelativeXdgIgnored", "rel/dir", "/home/p", "/home/p/.local/share/cardrive"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cardrive::platform::testing
