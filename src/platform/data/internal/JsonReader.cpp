/*
 * Turns the text of a data file into a JSON tree plus a table saying where its values start, and
 * reads such files from disk. Parsing runs in two passes: the parser builds the tree and lists
 * start positions as it goes, then a walk over the finished tree pairs that list with the
 * addresses of the values. The pairing holds only while both passes visit values in the same
 * order. Syntax errors travel as an exception inside the parser and come out of the parse call as
 * a null result and a message.
 */
#include "platform/data/internal/JsonReader.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/core/RegularFile.h"
#include "platform/core/TextQuote.h"

namespace cardrive::platform::data {

namespace {

// Thrown from any depth of the recursion and caught in JsonDocument::Parse, so the parsing methods
// need no error returns.
struct ParseFailure {
    TextPosition where;
    std::string what;
};

// A small recursive-descent JSON parser that notes where every value starts. Positions are
// recorded in document order and matched to the finished tree afterwards, because values move
// while their parents grow.
class Parser {
  public:
    // Keeps a view, not a copy, so the text must outlive the parser. The cursor is never rewound
    // to the start, so one parser reads one document.
    explicit Parser(std::string_view text) : _text(text) {}

    // Accepts exactly one value with optional white space around it. Empty text fails in
    // ParseValue, and a second value after the first is an error.
    Json ParseDocument() {
        SkipSpace();
        Json root = ParseValue(0);
        SkipSpace();
        if (_at < _text.size()) Fail("unexpected text after the end of the document");
        return root;
    }

    // Holds one entry per parsed value, a container before its contents. Member names get no
    // entry.
    std::vector<TextPosition>& Positions() { return _positions; }

  private:
    // Bounds the recursion here and in AssignPositions, so a deeply nested file gives an error
    // instead of exhausting the stack. The root has depth 0, so 201 arrays inside one another pass
    // and the 202nd fails.
    static constexpr int kMaxDepth = 200;

    [[noreturn]] void Fail(std::string what) { throw ParseFailure{Here(), std::move(what)}; }
    // Columns start at 1 and count bytes, so a two-byte character earlier on the line moves the
    // column by two.
    TextPosition Here() const { return {_line, static_cast<int>(_at - _lineStart) + 1}; }

    bool AtEnd() const { return _at >= _text.size(); }
    // The '\0' at the end matches no token, so callers can compare without checking for the end
    // first.
    char Peek() const { return AtEnd() ? '\0' : _text[_at]; }
    // Must not be called at the end, since it reads the current byte. Stepping through here keeps
    // the line count and line start right when a newline is passed.
    void Advance() {
        if (_text[_at] == '\n') {
            ++_line;
            _lineStart = _at + 1;
        }
        ++_at;
    }

    void SkipSpace() {
        while (!AtEnd()) {
            char c = Peek();
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
                Advance();
            } else {
                break;
            }
        }
    }

    void Expect(char c, const char* what) {
        if (Peek() != c) Fail(std::string("expected ") + what + Found());
        Advance();
    }

    std::string Found() const {
        if (AtEnd()) return " but the file ends";
        return " but found " + QuoteName(_text.substr(_at, 1));
    }

    Json ParseValue(int depth) {
        if (depth > kMaxDepth) Fail("values nested too deeply");
        // Recorded before descending, so a parent precedes its children: [5, [6]] on one line
        // lists columns 1, 2, 5 and 6. AssignPositions depends on this order.
        _positions.push_back(Here());
        switch (Peek()) {
            case '{':
                return ParseObject(depth);
            case '[':
                return ParseArray(depth);
            case '"':
                return Json(ParseString());
            case 't':
                Word("true");
                return Json(true);
            case 'f':
                Word("false");
                return Json(false);
            case 'n':
                Word("null");
                return Json(nullptr);
            default:
                if (Peek() == '-' || (Peek() >= '0' && Peek() <= '9')) return ParseNumber();
                Fail("expected a value" + Found());
        }
    }

    // Checks only the leading letters. In "truest" the word matches, and the caller then rejects
    // the leftover "st" as unexpected text.
    void Word(std::string_view word) {
        if (_text.substr(_at, word.size()) != word) Fail("expected a value" + Found());
        for (std::size_t i = 0; i < word.size(); ++i) Advance();
    }

