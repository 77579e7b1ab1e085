#pragma once
// What the fuzz targets share: scratch directories, inputs that name the file they replace, and
// the faults a campaign may be told to step around while their fix is under way.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cardrive::fuzz {

// A fresh directory of this process's own, on a memory file system where there is one.
std::string ScratchDirectory(const std::string& purpose);

// "relative/path\n" followed by the bytes the file gets.
struct FileInput {
    std::string path;
    std::string_view bytes;
};
FileInput SplitFileInput(const std::uint8_t* data, std::size_t size);

bool IsValidUtf8(std::string_view text);

// True when CARDRIVE_FUZZ_KNOWN (a comma-separated list) names this fault: the campaign then
// skips inputs that only find it again. The replay in the test suite never sets it.
bool KnownFault(std::string_view name);

// Reports a broken promise and aborts, so libFuzzer keeps the input.
[[noreturn]] void Fail(const std::string& what);

// A private copy of the game's assets in which one input at a time replaces one file.
class ScratchAssets {
  public:
    explicit ScratchAssets(const std::string& source);
    const std::string& Root() const { return _root; }
    // The data files of the copy, relative to its root, sorted.
    const std::vector<std::string>& JsonFiles() const { return _jsonFiles; }
    bool Has(const std::string& relativePath) const;
    // Writes bytes over (or as) relativePath; Restore puts the original back.
    void Replace(const std::string& relativePath, std::string_view bytes);
    void Restore();

  private:
    std::string _source;
    std::string _root;
    std::vector<std::string> _jsonFiles;
    std::string _replaced;
};

}  // namespace cardrive::fuzz
