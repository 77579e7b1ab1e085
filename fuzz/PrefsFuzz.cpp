// Puts the input in place of the saved progress, beside a good backup, and opens the directory
// the way the game does at start. Whatever the bytes: nothing crashes, the input is never
// deleted or overwritten (it stays as the save or is kept aside), and the progress that comes
// back is either what the input holds or the backup's.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "FuzzSupport.h"
#include "platform/prefs/PrefsFile.h"
#include "platform/prefs/PrefsLog.h"
#include "platform/prefs/PrefsStartup.h"

namespace {

using namespace cardrive;
using namespace cardrive::platform;
namespace fs = std::filesystem;

const PrefsEntries kBackupEntries = {{"Money", {PrefsValueType::Int, 1234}}};

struct Fixture {
    std::string directory = fuzz::ScratchDirectory("prefs");
    PrefsPaths paths = PrefsPathsIn(directory);
    Fixture() {
        SetPrefsLogSink([](PrefsLogLevel, std::string_view) {});
    }
    void Clear() const {
        for (const auto& entry : fs::directory_iterator(directory)) fs::remove_all(entry.path());
    }
};

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool KeptSomewhere(const std::string& directory, std::string_view bytes) {
    for (const auto& entry : fs::directory_iterator(directory)) {
        if (entry.is_regular_file() && entry.file_size() == bytes.size() &&
            ReadBytes(entry.path()) == bytes)
            return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Fixture fixture;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    fixture.Clear();
    std::string error;
    if (!WritePrefsFileAtomically(fixture.paths.backup, kBackupEntries, error))
        fuzz::Fail("cannot write the backup: " + error);
    {
        std::ofstream out(fixture.paths.main, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    const PrefsFileCheck direct = ReadPrefsFile(fixture.paths.main);
    const PrefsStartupResult result = OpenPrefsDirectory(fixture.paths);

    if (!KeptSomewhere(fixture.directory, bytes))
        fuzz::Fail("the save given at start is gone: neither kept nor set aside");
    if (direct.ok) {
        if (!result.notice.empty() || result.entries != direct.entries)
            fuzz::Fail("a save that passed validation was not the one loaded");
    } else if (result.entries != kBackupEntries) {
        fuzz::Fail("a damaged save did not bring the backup back (" + direct.problem + ")");
    }
    return 0;
}
