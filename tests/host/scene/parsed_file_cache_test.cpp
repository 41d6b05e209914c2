/*
 * Checks a cache that stores parsed JSON trees as bytes, so that a later start can skip the
 * parsing. The first two tests work in memory: Encode turns a tree into bytes, and Decode gives it
 * back or refuses the bytes. The other two go through a file, where a ParsedFileCache object
 * stands for one start of the program: it is built on the path, asked to Parse texts, then told to
 * Save. Hits and Misses tell whether a tree came from the cache or from the parser.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "fuzz/json_reader_target.h"
#include "host/scene/data_file.h"
#include "host/scene/load_error.h"
#include "host/scene/parsed_file_cache.h"
#include "support/read_text.h"
#include "support/test_engine.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using host::ParsedFileCache;

::testing::AssertionResult SameCachedTree(const Json& a, const Json& b) {
    if (const std::optional<std::string> difference = fuzz::FirstDifference(a, b)) {
        return ::testing::AssertionFailure() << *difference;
    }
    return ::testing::AssertionSuccess();
}

// Gathers values that a careless encoding would bend: 18446744073709551615 is the largest unsigned
// 64-bit number and -9223372036854775808 the lowest signed one, so neither signed integers alone
// nor doubles could carry both exactly.
const std::string kCachedLevel = R"({"name": "Hall", "active": true, "tag": null,
  "position": [1.5, -0.0, 1e-7], "count": 18446744073709551615, "low": -9223372036854775808,
  "children": [{"name": "Caf\u00e9 \"desk\"", "components": [{"type": "Visual", "fields": {}}]},
               [], {}, "a string longer than the short-string buffer of the library"]})";

// The unnamed stream closes at the end of the statement, so the bytes are in the file before a
// cache opens it. Binary mode keeps newline bytes as they are.
void WriteCacheFile(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// A tree read back from its bytes is the tree parsed, kinds and key order included.
TEST(ParsedFileCacheTest, TreesReadBackAsTheyWereParsed) {
    for (const std::string& text :
         {kCachedLevel, std::string("[]"), std::string("{}"), std::string("\"\""),
          std::string("-1"), std::string("0.1"), std::string(R"({"b": 1, "a": 2, "b": 3})")}) {
        const Json parsed = host::DataFile::Parse(text, "text");
        const std::optional<Json> back = ParsedFileCache::Decode(ParsedFileCache::Encode(parsed));
        ASSERT_TRUE(back.has_value()) << text;
        EXPECT_TRUE(SameCachedTree(*back, parsed)) << text;
    }
}

// Bytes that are not one whole tree are refused: cut anywhere, trailing bytes, counts larger
// than what follows (which must not be reserved), unknown tags, nesting past the limit.
TEST(ParsedFileCacheTest, BytesThatAreNoWholeTreeAreRefused) {
    const std::string whole = ParsedFileCache::Encode(host::DataFile::Parse(kCachedLevel, "text"));
    // Starts with no bytes at all and stops one byte short of the whole, so the complete tree is
    // never among the cuts.
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        EXPECT_FALSE(ParsedFileCache::Decode(whole.substr(0, cut)).has_value()) << cut;
    }
    EXPECT_FALSE(ParsedFileCache::Decode(whole + '\0').has_value());
    // One tag byte, then a four-byte count with its lowest byte first: ff ff ff 7f is 2147483647
    // elements, with no byte after it.
    const std::string hugeArray = std::string(1, '\x07') + std::string("\xff\xff\xff\x7f", 4);
    EXPECT_FALSE(ParsedFileCache::Decode(hugeArray).has_value());
    const std::string hugeString = std::string(1, '\x06') + std::string("\xff\xff\xff\x7f", 4);
    EXPECT_FALSE(ParsedFileCache::Decode(hugeString).has_value());
    EXPECT_FALSE(ParsedFileCache::Decode(std::string(1, '\x2a')).has_value());
    std::string deep;
    // Wraps arrays of one element kMaxNesting + 2 deep. The explicit length 4 is needed because
    // the count holds zero bytes, at which a plain C string would end.
    for (int i = 0; i <= host::DataFile::kMaxNesting + 1; ++i) {
        deep += std::string(1, '\x07') + std::string("\x01\x00\x00\x00", 4);
    }
    EXPECT_FALSE(ParsedFileCache::Decode(deep + '\0').has_value());
}

// On a real file: a second start reads what the first parsed, a text that changed is parsed
// again (and its new tree kept), and a text that is no JSON fails as it does uncached.
TEST(ParsedFileCacheTest, KeepsTreesUnderTheirTextAndParsesChangedTextAgain) {
    const fs::path file = testing_support::FreshDataDir("parsed-cache") / "cache" / "trees.bin";
    const std::string edited = R"({"name": "Hall", "active": false})";
    {
        ParsedFileCache first(file);
        EXPECT_TRUE(
            SameCachedTree(first.Parse(kCachedLevel, "level.json"), Json::parse(kCachedLevel)));
        EXPECT_EQ(first.Misses(), 1);
        EXPECT_TRUE(first.Save());
        EXPECT_TRUE(fs::is_regular_file(file));
    }
    const std::string written = testing_support::ReadText(file);
    {
        ParsedFileCache second(file);
        EXPECT_TRUE(
            SameCachedTree(second.Parse(kCachedLevel, "level.json"), Json::parse(kCachedLevel)));
        EXPECT_EQ(second.Hits(), 1);
        EXPECT_TRUE(second.Save());
        EXPECT_EQ(testing_support::ReadText(file), written)
            << "a start that parsed nothing writes nothing";

        // The name is still level.json but the text differs, and it counts as a miss: the text
        // decides what is found, not the name.
        EXPECT_TRUE(SameCachedTree(second.Parse(edited, "level.json"), Json::parse(edited)));
        EXPECT_EQ(second.Misses(), 1);
        EXPECT_THROW(second.Parse("{\"name\": ", "broken.json"), host::LoadError);
        EXPECT_TRUE(second.Save());
    }
    // Two hits show that the second start's Save kept the older tree beside the new one, and that
    // the failed parse in between did no harm to the file.
    ParsedFileCache third(file);
    EXPECT_TRUE(SameCachedTree(third.Parse(edited, "level.json"), Json::parse(edited)));
    EXPECT_TRUE(SameCachedTree(third.Parse(kCachedLevel, "level.json"), Json::parse(kCachedLevel)));
    EXPECT_EQ(third.Hits(), 2);
}

// Whatever happened to the file, a start gets the parsed tree, and writes a sound file for the
// next one.
TEST(ParsedFileCacheTest, AFileTornEditedOrOfAnotherKindIsNeverTrusted) {
    const fs::path dir = testing_support::FreshDataDir("parsed-cache-damage");
    const fs::path file = dir / "trees.bin";
    {
        ParsedFileCache cache(file);
        cache.Parse(kCachedLevel, "level.json");
        ASSERT_TRUE(cache.Save());
    }
    const std::string sound = testing_support::ReadText(file);
    // Works on a copy and turns over a single bit, so the byte surely differs while the length
    // stays the same.
    const auto flipped = [&](std::size_t at) {
        std::string bytes = sound;
        bytes[at] = static_cast<char>(bytes[at] ^ 0x20);
        return bytes;
    };
    struct Damage {
        const char* what;
        std::string bytes;
    };
    // The offsets follow the file's layout: 8 bytes of magic, then the entry, with the text's hash
    // at 8 and the tree's checksum at 8 + 16 = 24. A cut at 20 therefore leaves 12 bytes of the
    // entry's header. The single tree comes last, so offsets counted from the end fall inside it.
    const Damage damages[] = {
        {"empty", ""},
        {"cut in the magic", sound.substr(0, 4)},
        {"cut in an entry's header", sound.substr(0, 20)},
        {"cut in a tree", sound.substr(0, sound.size() - 5)},
        {"another format", "LAPTREE0" + sound.substr(8)},
        {"a byte of the tree changed", flipped(sound.size() - 3)},
        {"the tree's checksum changed", flipped(8 + 16)},
        {"the text's hash changed", flipped(8)},
        {"garbage after the entries", sound + "garbage"},
        {"not a cache at all", kCachedLevel},
    };
    for (const Damage& damage : damages) {
        WriteCacheFile(file, damage.bytes);
        {
            ParsedFileCache cache(file);
            EXPECT_TRUE(
                SameCachedTree(cache.Parse(kCachedLevel, "level.json"), Json::parse(kCachedLevel)))
                << damage.what;
            EXPECT_TRUE(cache.Save()) << damage.what;
        }
        // A fresh object knows just what the file holds, so a hit here proves that the Save before
        // it left a readable entry.
        ParsedFileCache next(file);
        next.Parse(kCachedLevel, "level.json");
        EXPECT_EQ(next.Hits(), 1) << damage.what;
    }
}

}  // namespace
