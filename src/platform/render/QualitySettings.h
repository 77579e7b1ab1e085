#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"

namespace cardrive::platform {

struct QualityLevel {
    std::string name;
    bool shadows = true;
    int antiAliasing = 0;          // samples: 0, 2, 4 or 8
    float resolutionScale = 1.0f;  // of the window size, 0.25 .. 1
    // A filter over the finished picture that softens stair-stepped edges: far cheaper than
    // multisampling on a software renderer.
    bool edgeSmoothing = false;
};

// The graphics quality levels (from assets/project.json "qualityLevels") and the current one.
// Only the index is stored by the game's settings; the levels are project data.
class QualitySettings {
  public:
    QualitySettings();  // Low, Medium, High until levels are loaded

    // Reads "qualityLevels" from the text of project.json. A missing key keeps the built-in
    // levels; a bad entry is skipped; both with a message naming `source`.
    void LoadFromProjectJson(std::string_view projectJson, const std::string& source);
    // The same from a file path.
    void LoadFromProjectFile(const std::string& path);
    void SetLevels(std::vector<QualityLevel> levels);

    const std::vector<QualityLevel>& levels() const { return _levels; }
    std::vector<std::string> names() const;
    int GetQualityLevel() const { return _current; }
    const QualityLevel& Current() const { return _levels[static_cast<std::size_t>(_current)]; }
    // An index outside the levels is clamped, with a warning. Raises onChanged when it moved.
    void SetQualityLevel(int index);

    Event<int> onChanged;

  private:
    std::vector<QualityLevel> _levels;
    int _current = 0;
};

}  // namespace cardrive::platform
