/*
 * Checks that faulty content is refused with a message that leads to the fault. Each parameterized
 * case writes its own templates/t.json beside a fixed set of catalog entries, prepares template t
 * and looks for a fragment in the error. The two tests at the end cover records and overrides in
 * the same way. Only a fragment is compared, so text around it may change without breaking a case.
 */
#include <gtest/gtest.h>

#include "support/ContentFixture.h"

namespace cardrive::platform::testing {
namespace {

struct ErrorCase {
    const char* name;
    // The file's whole text, line breaks included, as expected positions are counted in it.
    const char* file;      // templates/t.json, catalog key "t"
    const char* expected;  // a fragment of the error text
    // Last and defaulted, so a case leaves it out unless it needs strict reading; UnknownType and
    // UnknownField set it.
    bool strict = false;   // unknown types and fields are errors only in the content check
};
// Named by the case, so the test's listing reads (and stays the same from run to run).
void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.name;
}

class DataErrorTest : public ContentFixture, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(DataErrorTest, NamesFileLineColumnAndObject) {
    const ErrorCase& c = GetParam();
    // The same helper files exist in every case, though a case refers to few or none of them. The
    // keys rec2 and nope are not listed here, which the cases that ask for them rely on.
    Write("catalog.json", R"({"assets": {"t": "templates/t.json", "rec": "data/rec.json",
                                         "other": "data/other.json", "self": "templates/self.json",
                                         "loopA": "templates/a.json", "loopB": "templates/b.json"}})");
    Write("data/rec.json", R"({"record": "Price", "price": 1})");
    // A valid record of another type than Price, for the case where the reference resolves but the
    // type does not fit.
    Write("data/other.json", R"({"record": "OtherRecord", "count": 1})");
    // Its child is an instance of itself, so expanding it would never end without the cycle check.
    Write("templates/self.json", R"({"name": "S", "children": [{"template": "template:self"}]})");
    // a and b point at each other through a component field and not as children, so the cycle
    // check has to follow template references in fields too.
    Write("templates/a.json",
          R"({"name": "A", "components": [{"type": "Probe", "_popup": "template:loopB"}]})");
    Write("templates/b.json",
          R"({"name": "B", "components": [{"type": "Probe", "_popup": "template:loopA"}]})");
    Write("templates/t.json", c.file);
    // Set before PrepareTemplate, since strictness decides whether unknown types and fields fail
    // the preparation.
    Library().SetStrict(c.strict);
    auto prepared = Library().PrepareTemplate("t");
    // A failed result converts to false and carries its message in error.
    EXPECT_FALSE(prepared);
    EXPECT_NE(prepared.error.find(c.expected), std::string::npos) << "error was:\n"
                                                                  << prepared.error;
}

