// Bytes and numbers a data file can hold that the game must refuse with a message saying where,
// never with a crash, a cut-off report or a value the game cannot live with.
#include <gtest/gtest.h>

#include <string>

#include "platform/data/ContentCheck.h"
#include "support/ContentFixture.h"

namespace cardrive::platform::testing {
namespace {

using namespace std::string_literals;

// One broken file and the error it must cause. The test compares file with data/r.json to pick the
// asset to load; any other path loads the template t.
struct FaultCase {
    const char* name;
    std::string file;      // templates/t.json (a template) or data/r.json (a Price record)
    std::string contents;  // may hold any byte
    const char* expected;  // a fragment of the error, with file, line and column
};

// Puts the fields straight after the type of a single Probe component. The fixed text in front is
// 47 characters long, so the fields begin at column 48 and what follows "value": at column 57, as
// several cases expect. Changing this prefix shifts those columns.
std::string Component(const std::string& fields) {
    return R"({"name": "T", "components": [{"type": "Probe", )" + fields + "}]}";
}

// gtest finds this by argument-dependent lookup when it prints a parameter; without it the struct
// would be dumped as raw bytes.
void PrintTo(const FaultCase& c, std::ostream* out) {
    *out << c.name;
}

class DataFaultTest : public ContentFixture, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(DataFaultTest, IsAnErrorThatSaysWhere) {
    const FaultCase& c = GetParam();
    Write("catalog.json", R"({"assets": {"t": "templates/t.json", "r": "data/r.json"}})");
    // Both assets start out valid and the faulty contents then replace one of them, so the error
    // can only come from the bytes under test.
    Write("templates/t.json", R"({"name": "T"})");
    Write("data/r.json", R"({"record": "Price", "price": 1})");
    Write(c.file, c.contents);
    // Strict reading turns an unknown field into an error, which NulInAnUnknownField relies on;
    // otherwise the field would be skipped with a warning.
    Library().SetStrict(true);  // as the content check reads

    const auto prepared = Library().PrepareAsset(c.file == "data/r.json" ? "r" : "t");
    EXPECT_FALSE(prepared);
    EXPECT_NE(prepared.error.find(c.expected), std::string::npos) << prepared.error;
    // Whatever the file holds, the message is one printable line of reasonable length.
    EXPECT_EQ(prepared.error.find('\0'), std::string::npos);
    EXPECT_EQ(prepared.error.find('\n'), std::string::npos) << prepared.error;
    // The HugeText cases put 5 MiB into a field, so this limit holds only if the message quotes a
    // short piece of the value.
    EXPECT_LT(prepared.error.size(), 1000u);

