// Replaces one data file of a copy of the game's assets with the input and checks the content
// the way `cardrive --check-content` does, then prepares the file the way the running game
// does. Built twice: over the scenes, templates and records, and over project.json and
// catalog.json. The input is "relative/path\n" and the file's bytes; a path that names no file
// of the set writes a new one.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "AllGameTypes.h"
#include "FuzzSupport.h"
#include "platform/PlatformTypes.h"
#include "platform/core/Log.h"
#include "platform/data/ContentCheck.h"
#include "platform/data/ContentLibrary.h"
#include "platform/data/DocumentCache.h"
#include "platform/data/TypeRegistry.h"
#include "shell/ParsedContent.h"

namespace {

using namespace cardrive;
using namespace cardrive::platform;

// Messages quote what they complain about; past this a message is echoing the input back.
constexpr std::size_t kLongestMessage = 4096;

struct Fixture {
    TypeRegistry types;
    fuzz::ScratchAssets assets{CARDRIVE_ASSETS_DIR};
    // All but the input's file are the same for every input: the loader and the content rules
    // parse those once for the whole run instead of once an input.
    DocumentCache documents;
    ParsedContentCache parsed;
    Fixture() {
        // What RegisterEveryType does, without linking the engine's composition and its window.
        RegisterPlatformTypes(types);
        RegisterAllGameTypes(types);
        Log::SetSink([](LogLevel, std::string_view) {});
        UseDocumentCache(&documents);
        UseParsedContentCache(&parsed);
        // Every file as it stays, kept; then nothing more, so an input's file neither replaces
        // the file as shipped nor stays behind as a leak in libFuzzer's eyes.
        (void)CheckContent(assets.Root(), types);
        documents.Seal();
        parsed.Seal();
    }
    ~Fixture() {
        UseDocumentCache(nullptr);
        UseParsedContentCache(nullptr);
    }
};

bool InSet(const fuzz::ScratchAssets& assets, const std::string& path) {
#ifdef FUZZ_FILES_CATALOG
    (void)assets;
    return path == "project.json" || path == "catalog.json";
#else
    return path != "project.json" && path != "catalog.json" && assets.Has(path);
#endif
}

#ifdef FUZZ_FILES_CATALOG
constexpr const char* kNewFile = "catalog.json";
#else
constexpr const char* kNewFile = "scenes/fuzzed.json";
#endif

// What `--check-content` does, narrowed to what one changed file can reach: the catalog and
// project are checked whole, a data file is prepared with everything it refers to, and the
// game's own content rules run over the library either way.
ContentCheckReport Check(const Fixture& fixture, const std::string& path) {
#ifdef FUZZ_FILES_CATALOG
    (void)path;
    return CheckContent(fixture.assets.Root(), fixture.types);
#else
    ContentCheckReport report;
    ContentLibrary library(fixture.assets.Root(), fixture.types);
    library.SetStrict(true);
    for (const std::string& e : library.OpenErrors()) report.Error(e);
    report.checkedFiles.push_back(path);
    const std::string error = library.PrepareFile(path).error;
    std::size_t start = 0;
    while (start < error.size()) {
        const std::size_t end = std::min(error.find('\n', start), error.size());
        if (end > start) report.Error(error.substr(start, end - start));
        start = end + 1;
    }
    for (const NamedContentRule& rule : fixture.types.ContentRules()) {
        try {
            rule.rule(library, report);
        } catch (const std::exception& e) {
            report.Error("content rule '" + rule.name + "' stopped: " + e.what());
        }
    }
    return report;
#endif
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Fixture fixture;
    fuzz::FileInput input = fuzz::SplitFileInput(data, size);
    if (!InSet(fixture.assets, input.path)) input.path = kNewFile;
    if (fuzz::KnownFault("utf8") && !fuzz::IsValidUtf8(input.bytes)) return 0;
    fixture.assets.Replace(input.path, input.bytes);

    const ContentCheckReport report = Check(fixture, input.path);
    const std::string text = report.Text();
    if (!fuzz::KnownFault("nul") && text.find('\0') != std::string::npos)
        fuzz::Fail("the content report holds a NUL, so printing it cuts it off");
    if (!fuzz::KnownFault("echo")) {
        for (const std::string& error : report.errors) {
            if (error.size() > kLongestMessage)
                fuzz::Fail("a content error of " + std::to_string(error.size()) +
                           " characters echoes the input: " + error.substr(0, 200));
        }
    }

    // The running game reads data leniently: unknown types and fields are only warnings.
    std::string openError;
    if (auto library = ContentLibrary::Open(fixture.assets.Root(), fixture.types, openError)) {
        if (input.path != "project.json" && input.path != "catalog.json")
            (void)library->PrepareFile(input.path);
#ifdef FUZZ_FILES_CATALOG
        for (const std::string& scene : library->SceneNames()) (void)library->PrepareScene(scene);
#endif
    }
    fixture.assets.Restore();
    return 0;
}
