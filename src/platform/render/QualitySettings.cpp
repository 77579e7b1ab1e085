/*
 * Turns the project's quality list into a vector of levels that is never empty, and tracks the
 * chosen index. The file path hands its text to the JSON path, which checks entries one by one and
 * ends in SetLevels; input unusable as a whole returns early and leaves the current levels alone.
 * SetLevels keeps the index inside the list, which lets Current() index without a check. Only
 * SetQualityLevel raises onChanged.
 */
#include "platform/render/QualitySettings.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/Log.h"

namespace cardrive::platform {

namespace {
// Values follow the field order of QualityLevel: name, shadows, antiAliasing, resolutionScale,
// edgeSmoothing. Reordering those fields means reordering these too.
std::vector<QualityLevel> BuiltInLevels() {
    return {{"Low", false, 0, 0.75f, false},
            {"Medium", true, 0, 1.0f, true},
            {"High", true, 4, 1.0f, true}};
}
}  // namespace

QualitySettings::QualitySettings() : _levels(BuiltInLevels()) {}

void QualitySettings::SetLevels(std::vector<QualityLevel> levels) {
    if (levels.empty()) {
        Log::Warning("no quality levels given; keeping the built-in Low, Medium and High");
        levels = BuiltInLevels();
    }
    _levels = std::move(levels);
    // Index 2 with a new list of two levels becomes 1. No event is raised here, even when the
    // index moves.
    _current = std::clamp(_current, 0, static_cast<int>(_levels.size()) - 1);
}

void QualitySettings::LoadFromProjectJson(std::string_view projectJson, const std::string& source) {
    // With exceptions turned off, malformed text gives a discarded value, which the next check
    // catches.
    const auto json = nlohmann::json::parse(projectJson, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        Log::Error(source + ": not a JSON object; keeping the built-in quality levels");
        return;
    }
    // The JSON object is const, so operator[] must not be used on a missing key; each read is
    // preceded by contains.
    if (!json.contains("qualityLevels")) {
        Log::Warning(source + ": no \"qualityLevels\"; keeping the built-in quality levels");
        return;
    }
    const auto& list = json["qualityLevels"];
    if (!list.is_array()) {
        Log::Error(source + ": \"qualityLevels\" must be a list; keeping the built-in levels");
        return;
    }
    std::vector<QualityLevel> levels;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& e = list[i];
        const std::string where = source + ": qualityLevels[" + std::to_string(i) + "]";
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string()) {
            Log::Error(where + " needs a \"name\" text; skipped");
            // Later entries move up: if entry 0 is skipped, entry 1 becomes level 0.
            continue;
        }
        QualityLevel level;
        level.name = e["name"].get<std::string>();
        // An optional field that is absent or of the wrong type silently keeps the default from
        // QualityLevel.
        if (e.contains("shadows") && e["shadows"].is_boolean())
            level.shadows = e["shadows"].get<bool>();
        if (e.contains("antiAliasing") && e["antiAliasing"].is_number_integer()) {
            level.antiAliasing = std::clamp(e["antiAliasing"].get<int>(), 0, 8);
        }
        if (e.contains("edgeSmoothing") && e["edgeSmoothing"].is_boolean())
            level.edgeSmoothing = e["edgeSmoothing"].get<bool>();
        if (e.contains("resolutionScale") && e["resolutionScale"].is_number()) {
            // A scale of 0.1 becomes 0.25 and 2 becomes 1.
            level.resolutionScale = std::clamp(e["resolutionScale"].get<float>(), 0.25f, 1.0f);
        }
        levels.push_back(std::move(level));
    }
    // If every entry was skipped the list is empty, and SetLevels falls back to the built-in
    // levels.
    SetLevels(std::move(levels));
}

void QualitySettings::LoadFromProjectFile(const std::string& path) {
    std::ifstream file(path);
    if (!file) {
        Log::Error("project file '" + path + "' not found; keeping the built-in quality levels");
        return;
    }
    std::stringstream text;
    text << file.rdbuf();
    LoadFromProjectJson(text.str(), path);
}

std::vector<std::string> QualitySettings::names() const {
    std::vector<std::string> out;
    for (const auto& level : _levels) out.push_back(level.name);
    return out;
}

void QualitySettings::SetQualityLevel(int index) {
    const int last = static_cast<int>(_levels.size()) - 1;
    // The list is never empty, so last is at least 0 and the clamp range is valid. With three
    // levels, 7 becomes 2 and -1 becomes 0.
    int fixed = std::clamp(index, 0, last);
    if (fixed != index) {
        Log::Warning("quality level " + std::to_string(index) + " does not exist (0.." +
                     std::to_string(last) + "); using " + std::to_string(fixed));
    }
    if (fixed == _current) return;
    // Stored before the event, so listeners that read Current() see the new level.
    _current = fixed;
    onChanged.Invoke(_current);
}

}  // namespace cardrive::platform
