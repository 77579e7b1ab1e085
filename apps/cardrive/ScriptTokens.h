#pragma once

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

}  // namespace cardrive::app