    // The content check reports the same and always ends with its summary.
    const ContentCheckReport report = CheckContent(Root(), types);
    EXPECT_FALSE(report.Ok());
    // CheckContent is given the root directory and the types, not the library used above, yet it
    // has to report the same place and wording.
    EXPECT_NE(report.Text().find(c.expected), std::string::npos) << report.Text();
    EXPECT_NE(report.Text().find("content check: "), std::string::npos) << report.Text();
}

// 5 * 1024 * 1024 is 5242880, the byte count HugeTextIsCounted expects in the message; change both
// together.
const std::string kHuge(5 * 1024 * 1024, 'x');

// Numbers are refused at two stages. 1e400 is beyond a double, so the parser calls the JSON
// malformed; 1e39 parses but passes the float limit of about 3.4e38, so the error names the
// object, component and field. In the same vector -3e38 still fits. For bad UTF-8 the column is
// that of the sequence's first byte: in Utf8CutShort, \xe2 follows a space, a quote, a and b,
// hence 2:5. The s suffix on RawNulInAText keeps the text after the NUL, where a plain literal
// would end.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataFaultTest,
    ::testing::Values(
        FaultCase{"BadUtf8Byte", "templates/t.json", "{\"name\": \"T\xff\"}",
                  "templates/t.json:1:12: malformed JSON: invalid UTF-8 in a text (byte 0xFF)"},
        FaultCase{"Utf8CutShort", "templates/t.json", "{\"name\":\n \"ab\xe2\x82\"}",
                  "templates/t.json:2:5: malformed JSON: invalid UTF-8"},
        FaultCase{"OverlongUtf8", "templates/t.json", "{\"name\": \"\xc0\xaf\"}",
                  "templates/t.json:1:11: malformed JSON: invalid UTF-8 in a text (byte 0xC0)"},
        FaultCase{"Utf8Surrogate", "data/r.json",
                  "{\"record\": \"Price\", \"title\": \"\xed\xa0\x80\"}",
                  "data/r.json:1:31: malformed JSON: invalid UTF-8 in a text (byte 0xED)"},
        FaultCase{"BadUtf8InAMemberName", "templates/t.json", "{\"na\x80me\": \"T\"}",
                  "templates/t.json:1:5: malformed JSON: invalid UTF-8"},
        FaultCase{"RawNulInAText", "templates/t.json", "{\"name\": \"a\0b\"}"s,
                  "templates/t.json:1:12: malformed JSON: control character inside a text"},
        FaultCase{"EscapedNulInAText", "templates/t.json", Component(R"("value": "a\u0000b")"),
                  "field 'value': expects a whole number, found the text \"a\\u0000b\""},
        FaultCase{"NulInAnUnknownField", "templates/t.json", Component(R"("a\u0000b": 1)"),
                  "unknown field 'a\\u0000b'"},
        FaultCase{"NulInAnUnknownRecordType", "data/r.json",
                  R"({"record": "Pri\u0000ce", "price": 1})", "unknown record type 'Pri\\u0000ce'"},
        FaultCase{"HugeText", "templates/t.json", Component(R"("value": ")" + kHuge + "\""),
                  "found the text \"xxxxxxxxxx"},
        FaultCase{"HugeTextIsCounted", "templates/t.json",
                  Component(R"("value": ")" + kHuge + "\""), "...\" (5242880 bytes)"},
        FaultCase{"HugeIntLiteral", "templates/t.json", Component(R"("value": 1e400)"),
                  "templates/t.json:1:57: malformed JSON: the number 1e400 is out of range"},
        FaultCase{"HugeNegativeFloat", "templates/t.json", Component(R"("speed": -1e400)"),
                  "templates/t.json:1:57: malformed JSON: the number -1e400 is out of range"},
        FaultCase{"FloatBeyondFloat", "templates/t.json", Component(R"("speed": 1e39)"),
                  "templates/t.json:1:57: object 'T', component Probe, field 'speed': the number "
                  "1e+39 does not fit a float"},
        FaultCase{"VectorBeyondFloat", "templates/t.json",
                  Component(R"("offset": [0, -3e38, 1e39])"),
                  "templates/t.json:1:69: object 'T', component Probe, field 'offset': the number "
                  "1e+39 does not fit a float"},
        FaultCase{"IntBeyondInt", "data/r.json", R"({"record": "Price", "price": 3000000000})",
                  "data/r.json:1:30: record Price, field 'price': the number 3000000000 does not "
                  "fit an int"},
        FaultCase{"BindingArgBeyondInt", "templates/t.json",
                  R"({"name": "T", "id": "t", "components": [{"type": "Probe", "_onClick": )"
                  R"({"target": "#t:Probe", "call": "Add", "arg": 5000000000}}]})",
                  "templates/t.json:1:116: object 'T', component Probe, field '_onClick': "
                  "operation 'Add' takes a whole number, found the whole number 5000000000"},
        FaultCase{"NegativePrice", "data/r.json", "{\"record\": \"Price\",\n \"price\": -5}",
                  "data/r.json:2:11: record Price, field 'price': must be at least 0, found -5"}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cardrive::platform::testing
