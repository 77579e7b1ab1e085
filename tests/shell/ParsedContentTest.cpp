// The content rules share one parse of each data file per library: a library never sees the
// documents of another (the fuzzer checks a new library over different bytes of the same file
// for every input), and a whole check reads each file once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "GameEngine.h"
#include "platform/data/ContentCheck.h"
#include "platform/data/ContentLibrary.h"
#include "platform/data/TypeRegistry.h"
#include "shell/ParsedContent.h"
#include "support/EngineFixture.h"

namespace cardrive::testing {
namespace {

using platform::ContentLibrary;

class ParsedContentTest : public EngineFixture {
  protected:
    ParsedContentTest() : EngineFixture("cardrive-parsed-") {}

    std::string Folder(const std::string& name) const { return (Root() / name).string(); }
    void Write(const std::string& folder, const std::string& relative, const std::string& text) {
        const auto path = Root() / folder / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    platform::TypeRegistry types;
};

TEST_F(ParsedContentTest, EachLibrarySeesItsOwnBytesOfTheSameFile) {
    Write("a", "scenes/x.json", R"({ "v": 1 })");
    Write("b", "scenes/x.json", R"({ "v": 2 })");
    ContentLibrary a(Folder("a"), types);
    ContentLibrary b(Folder("b"), types);
    EXPECT_EQ(ParsedContent(a, "scenes/x.json").value("v", 0), 1);
    EXPECT_EQ(ParsedContent(b, "scenes/x.json").value("v", 0), 2);
    EXPECT_EQ(ParsedContent(a, "scenes/x.json").value("v", 0), 1) << "b's parse reached a";

    // A library made where the last one was, over changed bytes, reads them afresh.
    Write("b", "scenes/x.json", R"({ "v": 3 })");
    auto first = std::make_unique<ContentLibrary>(Folder("b"), types);
    EXPECT_EQ(ParsedContent(*first, "scenes/x.json").value("v", 0), 3);
    first.reset();
    Write("b", "scenes/x.json", R"({ "v": 4 })");
    auto second = std::make_unique<ContentLibrary>(Folder("b"), types);
    EXPECT_EQ(ParsedContent(*second, "scenes/x.json").value("v", 0), 4);
}

TEST_F(ParsedContentTest, AKeptParseIsSharedOnlyForTheSameBytesAndOutlivesItsReplacement) {
    ParsedContentCache cache;
    UseParsedContentCache(&cache);
    Write("a", "scenes/x.json", R"({ "v": 1 })");
    auto first = std::make_unique<ContentLibrary>(Folder("a"), types);
    const nlohmann::json& one = ParsedContent(*first, "scenes/x.json");
    ContentLibrary same(Folder("a"), types);
    EXPECT_EQ(&ParsedContent(same, "scenes/x.json"), &one) << "the same bytes were parsed again";

    // Another library over other bytes at the same path gets its own parse, and the first
    // library's reference stays what it read.
    Write("a", "scenes/x.json", R"({ "v": 2 })");
    ContentLibrary changed(Folder("a"), types);
    EXPECT_EQ(ParsedContent(changed, "scenes/x.json").value("v", 0), 2);
    EXPECT_EQ(one.value("v", 0), 1);
    EXPECT_EQ(cache.Parses(), 2u);
    EXPECT_EQ(cache.Files(), 1u);
    first.reset();
    EXPECT_EQ(ParsedContent(same, "scenes/x.json").value("v", 0), 1);
    UseParsedContentCache(nullptr);
}

TEST_F(ParsedContentTest, AFileThatDoesNotParseIsDiscardedAndRememberedSo) {
    struct Case {
        const char* name;
        const char* text;  // null: no such file
    };
    for (const Case& c : {Case{"missing", nullptr}, Case{"broken", R"({ "v": )"}, Case{"empty", ""},
                          Case{"trailing", R"({ "v": 1 } x)"}}) {
        SCOPED_TRACE(c.name);
        const std::string folder = std::string("case-") + c.name;
        std::filesystem::create_directories(Root() / folder);
        if (c.text) Write(folder, "scenes/x.json", c.text);
        ContentLibrary library(Folder(folder), types);
        EXPECT_TRUE(ParsedContent(library, "scenes/x.json").is_discarded());
        EXPECT_TRUE(ParsedContent(library, "").is_discarded()) << "an asset with no file";
        EXPECT_TRUE(ParsedContent(library, "scenes/x.json").is_discarded());
        EXPECT_EQ(ParsedContentReads(library), 2u) << "a failed file was read again";
    }
}

TEST_F(ParsedContentTest, TheWholeCheckReadsEachFileOnce) {
    RegisterEveryType(types);
    ContentLibrary library(CARDRIVE_ASSETS_DIR, types);
    ASSERT_TRUE(library.IsOpen());
    library.SetStrict(true);
    auto runRules = [&] {
        platform::ContentCheckReport report;
        for (const platform::NamedContentRule& rule : types.ContentRules())
            rule.rule(library, report);
        return report.Text();
    };
    const std::string report = runRules();
    const std::size_t reads = ParsedContentReads(library);

    // Every rule over the scenes walks every scene, so each is read, and never more than once.
    std::set<std::string> files;
    for (const std::string& scene : library.SceneNames()) files.insert(library.SceneFile(scene));
    const std::size_t scenes = files.size();
    for (const std::string& key : library.AssetKeys()) files.insert(library.AssetFile(key));
    EXPECT_GE(reads, scenes);
    EXPECT_LE(reads, files.size());

    EXPECT_EQ(runRules(), report) << "a second run over the same library must say the same";
    EXPECT_EQ(ParsedContentReads(library), reads) << "a second run read files again";
}

}  // namespace
}  // namespace cardrive::testing