// Positions mark the value at fault: in UnknownField, column 49 is the 1 after _moneyTxt, not the
// name that begins at column 36. Malformed JSON is placed where reading fails, so UnclosedText
// gives column 12, the line break inside the text, and DuplicateMember column 15, the start of the
// second name. Cycle messages list the keys from t to the first one met again, as in t -> loopA ->
// loopB -> loopA. The last argument turns each case's name into its test name, which gtest
// requires to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataErrorTest,
    ::testing::Values(
        ErrorCase{"MalformedJson", "{\"name\": \"T\",\n  \"components\": [}\n",
                  "templates/t.json:2:18: malformed JSON: expected a value but found '}'"},
        ErrorCase{"UnclosedText", "{\"name\": \"T\n}", "templates/t.json:1:12: malformed JSON"},
        ErrorCase{"DuplicateMember", "{\"name\": \"T\", \"name\": \"U\"}",
                  "templates/t.json:1:15: malformed JSON: member 'name' appears twice"},
        ErrorCase{"UnknownType", R"({"name": "T", "components": [{"type": "Ghost"}]})",
                  "templates/t.json:1:39: object 'T': unknown component type 'Ghost'", true},
        ErrorCase{"UnknownField",
                  "{\"name\": \"Canvas\", \"children\": [{\"name\": \"MoneyText\",\n"
                  "  \"components\": [{\"type\": \"Probe\", \"_moneyTxt\": 1}]}]}",
                  "templates/t.json:2:49: object 'Canvas/MoneyText', component Probe: unknown "
                  "field '_moneyTxt'",
                  true},
        ErrorCase{"WrongValueType",
                  R"({"name": "T", "components": [{"type": "Probe", "value": "three"}]})",
                  "object 'T', component Probe, field 'value': expects a whole number, found the "
                  "text \"three\""},
        ErrorCase{"FractionForInt",
                  R"({"name": "T", "components": [{"type": "Probe", "value": 1.5}]})",
                  "field 'value': expects a whole number"},
        ErrorCase{"WrongVectorSize",
                  R"({"name": "T", "components": [{"type": "Probe", "offset": [1, 2]}]})",
                  "field 'offset': expects an array [x, y, z]"},
        ErrorCase{
            "WrongElementInList",
            R"({"name": "T", "id": "t", "components": [{"type": "Probe", "_list": ["#t", 3]}]})",
            "field '_list[1]': expects a reference to"},
        ErrorCase{"MissingId",
                  R"({"name": "T", "components": [{"type": "Probe", "_other": "#nowhere:Probe"}]})",
                  "no object with id 'nowhere' in templates/t.json (give the object meant \"id\": "
                  "\"nowhere\")"},
        ErrorCase{
            "WrongComponentType",
            R"({"name": "T", "id": "t", "components": [{"type": "Marker"}, {"type": "Probe", "_other": "#t:Marker"}]})",
            "'#t' is a Marker, but the field needs a reference to Probe"},
        ErrorCase{
            "NoFittingComponent",
            R"({"name": "T", "id": "t", "components": [{"type": "Marker"}, {"type": "Probe", "_pinged": "#m"}], "children": [{"name": "M", "id": "m", "components": [{"type": "Marker"}]}]})",
            "no component on object 'T/M' (#m) fits a reference to IPinged"},
        ErrorCase{"UnknownTemplateKey",
                  "{\"name\": \"T\",\n \"components\": [{\"type\": \"Probe\", \"_popup\": "
                  "\"template:ui/ads_popup\"}]}",
                  "template 'ui/ads_popup' not found in assets/catalog.json (referenced by "
                  "Probe._popup in templates/t.json:2:45)"},
        ErrorCase{"UnknownAssetKey",
                  R"({"name": "T", "components": [{"type": "Probe", "_price": "asset:nope"}]})",
                  "asset 'nope' not found in assets/catalog.json (referenced by Probe._price in "
                  "templates/t.json:1:58)"},
        ErrorCase{"RecordOfWrongType",
                  R"({"name": "T", "components": [{"type": "Probe", "_price": "asset:other"}]})",
                  "'other' is a OtherRecord record, but the field needs a Price record"},
        ErrorCase{"RecordUsedAsTemplate",
                  R"({"name": "T", "components": [{"type": "Probe", "_popup": "template:rec"}]})",
                  "'rec' (data/rec.json) is a data record, not an object template"},
        ErrorCase{"TemplateContainsItself",
                  R"({"name": "T", "children": [{"template": "template:self"}]})",
                  "template cycle t -> self -> self"},
        ErrorCase{"TemplatesReferToEachOther",
                  R"({"name": "T", "children": [{"template": "template:loopA"}]})",
                  "template cycle t -> loopA -> loopB -> loopA"},
        ErrorCase{
            "UnknownOperation",
            R"({"name": "T", "id": "t", "components": [{"type": "Probe", "_onClick": {"target": "#t:Probe", "call": "Jump"}}]})",
            "Probe has no operation 'Jump' (its operations: Ping, Add, Say)"},
        ErrorCase{
            "BindingArgOfWrongKind",
            R"({"name": "T", "id": "t", "components": [{"type": "Probe", "_onClick": {"target": "#t:Probe", "call": "Add", "arg": "x"}}]})",
            "operation 'Add' takes a whole number, found the text \"x\""},
        ErrorCase{"DuplicateId",
                  R"({"name": "T", "id": "x", "children": [{"name": "U", "id": "x"}]})",
                  "id 'x' is already used by object 'T'"},
        ErrorCase{"UnknownInstanceTemplate",
                  R"({"name": "T", "children": [{"template": "template:rec2"}]})",
                  "template 'rec2' not found in assets/catalog.json (referenced by a template "
                  "instance in templates/t.json:1:41)"}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

TEST_F(ContentFixture, RecordErrorsNameTheRecordFile) {
    // gone is in the catalog but its file is never written, so its lookup succeeds and reading the
    // file is what fails.
    Write("catalog.json", R"({"assets": {"r": "data/r.json", "gone": "data/gone.json"}})");
    Write("data/r.json", "{\"record\": \"Price\",\n  \"price\": true}");
    auto bad = Library().PrepareRecord("r");
    EXPECT_FALSE(bad);
    EXPECT_NE(
        bad.error.find(
            "data/r.json:2:12: record Price, field 'price': expects a whole number, found true"),
        std::string::npos)
        << bad.error;
    auto gone = Library().PrepareRecord("gone");
    EXPECT_NE(gone.error.find("data/gone.json: cannot read the file"), std::string::npos)
        << gone.error;
}

TEST_F(ContentFixture, OverrideMustNameAChildOfTheInstance) {
    Write("catalog.json", R"({"assets": {"w": "templates/w.json", "t": "templates/t.json"}})");
    Write("templates/w.json", R"({"name": "W", "components": [{"type": "Probe"}]})");
    // Probe and value are valid, so the object name is the one thing wrong: w consists of its root
    // W and has no child Hub.
    Write("templates/t.json", R"({"name": "T", "children": [{"template": "template:w",
        "overrides": [{"object": "Hub", "type": "Probe", "fields": {"value": 1}}]}]})");
    auto prepared = Library().PrepareTemplate("t");
    EXPECT_NE(prepared.error.find("template 'w' has no object 'Hub' to override"),
              std::string::npos)
        << prepared.error;
}

}  // namespace
}  // namespace cardrive::platform::testing
