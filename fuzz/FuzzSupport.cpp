/*
 * Gives the fuzz targets their scratch files, their input format, a UTF-8 check and a way to stop
 * on a fault. ScratchAssets copies a source tree into a per-process directory and lists its JSON
 * files once, at construction. After that Replace and Restore work as a pair around one remembered
 * path, so at most one file of the copy differs from the source between inputs. File trouble in
 * either goes to Fail, which ends the process.
 */
#include "FuzzSupport.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace cardrive::fuzz {

namespace fs = std::filesystem;

std::string ScratchDirectory(const std::string& purpose) {
    std::error_code ec;
    const fs::path base =
        fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    const fs::path dir = base / ("cardrive-fuzz-" + purpose + "-" + std::to_string(::getpid()));
    // Process ids get reused, so a directory left by an earlier run may bear this name; it is
    // emptied first.
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    return dir.string();
}

FileInput SplitFileInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = all.find('\n');
    // Without a newline the path is empty and the whole input is content. In both cases bytes
    // points into data, so it must not outlive that buffer.
    if (newline == std::string_view::npos) return {{}, all};
    return {std::string(all.substr(0, newline)), all.substr(newline + 1)};
}

bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        std::uint32_t code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            code = c & 0x07;
        } else {
            return false;
        }
        // The last continuation byte sits at i + extra, so a sequence cut off by the end is
        // refused before it is read.
        if (i + extra >= text.size()) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Smallest code point each length may carry, indexed by extra: C0 80 decodes to 0, below
        // 0x80, and is refused as overlong, while E2 82 AC gives 0x20AC and passes.
        const std::uint32_t least[] = {0, 0x80, 0x800, 0x10000};
        if (code < least[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

bool KnownFault(std::string_view name) {
    const char* list = std::getenv("CARDRIVE_FUZZ_KNOWN");
    if (!list) return false;
    std::string_view rest(list);
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        // With no comma left, substr takes the whole remainder, so the last name is compared too.
        if (rest.substr(0, comma) == name) return true;
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return false;
}

void Fail(const std::string& what) {
    std::fprintf(stderr, "fuzz: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

ScratchAssets::ScratchAssets(const std::string& source)
    : _source(source), _root(ScratchDirectory("assets")) {
    fs::copy(source, _root, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    for (const auto& entry : fs::recursive_directory_iterator(_root)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            _jsonFiles.push_back(fs::relative(entry.path(), _root).generic_string());
    }
    // Has does a binary search, which needs this order.
    std::sort(_jsonFiles.begin(), _jsonFiles.end());
}

bool ScratchAssets::Has(const std::string& relativePath) const {
    return std::binary_search(_jsonFiles.begin(), _jsonFiles.end(), relativePath);
}

void ScratchAssets::Replace(const std::string& relativePath, std::string_view bytes) {
    // Undoes the previous replacement first, since _replaced holds only one path.
    Restore();
    _replaced = relativePath;
    std::ofstream out(fs::path(_root) / relativePath, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) Fail("cannot write the scratch file " + relativePath);
}

void ScratchAssets::Restore() {
    if (_replaced.empty()) return;
    std::error_code ec;
    const fs::path original = fs::path(_source) / _replaced;
    const fs::path copy = fs::path(_root) / _replaced;
    // A path the source lacks was added by Replace, so restoring it means deleting it.
    if (fs::exists(original, ec)) {
        fs::copy_file(original, copy, fs::copy_options::overwrite_existing, ec);
    } else {
        fs::remove(copy, ec);
    }
    if (ec) Fail("cannot restore the scratch file " + _replaced + ": " + ec.message());
    _replaced.clear();
}

}  // namespace cardrive::fuzz
