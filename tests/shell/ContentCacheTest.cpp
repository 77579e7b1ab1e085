// Parses kept from one content check to the next (what the content fuzzer runs with) change
// nothing the check reports: over the shipped assets and over damaged copies of them, made one
// after the other in the same folder as the fuzzer makes them, the report with the caches is the
// report without, byte for byte, whether the caches go on keeping what they parse or are sealed
// after a check of the untouched copy, as the fuzzer seals them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include "GameEngine.h"
#include "platform/core/Log.h"
#include "platform/data/ContentCheck.h"
#include "platform/data/DocumentCache.h"
#include "platform/data/TypeRegistry.h"
#include "shell/ParsedContent.h"
#include "support/EngineFixture.h"

namespace cardrive::testing {
namespace {

namespace fs = std::filesystem;

struct Damage {
    const char* name;
    const char* file;
    const char* from;  // null: the file is deleted
    const char* to;    // what replaces the first occurrence of from; null: the rest is cut off
};

const Damage kDamages[] = {
    // The same number of bytes: only the bytes themselves tell the parses apart.
    {"a mission's service renamed, same size", "templates/career/missions/carier0_0.json",
     "\"#bay:ParkingPlace\"", "\"#bay:ParkingPlacX\""},
    {"a mission's checker emptied", "templates/career/missions/carier0_0.json",
     "\"_winChecker\": \"#root:WinConditionsChecker\"", "\"_winChecker\": \"\""},
    {"a scene cut off halfway", "scenes/garage.json", "\"SpawnPoint\"", nullptr},
    {"a mission left out of the catalog", "catalog.json",
     "\"Carier0_1\": \"templates/career/missions/carier0_1.json\",", ""},
    {"a scene of the project moved", "project.json", "\"scenes/city.json\"",
     "\"scenes/cityy.json\""},
    {"a mission template deleted", "templates/career/missions/carier0_0.json", nullptr, nullptr},
};

class ContentCacheTest : public EngineFixture {
  protected:
    ContentCacheTest() : EngineFixture("cardrive-kept-") {
        RegisterEveryType(types);
        _log = platform::Log::SetSink([](platform::LogLevel, std::string_view) {});
        fs::copy(CARDRIVE_ASSETS_DIR, Assets(), fs::copy_options::recursive);
    }
    ~ContentCacheTest() override {
        Keep(false);
        platform::Log::SetSink(std::move(_log));
    }

    std::string Assets() const { return (Root() / "assets").string(); }
    void Keep(bool on) {
        platform::UseDocumentCache(on ? &documents : nullptr);
        UseParsedContentCache(on ? &parsed : nullptr);
    }
    std::string Check(bool kept) {
        Keep(kept);
        std::string text = platform::CheckContent(Assets(), types).Text();
        Keep(false);
        return text;
    }
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    // Applies the damage in the copy; false when the shipped file no longer holds what it breaks.
    bool Apply(const Damage& d) {
        const fs::path path = Root() / "assets" / d.file;
        if (!d.from) return fs::remove(path);
        std::string text = Read(path);
        const std::size_t at = text.find(d.from);
        if (at == std::string::npos) return false;
        if (d.to) {
            text.replace(at, std::string(d.from).size(), d.to);
        } else {
            text.resize(at);
        }
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        return true;
    }
    void Restore(const Damage& d) {
        fs::copy_file(fs::path(CARDRIVE_ASSETS_DIR) / d.file, Root() / "assets" / d.file,
                      fs::copy_options::overwrite_existing);
    }

    // Damages the copy in turn, each time comparing the check with the caches to a fresh one.
    void RunDamages(const std::string& shipped) {
        for (const Damage& d : kDamages) {
            SCOPED_TRACE(d.name);
            ASSERT_TRUE(Apply(d)) << d.file << " no longer holds what this case breaks";
            const std::string fresh = Check(false);
            EXPECT_NE(fresh, shipped) << "the damage went unnoticed, so this case shows nothing";
            EXPECT_EQ(Check(true), fresh);
            EXPECT_EQ(Check(true), fresh) << "a second check over the same damage";
            Restore(d);
            EXPECT_EQ(Check(true), shipped) << "the file put back was seen as it was damaged";
        }
        EXPECT_EQ(Check(false), shipped);
    }
    void Seal() {
        documents.Seal();
        parsed.Seal();
    }

    platform::TypeRegistry types;
    platform::DocumentCache documents;
    ParsedContentCache parsed;

  private:
    platform::Log::Sink _log;
};

TEST_F(ContentCacheTest, ReportsWhatAFreshCheckReportsWhateverChanged) {
    const std::string shipped = Check(false);
    ASSERT_EQ(Check(true), shipped);
    const std::size_t documentParses = documents.Parses();
    const std::size_t ruleParses = parsed.Parses();
    EXPECT_EQ(Check(true), shipped);
    EXPECT_EQ(documents.Parses(), documentParses) << "unchanged files were parsed again";
    EXPECT_EQ(parsed.Parses(), ruleParses) << "unchanged files were parsed again for the rules";
    RunDamages(shipped);
}

// As the fuzzer runs: sealed after a check of the untouched files.
TEST_F(ContentCacheTest, SealedReportsWhatAFreshCheckReportsWhateverChanged) {
    const std::string shipped = Check(false);
    ASSERT_EQ(Check(true), shipped);
    Seal();
    const std::size_t files = documents.Files() + parsed.Files();
    const std::size_t bytes = documents.Bytes() + parsed.Bytes();
    RunDamages(shipped);
    EXPECT_EQ(documents.Files() + parsed.Files(), files);
    EXPECT_EQ(documents.Bytes() + parsed.Bytes(), bytes);
}

}  // namespace
}  // namespace cardrive::testing
