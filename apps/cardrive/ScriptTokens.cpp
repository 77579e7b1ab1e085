/*
 * Turns script text into words and checked numbers, and loads that text from a file or from
 * standard input. A refusal shows in the return value, and the functions with an error parameter
 * also fill in the reason. The two wait parsers share one bounds check built on the general number
 * parser, and the frame version adds a whole-number test. No state is kept between calls.
 */
#include "ScriptTokens.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iostream>

#include "platform/core/RegularFile.h"

namespace cardrive::app {

std::optional<std::vector<std::string>> SplitScriptLine(std::string_view line, std::string& error) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        if (c == '#') break;
        std::string word;
        if (c == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char q = line[i++];
                // A backslash escapes just a quote or another backslash; before other characters
                // it stays in the word, so "a\b" keeps all three.
                if (q == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    word += line[i++];
                } else if (q == '"') {
                    closed = true;
                    break;
                } else {
                    word += q;
                }
            }
            if (!closed) {
                error = "a double quote is not closed";
                return std::nullopt;
            }
        } else {
            // Quotes and # are ordinary characters once a bare word has begun: a#b is one word,
            // while a #b is a followed by a comment.
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                word += line[i++];
        }
        // An empty pair of quotes still yields a word, an empty one.
        words.push_back(std::move(word));
    }
    return words;
}

std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // An out-of-range value sets ec, and a leading plus or space is refused as well.
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::optional<double> ParseNumber(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::string copy(text);
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    // strtod accepts inf and nan and turns 1e999 into infinity, so the finite test refuses them.
    if (end != copy.c_str() + copy.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

namespace {

// Shared by seconds and frames: a number, not negative, not beyond the longest wait.
std::optional<double> Bounded(std::string_view text, double longest, const char* unit,
                              std::string& error) {
    const auto value = ParseNumber(text);
    const std::string quoted = "'" + std::string(text.substr(0, 40)) + "'";
    if (!value) {
        error = quoted + " is not a number";
    } else if (*value < 0) {
        error = quoted + " must not be negative";
    } else if (*value > longest) {
        std::string most = std::to_string(static_cast<long long>(longest));
        error = quoted + " is longer than a script may wait (at most " + most + " " + unit +
                ", a day of game time)";
    } else {
        return value;
    }
    return std::nullopt;
}

}  // namespace

std::optional<double> ParseDuration(std::string_view text, std::string& error) {
    return Bounded(text, kLongestScriptWait, "s", error);
}

std::optional<int> ParseFrameCount(std::string_view text, std::string& error) {
    const auto frames = Bounded(text, kLongestScriptFrames, "frames", error);
    if (!frames) return std::nullopt;
    // 1e3 passes as 1000 and 2.5 is refused; the bound already checked keeps the cast below within
    // int.
    if (*frames != std::floor(*frames)) {
        error = "'" + std::string(text.substr(0, 40)) + "' is not a whole number of frames";
        return std::nullopt;
    }
    return static_cast<int>(*frames);
}

bool ReadScriptFile(const std::string& path, std::string& text, std::string& error) {
    if (path == "-") {
        // Standard input was asked for by name, so waiting for it is what the caller wants.
        text.clear();
        char buffer[65536];
        // A short last block makes read fail, so gcount decides whether there are still bytes to
        // keep.
        while (std::cin.read(buffer, sizeof buffer) || std::cin.gcount() > 0) {
            text.append(buffer, static_cast<std::size_t>(std::cin.gcount()));
            // Checked after each block, so text exceeds the limit by at most one buffer.
            if (text.size() > kLargestScriptFile) {
                error = "the script on standard input is larger than " +
                        std::to_string(kLargestScriptFile) + " bytes";
                return false;
            }
        }
        return true;
    }
    if (platform::ReadRegularFile(path, kLargestScriptFile, text, error)) return true;
    error = "cannot read the script '" + path + "': " + error;
    return false;
}

}  // namespace cardrive::app
