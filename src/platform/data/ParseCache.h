#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace cardrive::platform {

// Parses of files kept from one content library to the next, for a process that checks content
// over and over while only a file or two change between checks (the content fuzzer builds a
// library for every input over a copy of the assets with one file replaced). The caller still
// reads the file every time; a kept parse is handed out only for the very bytes it was made
// from, so nobody sees anything but the file as it is now. Only the last version of each key is
// kept, and past maxBytes of kept text the parses used longest ago go (a text bigger than
// that is parsed every time). Thread-safe; Parsed is a
// cheap copy (a shared pointer to something immutable, or a small struct of them).
template <class Parsed>
class ParseCache {
  public:
    static constexpr std::size_t kDefaultMaxBytes = 64u * 1024 * 1024;
    explicit ParseCache(std::size_t maxBytes = kDefaultMaxBytes) : _maxBytes(maxBytes) {}
    ParseCache(const ParseCache&) = delete;
    ParseCache& operator=(const ParseCache&) = delete;

    // The kept parse of text under key when its bytes are text's, otherwise parse(text), kept
    // in place of the old one.
    template <class Parse>
    Parsed Get(const std::string& key, std::string text, Parse&& parse) {
        {
            std::lock_guard lock(_mutex);
            if (auto it = _entries.find(key); it != _entries.end() && it->second.text == text) {
                it->second.lastUse = ++_uses;
                return it->second.parsed;
            }
            ++_parses;
        }
        // Parsed outside the lock: a big scene takes long, and other files need not wait.
        Parsed parsed = parse(static_cast<const std::string&>(text));
        std::lock_guard lock(_mutex);
        if (_sealed) return parsed;
        if (text.size() > _maxBytes) {
            // Kept, it would push out everything else; the old version is stale all the same.
            if (auto it = _entries.find(key); it != _entries.end()) {
                _bytes -= it->second.text.size();
                _entries.erase(it);
            }
            return parsed;
        }
        Entry& entry = _entries[key];
        _bytes = _bytes - entry.text.size() + text.size();
        entry.text = std::move(text);
        entry.parsed = parsed;
        entry.lastUse = ++_uses;
        Trim();
        return parsed;
    }

    // From now on only the parses kept so far are handed out (for their bytes, as ever); other
    // bytes are parsed every time and nothing more is kept. For a process that knows which files
    // stay: the content fuzzer seals its caches after checking its untouched copy of the assets,
    // so an input's file, read a few times for one input and never again, replaces nothing and
    // leaves nothing behind (libFuzzer takes memory an input left taken for a leak and runs the
    // input again to look).
    void Seal() {
        std::lock_guard lock(_mutex);
        _sealed = true;
    }

    std::size_t Parses() const {  // texts parsed (not found kept) so far
        std::lock_guard lock(_mutex);
        return _parses;
    }
    std::size_t Files() const {  // keys whose parse is kept
        std::lock_guard lock(_mutex);
        return _entries.size();
    }
    std::size_t Bytes() const {  // text kept for comparing
        std::lock_guard lock(_mutex);
        return _bytes;
    }

  private:
    struct Entry {
        std::string text;
        Parsed parsed{};
        std::size_t lastUse = 0;
    };

    // Eviction scans every entry, but it only runs once the kept text has outgrown its bound,
    // and a content check keeps a few hundred files.
    void Trim() {
        while (_bytes > _maxBytes && !_entries.empty()) {
            auto oldest = _entries.begin();
            for (auto it = _entries.begin(); it != _entries.end(); ++it) {
                if (it->second.lastUse < oldest->second.lastUse) oldest = it;
            }
            _bytes -= oldest->second.text.size();
            _entries.erase(oldest);
        }
    }

    mutable std::mutex _mutex;
    std::map<std::string, Entry, std::less<>> _entries;
    std::size_t _maxBytes;
    std::size_t _bytes = 0;
    std::size_t _uses = 0;
    std::size_t _parses = 0;
    bool _sealed = false;
};

}  // namespace cardrive::platform