    Json ParseObject(int depth) {
        Json object = Json::object();
        Advance();  // {
        SkipSpace();
        if (Peek() == '}') {
            Advance();
            return object;
        }
        for (;;) {
            SkipSpace();
            if (Peek() != '"') Fail("expected a member name in double quotes" + Found());
            // Saved because the cursor is past the name by the time a duplicate is noticed.
            TextPosition keyAt = Here();
            std::string key = ParseString();
            // Besides being ambiguous, a repeated name would overwrite a value whose position is
            // already listed, leaving more positions than values and shifting the places of those
            // that follow.
            if (object.contains(key))
                throw ParseFailure{keyAt, "member " + QuoteName(key) + " appears twice"};
            SkipSpace();
            Expect(':', "':' after a member name");
            SkipSpace();
            object[key] = ParseValue(depth + 1);
            SkipSpace();
            if (Peek() == ',') {
                Advance();
                // The next round insists on a name, so a trailing comma as in {"a": 1,} is an
                // error.
                continue;
            }
            Expect('}', "',' or '}'");
            return object;
        }
    }

    Json ParseArray(int depth) {
        Json array = Json::array();
        Advance();  // [
        SkipSpace();
        if (Peek() == ']') {
            Advance();
            return array;
        }
        for (;;) {
            SkipSpace();
            // A ']' straight after a comma is not a value, so [1,] fails here.
            array.push_back(ParseValue(depth + 1));
            SkipSpace();
            if (Peek() == ',') {
                Advance();
                continue;
            }
            Expect(']', "',' or ']'");
            return array;
        }
    }

    unsigned ParseHex4() {
        unsigned value = 0;
        for (int i = 0; i < 4; ++i) {
            char c = Peek();
            // Each digit shifts the earlier ones up by four bits: "00e9" gives 0xE9.
            value <<= 4;
            if (c >= '0' && c <= '9') {
                value |= static_cast<unsigned>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                value |= static_cast<unsigned>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                value |= static_cast<unsigned>(c - 'A' + 10);
            } else {
                Fail("expected four hex digits after \\u");
            }
            Advance();
        }
        return value;
    }

    // Splits the code point into six-bit groups behind a lead byte that tells the length. For
    // example 0xE9 becomes C3 A9, and 0x1F600 becomes F0 9F 98 80. Surrogates must be combined or
    // refused before this, as they have no valid UTF-8 form.
    static void AppendUtf8(std::string& out, unsigned cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // Every later use of a text, from messages to the JSON library, relies on it being UTF-8.
    void CopyUtf8Sequence(std::string& out) {
        // A length of 0 marks a malformed sequence at the cursor.
        const std::size_t length = Utf8CharLength(_text, _at);
        if (length == 0) {
            static const char* kHex = "0123456789ABCDEF";
            const auto byte = static_cast<unsigned char>(Peek());
            Fail(std::string("invalid UTF-8 in a text (byte 0x") + kHex[byte >> 4] +
                 kHex[byte & 15] + "); data files must be UTF-8");
        }
        out.append(_text.substr(_at, length));
        // Moves the cursor directly rather than through Advance: a valid multi-byte sequence
        // contains no newline, so the line count cannot change.
        _at += length;
    }

    std::string ParseString() {
        Advance();  // opening quote
        std::string out;
        for (;;) {
            if (AtEnd()) Fail("the text is not closed with '\"'");
            char c = Peek();
            if (c == '"') {
                Advance();
                return out;
            }
            // Tested before the general control character check, so a forgotten quote gets its own
            // message and is reported on the line where it was forgotten.
            if (c == '\n') Fail("the text is not closed with '\"' before the end of the line");
            if (static_cast<unsigned char>(c) < 0x20) Fail("control character inside a text");
            if (static_cast<unsigned char>(c) >= 0x80) {
                CopyUtf8Sequence(out);
                continue;
            }
            if (c != '\\') {
                out += c;
                Advance();
                continue;
            }
            Advance();
            char e = Peek();
            // Has to come before the next Advance, which would read past the text when a backslash
            // is its last byte.
            if (AtEnd()) Fail("the text is not closed with '\"'");
            Advance();
            switch (e) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    unsigned cp = ParseHex4();
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        if (Peek() != '\\') Fail("a lone surrogate in \\u escape");
                        Advance();
                        if (Peek() != 'u') Fail("a lone surrogate in \\u escape");
                        Advance();
                        unsigned low = ParseHex4();
                        if (low < 0xDC00 || low > 0xDFFF) Fail("a lone surrogate in \\u escape");
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                        Fail("a lone surrogate in \\u escape");
                    }
                    AppendUtf8(out, cp);
                    break;
                }
                default:
                    Fail("unknown escape " + QuoteName(std::string("\\") + e));
            }
        }
    }

    // Checks the JSON number grammar by hand, then converts the accepted span. Numbers without
    // fraction or exponent become 64-bit integers where they fit; the others become doubles, so 2
    // and 2.0 have different JSON types.
    Json ParseNumber() {
        std::size_t start = _at;
        bool isFloat = false;
        if (Peek() == '-') Advance();
        // A leading zero ends the integer part, so in 012 the number is 0 and the caller stumbles
        // over the 1.
        if (Peek() == '0') {
            Advance();
        } else if (Peek() >= '1' && Peek() <= '9') {
            while (Peek() >= '0' && Peek() <= '9') Advance();
        } else {
            Fail("expected a digit" + Found());
        }
        if (Peek() == '.') {
            isFloat = true;
            Advance();
            if (!(Peek() >= '0' && Peek() <= '9')) Fail("expected a digit after '.'" + Found());
            while (Peek() >= '0' && Peek() <= '9') Advance();
        }
        if (Peek() == 'e' || Peek() == 'E') {
            isFloat = true;
            Advance();
            if (Peek() == '+' || Peek() == '-') Advance();
            if (!(Peek() >= '0' && Peek() <= '9'))
                Fail("expected a digit in the exponent" + Found());
            while (Peek() >= '0' && Peek() <= '9') Advance();
        }
        std::string_view digits = _text.substr(start, _at - start);
        if (!isFloat) {
            std::int64_t value = 0;
            auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
            // An integer too large for 64 bits, such as 9223372036854775808, falls through and is
            // read as a double, losing exactness but not failing.
            if (ec == std::errc() && end == digits.data() + digits.size()) return Json(value);
        }
        // strtod needs a terminated string, which a view into the text does not provide.
        std::string copy(digits);
        const double value = std::strtod(copy.c_str(), nullptr);
        // 1e400 reads as infinity, which no field of the game can hold and JSON cannot write back.
        if (!std::isfinite(value)) {
            // Points the error at the first character of the number. A number spans no newline, so
            // the line start is still right.
            _at = start;
            Fail("the number " + copy.substr(0, 40) + " is out of range");
        }
        return Json(value);
    }

    std::string_view _text;
    std::size_t _at = 0;
    // Offset of the current line's first byte, from which columns are computed.
    std::size_t _lineStart = 0;
    int _line = 1;
    std::vector<TextPosition> _positions;
};

