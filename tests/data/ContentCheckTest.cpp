#include <gtest/gtest.h>

#include "platform/data/ContentCheck.h"
#include "support/ContentFixture.h"

namespace cardrive::platform::testing {
namespace {

bool HasError(const ContentCheckReport& report, const std::string& fragment) {
    for (const std::string& e : report.errors) {
        if (e.find(fragment) != std::string::npos) return true;
    }
    return false;
}

TEST_F(ContentFixture, ContentCheckReadsEveryFileAndIsStrict) {
    Write("catalog.json",
          R"({"assets": {"t": "templates/t.json"}, "labels": {"_ring": ["t", "ghost"]}})");
    Write("scenes/a.json", R"({"objects": [{"name": "A", "components": [{"type": "Ghost"}]}]})");
    Write("scenes/b.json", R"({"objects": []})");
    Write("scenes/broken.json", R"({"objects": [}})");
    Write("templates/t.json",
          R"({"name": "T", "components": [{"type": "Probe", "_moneyTxt": 1}]})");
    Write("templates/unlisted.json",
          R"({"name": "U", "components": [{"type": "Probe", "value": "x"}]})");
    Write("data/stray.json", R"({"record": "Price", "price": 1})");
    int ruleRuns = 0;
    types.AddContentRule(
        "always complains", [&](const ContentLibrary& library, ContentCheckReport& report) {
            ++ruleRuns;
            report.Error("rule saw " + std::to_string(library.AssetKeys().size()) + " assets");
        });

    ContentCheckReport report = CheckContent(Root(), types);
    SCOPED_TRACE(report.Text());
    EXPECT_FALSE(report.Ok()) << report.Text();
    EXPECT_TRUE(HasError(report, "label '_ring' names 'ghost', which is not in \"assets\""));
    EXPECT_TRUE(HasError(report, "scenes/a.json:1:52: object 'A': unknown component type 'Ghost'"));
    SCOPED_TRACE(report.Text());
    EXPECT_TRUE(HasError(report, "scenes/broken.json:1:14: malformed JSON"));
    EXPECT_TRUE(HasError(report, "object 'T', component Probe: unknown field '_moneyTxt'"));
    EXPECT_TRUE(HasError(report, "templates/unlisted.json"));
    EXPECT_TRUE(HasError(report, "rule saw 1 assets"));
    EXPECT_EQ(ruleRuns, 1);
    // Each file once, though the catalog and the folder walk both reach some of them.
    EXPECT_EQ(report.checkedFiles.size(), 6u);
    EXPECT_NE(report.Text().find("6 files"), std::string::npos);
}

}  // namespace
}  // namespace cardrive::platform::testing
