/*
 * Turns arbitrary bytes into printable text of limited length. The public functions share
 * AppendEscaped, which copies well-formed UTF-8 as it is, escapes the rest and reports how much
 * input it consumed; the callers compare that with the input size to decide whether to add a note
 * about the cut.
 */
#include "platform/core/TextQuote.h"

namespace cardrive::platform {
namespace {

constexpr const char* kHex = "0123456789ABCDEF";

}  // namespace

// Needs at < text.size(). The bytes E2 82 AC give cp 0x2, then 0x82, then 0x20AC, and the result
// is 3.
std::size_t Utf8CharLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned cp = 0;
    // C0 and C1 could only start overlong forms, and leads above F4 would pass U+10FFFF, so no
    // range takes them.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07u;
    } else {
        return 0;
    }
    if (at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0u) != 0x80u) return 0;
        cp = (cp << 6) | (next & 0x3Fu);
    }
    // Indexed by length: the smallest code point that needs that many bytes. E0 80 80 decodes to
    // 0, below 0x800, and is refused as overlong.
    static constexpr unsigned kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kSmallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return length;
}

namespace {

// Appends text[at...] escaped until `longest` output bytes; returns where it stopped.
// quote: the quote character to escape, or 0 for none.
std::size_t AppendEscaped(std::string& out, std::string_view text, std::size_t longest,
                          char quote) {
    std::size_t at = 0;
    const std::size_t start = out.size();
    // The limit is tested before each character, so no escape or UTF-8 sequence is split and the
    // output may run over. With longest 5 and 4 bytes written, a control character still adds its
    // 6.
    while (at < text.size() && out.size() - start < longest) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (c >= 0x80) {
            if (const std::size_t n = Utf8CharLength(text, at)) {
                out.append(text.substr(at, n));
                at += n;
            } else {
                out += "\\x";
                out += kHex[c >> 4];
                out += kHex[c & 15];
                // Steps over one byte only, so a valid character right after a broken one is still
                // recognised.
                ++at;
            }
            continue;
        }
        switch (c) {
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\\':
                // Without a quote character a backslash stays single, so escapes already in a
                // message are not doubled.
                out += quote != 0 ? "\\\\" : "\\";
                break;
            default:
                // A NUL is no quote: without one, a NUL must still come out escaped.
                if (quote != 0 && c == static_cast<unsigned char>(quote)) {
                    out += '\\';
                    out += quote;
                    break;
                }
                if (c < 0x20 || c == 0x7F) {
                    out += "\\u00";
                    out += kHex[c >> 4];
                    out += kHex[c & 15];
                } else {
                    out += static_cast<char>(c);
                }
        }
        ++at;
    }
    return at;
}

std::string Quoted(std::string_view text, std::size_t longest, char quote) {
    std::string out(1, quote);
    const std::size_t stopped = AppendEscaped(out, text, longest, quote);
    // For 100 plain letters and longest 80 this gives 80 letters, the dots, the quote and "(100
    // bytes)"; a text of exactly 80 gets no note. The size counts input bytes, not escaped output.
    if (stopped < text.size())
        return out + "..." + quote + " (" + std::to_string(text.size()) + " bytes)";
    return out + quote;
}

}  // namespace

std::string QuoteText(std::string_view text, std::size_t longest) {
    return Quoted(text, longest, '"');
}

std::string QuoteName(std::string_view name, std::size_t longest) {
    return Quoted(name, longest, '\'');
}

std::string PrintableLine(std::string_view message, std::size_t longest) {
    std::string out;
    const std::size_t stopped = AppendEscaped(out, message, longest, 0);
    if (stopped < message.size())
        out += "... (cut, " + std::to_string(message.size()) + " bytes in all)";
    return out;
}

}  // namespace cardrive::platform
