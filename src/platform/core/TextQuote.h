#pragma once
// Texts from data files, saves and scripts go into messages through these, so a NUL, a control
// character, a broken UTF-8 byte or a 50 MB text can neither cut a report short nor flood it.
#include <cstddef>
#include <string>
#include <string_view>

namespace cardrive::platform {

// The text in double quotes, with quotes, backslashes, control characters and bytes that are not
// UTF-8 escaped (\n, \t, \u0000, \xFF), and cut after `longest` bytes with its full length
// noted: "abcdef..." (52428800 bytes).
std::string QuoteText(std::string_view text, std::size_t longest = 80);
// The same in single quotes, the way messages name fields, members and keys: 'price'.
std::string QuoteName(std::string_view name, std::size_t longest = 80);

// A whole message made safe to print on one line: the same escapes without the quotes, cut after
// `longest` bytes.
std::string PrintableLine(std::string_view message, std::size_t longest = 4000);

// Length of the well-formed UTF-8 character at text[at] (1 for ASCII), or 0 when the bytes there
// are not one: a stray continuation byte, an overlong form, a surrogate, past U+10FFFF or cut off.
std::size_t Utf8CharLength(std::string_view text, std::size_t at);

}  // namespace cardrive::platform