// Visits values in the order the parser met them.
void AssignPositions(const Json& value, const std::vector<TextPosition>& order, std::size_t& next,
                     std::unordered_map<const Json*, TextPosition>& out) {
    // Keyed by address, so the tree must already be in its final place and must not change
    // afterwards. The ordered JSON type keeps members in file order, which makes this walk match
    // the parser's; a sorting type would mix up the positions.
    if (next < order.size()) out[&value] = order[next];
    ++next;
    if (value.is_object()) {
        for (const auto& member : value.items()) AssignPositions(member.value(), order, next, out);
    } else if (value.is_array()) {
        for (const auto& element : value) AssignPositions(element, order, next, out);
    }
}

}  // namespace

// Looks up by address, not by content: a copy of a value is unknown here even if it is equal.
TextPosition JsonDocument::PositionOf(const Json& value) const {
    auto it = _positions.find(&value);
    return it == _positions.end() ? TextPosition{} : it->second;
}

std::string JsonDocument::Where(const Json& value) const {
    TextPosition p = PositionOf(value);
    // Real lines start at 1, so 0 means the position is unknown and the file name alone is
    // returned.
    if (p.line == 0) return _file;
    return _file + ":" + std::to_string(p.line) + ":" + std::to_string(p.column);
}

// The file name only labels messages; nothing is opened here. On success error is left untouched,
// so callers should test the returned pointer.
std::shared_ptr<JsonDocument> JsonDocument::Parse(std::string file, std::string_view text,
                                                  std::string& error) {
    auto doc = std::make_shared<JsonDocument>();
    doc->_file = std::move(file);
    Parser parser(text);
    try {
        doc->_root = parser.ParseDocument();
    } catch (const ParseFailure& failure) {
        error = doc->_file + ":" + std::to_string(failure.where.line) + ":" +
                std::to_string(failure.where.column) + ": malformed JSON: " + failure.what;
        return nullptr;
    }
    std::size_t next = 0;
    doc->_positions.reserve(parser.Positions().size());
    // Runs after the root is stored in the heap-allocated document, because the addresses taken
    // here must stay valid as long as the document lives.
    AssignPositions(doc->_root, parser.Positions(), next, doc->_positions);
    return doc;
}

// Drops the reader's explanation, so callers learn only whether it worked.
bool ReadTextFile(const std::string& path, std::string& out) {
    std::string ignored;
    return ReadRegularFile(path, kLargestDataFile, out, ignored);
}

}  // namespace cardrive::platform::data
