/*
 * Checks the pass over a whole content folder and what a single ContentLibrary keeps in memory.
 * The tests write small JSON files through the fixture, read them with CheckContent or a library,
 * and compare messages, positions and counts. Positions are file:line:column, counted from 1.
 */
#include <gtest/gtest.h>

#include <memory>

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

// Seven files are written but six are expected in the report: three scenes, two templates and one
// record, without the catalog. Faults sit in several of them, so the check must go on after the
// first one, even after a file that is not valid JSON.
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
            // AssetKeys holds the catalog's keys, so t counts and templates/unlisted.json does
            // not.
            report.Error("rule saw " + std::to_string(library.AssetKeys().size()) + " assets");
        });

    ContentCheckReport report = CheckContent(Root(), types);
    SCOPED_TRACE(report.Text());
    EXPECT_FALSE(report.Ok()) << report.Text();
    EXPECT_TRUE(HasError(report, "label '_ring' names 'ghost', which is not in \"assets\""));
    // Column 52 is the opening quote of "Ghost", the value at fault and not its member name.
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

// The fuzzer checks a new library over different bytes of the same file for every input: what
// one library remembers about its files must never answer for another.
TEST_F(ContentFixture, WhatALibraryRemembersDiesWithIt) {
    struct Tally {
        int n = 0;
    };
    Write("scenes/x.json", "{\n  \"v\": 1\n}");
    auto first = std::make_unique<ContentLibrary>(Root(), types);
    EXPECT_EQ(first->Where("scenes/x.json", "/v"), "scenes/x.json:2:8");
    first->Memo<Tally>().n = 5;
    EXPECT_EQ(first->Memo<Tally>().n, 5) << "a memo is made once per library";
    EXPECT_EQ(first->Memo<int>(), 0) << "each type has a slot of its own";

    Write("scenes/x.json", "{\n\n\n  \"v\": 1\n}");
    ContentLibrary other(Root(), types);
    EXPECT_EQ(other.Where("scenes/x.json", "/v"), "scenes/x.json:4:8");
    EXPECT_EQ(other.Memo<Tally>().n, 0);
    EXPECT_EQ(first->Where("scenes/x.json", "/v"), "scenes/x.json:2:8")
        << "a library answers from the file as it read it";
    // Frees the first library before the next is made, which may then get the same address;
    // anything kept by address would show up here as an old answer.
    first.reset();

    Write("scenes/x.json", "{\n\n  \"v\": 1\n}");
    auto again = std::make_unique<ContentLibrary>(Root(), types);
    EXPECT_EQ(again->Where("scenes/x.json", "/v"), "scenes/x.json:3:8");
    EXPECT_EQ(again->Memo<Tally>().n, 0);
    // A position that cannot be found leaves just the path, for an unknown member as for an absent
    // file.
    EXPECT_EQ(again->Where("scenes/x.json", "/nothing"), "scenes/x.json");
    EXPECT_EQ(again->Where("scenes/none.json", "/v"), "scenes/none.json");
}

}  // namespace
}  // namespace cardrive::platform::testing
