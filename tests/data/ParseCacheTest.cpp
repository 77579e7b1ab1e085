// Kept parses are handed out only for the very bytes they were made from, and what is kept stays
// bounded however many versions of however many files go through.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/data/ParseCache.h"

namespace cardrive::platform::testing {
namespace {

using Cache = ParseCache<std::shared_ptr<const std::string>>;

// The "parse" is a copy of the text, so a stale one shows as the wrong text.
std::shared_ptr<const std::string> Get(Cache& cache, const std::string& key,
                                       const std::string& text) {
    return cache.Get(key, text,
                     [](const std::string& t) { return std::make_shared<const std::string>(t); });
}

TEST(ParseCacheTest, ParsesAgainExactlyWhenTheBytesDiffer) {
    Cache cache;
    struct Step {
        const char* key;
        const char* text;
        bool parsed;  // a new parse rather than the kept one
    };
    const Step steps[] = {
        {"a", "{\"v\": 1}", true},  {"a", "{\"v\": 1}", false},
        {"a", "{\"v\": 2}", true},  // the same size, other bytes
        {"a", "{\"v\": 1}", true},  // only the last version of a key is kept
        {"b", "{\"v\": 1}", true},  // the same bytes under another key
        {"a", "{\"v\": 1}", false}, {"a", "", true},
        {"a", "", false},
    };
    std::size_t parses = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.key) + " " + s.text);
        const auto parse = Get(cache, s.key, s.text);
        EXPECT_EQ(*parse, s.text);
        if (s.parsed) ++parses;
        EXPECT_EQ(cache.Parses(), parses);
    }
    EXPECT_EQ(cache.Files(), 2u);
    EXPECT_EQ(cache.Bytes(), 8u);
}

TEST(ParseCacheTest, StaysWithinItsBoundDroppingTheParsesUsedLongestAgo) {
    Cache cache(12);
    Get(cache, "a", "aaaa");
    Get(cache, "b", "bbbb");
    Get(cache, "c", "cccc");
    Get(cache, "a", "aaaa");  // a is used again, so b is now the oldest
    Get(cache, "d", "dddd");
    EXPECT_EQ(cache.Files(), 3u);
    EXPECT_EQ(cache.Bytes(), 12u);
    const std::size_t parses = cache.Parses();
    Get(cache, "a", "aaaa");
    Get(cache, "c", "cccc");
    Get(cache, "d", "dddd");
    EXPECT_EQ(cache.Parses(), parses) << "a, c or d was dropped instead of b";
    Get(cache, "b", "bbbb");
    EXPECT_EQ(cache.Parses(), parses + 1) << "b was still kept";

    // Millions of inputs each replace one file: one version a key, the bound never passed.
    for (int i = 0; i < 1000; ++i) Get(cache, "a", std::to_string(i % 97));
    EXPECT_LE(cache.Bytes(), 12u);
    EXPECT_LE(cache.Files(), 3u);

    // A text bigger than the whole bound is parsed and handed out, but pushes nothing out.
    const std::size_t files = cache.Files();
    const auto big = Get(cache, "a", std::string(100, 'a'));
    EXPECT_EQ(*big, std::string(100, 'a'));
    EXPECT_EQ(cache.Files(), files - 1) << "a's old version was kept, or others pushed out";
    EXPECT_EQ(*Get(cache, "a", std::string(100, 'a')), std::string(100, 'a'));
}

TEST(ParseCacheTest, SealedKeepsWhatItHadAndNothingMore) {
    Cache cache;
    Get(cache, "a", "shipped");
    Get(cache, "b", "shipped");
    cache.Seal();
    const std::size_t parses = cache.Parses();
    const std::size_t bytes = cache.Bytes();
    struct Step {
        const char* key;
        const char* text;
        bool parsed;
    };
    const Step steps[] = {
        {"a", "input 1", true},  {"a", "shipped", false},
        {"a", "input 1", true},  {"a", "input 1", true},  // still not kept
        {"b", "shipped", false}, {"c", "new file", true},
        {"c", "new file", true}, {"a", "shipped", false},
    };
    std::size_t expected = parses;
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.key) + " " + s.text);
        EXPECT_EQ(*Get(cache, s.key, s.text), s.text);
        if (s.parsed) ++expected;
        EXPECT_EQ(cache.Parses(), expected);
    }
    EXPECT_EQ(cache.Files(), 2u);
    EXPECT_EQ(cache.Bytes(), bytes);
}

}  // namespace
}  // namespace cardrive::platform::testing
