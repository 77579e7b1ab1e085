/*
 * Prepares the scenes and assets a strict content library names, then the leftover JSON files on
 * disk, and collects the problems in one report. Preparation errors come back as text, which is
 * split into lines and passed to the report; content rules run last and write to the same report.
 * A set of file names shared by these passes keeps the loose-file pass from preparing a file
 * again.
 */
#include "platform/data/ContentCheck.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <set>

#include "platform/core/TextQuote.h"
#include "platform/data/ContentLibrary.h"
#include "platform/data/TypeRegistry.h"

namespace cardrive::platform {

void ContentCheckReport::Error(std::string message) {
    // Rules quote texts from data files; whatever they hold, the report stays printable whole.
    message = PrintableLine(message);
    // Compared after the conversion, so a problem met through several scenes or assets is listed
    // and counted once.
    if (std::find(errors.begin(), errors.end(), message) == errors.end()) {
        errors.push_back(std::move(message));
    }
}

std::string ContentCheckReport::Text() const {
    std::string text;
    for (const std::string& e : errors) text += "error: " + e + "\n";
    text += "content check: " + std::to_string(checkedFiles.size()) + " files, " +
            std::to_string(errors.size()) + (errors.size() == 1 ? " error" : " errors") + "\n";
    return text;
}

namespace {

// Splits a preparation's error text (one problem a line) into the report.
void AddErrors(ContentCheckReport& report, const std::string& text) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        // Blank lines add nothing: "a\n\nb" reports "a", skips the empty span at 2, then reports
        // "b".
        if (end > start) report.Error(text.substr(start, end - start));
        start = end + 1;
    }
}

std::vector<std::string> DataFilesUnder(const std::string& root, const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    std::error_code ec;
    const fs::path base = fs::path(root) / folder;
    // A missing folder gives an empty list, not an error.
    if (!fs::is_directory(base, ec)) return files;
    for (fs::recursive_directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec) && it->path().extension() == ".json") {
            // Relative with forward slashes, the form compared with the library's file names in
            // the checked set.
            files.push_back(fs::relative(it->path(), root, ec).generic_string());
        }
    }
    // Directory iteration order is unspecified; sorting keeps the report's order repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

ContentCheckReport CheckContent(const std::string& assetsRoot, const TypeRegistry& types) {
    ContentCheckReport report;
    ContentLibrary library(assetsRoot, types);
    library.SetStrict(true);
    for (const std::string& e : library.OpenErrors()) report.Error(e);

    std::set<std::string> checked;
    auto note = [&](const std::string& file) {
        // Two keys sharing a file count it once, yet each key is still prepared.
        if (checked.insert(file).second) report.checkedFiles.push_back(file);
    };

    for (const std::string& scene : library.SceneNames()) {
        note(library.SceneFile(scene));
        AddErrors(report, library.PrepareScene(scene).error);
    }
    for (const std::string& key : library.AssetKeys()) {
        note(library.AssetFile(key));
        AddErrors(report, library.PrepareAsset(key).error);
    }
    for (const char* folder : {"scenes", "templates", "data"}) {
        for (const std::string& file : DataFilesUnder(library.Root(), folder)) {
            if (checked.count(file)) continue;
            note(file);
            AddErrors(report, library.PrepareFile(file).error);
        }
    }
    for (const NamedContentRule& rule : types.ContentRules()) {
        try {
            rule.rule(library, report);
        } catch (const std::exception& e) {
            // A throwing rule becomes an error here, and the rules after it still run.
            report.Error("content rule '" + rule.name + "' stopped: " + e.what());
        }
    }
    return report;
}

}  // namespace cardrive::platform
