#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cardrive::app {

// Splits one script line into words. Double quotes group a text with spaces (\" and \\ inside
// them stand for themselves); an unquoted # starts a comment. Returns nullopt with a reason
// when a quote is left open.
std::optional<std::vector<std::string>> SplitScriptLine(std::string_view line, std::string& error);

// Whole-text number parsing: "12x" and "" are refused.
std::optional<int> ParseInt(std::string_view text);
std::optional<double> ParseNumber(std::string_view text);

// Every wait a script asks for, in seconds or in frames, is bounded the same way: a day of game
// time at 60 frames per second, so a typo cannot run for days or overflow a frame count.
inline constexpr double kLongestScriptWait = 86400.0;
inline constexpr int kLongestScriptFrames = 86400 * 60;
// Seconds from 0 to kLongestScriptWait; nullopt with the reason ("must not be negative").
std::optional<double> ParseDuration(std::string_view text, std::string& error);
// A frame count from 0 to kLongestScriptFrames; nullopt with the reason.
std::optional<int> ParseFrameCount(std::string_view text, std::string& error);

// The script files a run may read: regular files of at most this size.
inline constexpr std::size_t kLargestScriptFile = 16u * 1024 * 1024;
// Reads a script file, or standard input for "-"; false with the reason (a directory, a FIFO,
// a device, too big, missing).
bool ReadScriptFile(const std::string& path, std::string& text, std::string& error);

}  // namespace cardrive::app
