#include <gtest/gtest.h>

#include <string>

#include "platform/core/TextQuote.h"

namespace cardrive::platform {
namespace {

using namespace std::string_literals;

// What may not survive into a printed message: a NUL cuts a C string short, a newline or a
// broken UTF-8 byte makes the report unreadable.
bool Printable(const std::string& s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x20 || c == 0x7F) return false;
        if (c >= 0x80) {
            const std::size_t n = Utf8CharLength(s, i);
            if (n == 0) return false;
            i += n - 1;
        }
    }
    return true;
}

struct EscapeCase {
    const char* name;
    std::string text;
    std::string line;    // PrintableLine
    std::string quoted;  // QuoteName
};

TEST(TextQuoteTest, ControlCharactersAndBrokenBytesComeOutEscaped) {
    const EscapeCase cases[] = {
        {"nul", "a\0b"s, "a\\u0000b", "'a\\u0000b'"},
        {"leading nul", "\0"s, "\\u0000", "'\\u0000'"},
        {"newline and tab", "a\nb\tc", "a\\nb\\tc", "'a\\nb\\tc'"},
        {"escape and delete", "\x1b\x7f", "\\u001B\\u007F", "'\\u001B\\u007F'"},
        {"broken utf-8", "\xff\xc3", "\\xFF\\xC3", "'\\xFF\\xC3'"},
        {"utf-8 kept", "\xc3\xa9", "\xc3\xa9", "'\xc3\xa9'"},
        {"quote", "it's", "it's", "'it\\'s'"},
    };
    for (const EscapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PrintableLine(c.text), c.line);
        EXPECT_EQ(QuoteName(c.text), c.quoted);
        EXPECT_TRUE(Printable(PrintableLine(c.text)));
    }
}

// Messages pass through PrintableLine at every layer that collects them, so a second pass must
// change nothing.
TEST(TextQuoteTest, PrintableLineTwiceIsPrintableLineOnce) {
    for (const std::string& text : {"Prefab\0Item"s, "a\\b"s, "\xff\n"s}) {
        EXPECT_EQ(PrintableLine(PrintableLine(text)), PrintableLine(text));
    }
}

TEST(TextQuoteTest, LongTextsAreCutWithTheirLength) {
    const std::string huge(50u << 20, 'x');
    const std::string quoted = QuoteText(huge);
    EXPECT_LT(quoted.size(), 200u);
    EXPECT_NE(quoted.find("(52428800 bytes)"), std::string::npos);
    EXPECT_LT(PrintableLine(huge).size(), 4100u);
}

}  // namespace
}  // namespace cardrive::platform
