#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "fuzz/json_reader_target.h"
#include "host/scene/data_file.h"
#include "host/scene/json_reader.h"
#include "host/scene/load_error.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Equal as the loaders see values: same kinds, same keys in the same order, same values.
::testing::AssertionResult Same(const Json& a, const Json& b) {
    if (const std::optional<std::string> difference = fuzz::FirstDifference(a, b)) {
        return ::testing::AssertionFailure() << *difference;
    }
    return ::testing::AssertionSuccess();
}

// Whatever the text, a data file holds what the JSON library reads from it, or is refused
// where the library refuses it; the quick reader only decides how fast that happens.
TEST(JsonReaderTest, DataFilesReadAsTheLibraryReadsThemWhateverTheText) {
    const std::string texts[] = {
        // numbers, at the edges of each kind
        "0",
        "-0",
        "7",
        "-7",
        "18446744073709551615",
        "18446744073709551616",
        "-9223372036854775808",
        "-9223372036854775809",
        "1.5",
        "-0.0",
        "1e3",
        "1E+3",
        "2.5e-3",
        "1e400",
        "1e-400",
        "01",
        "-",
        "1.",
        ".5",
        "1e",
        "+1",
        "0x10",
        "NaN",
        "Infinity",
        // strings: escapes, UTF-8 well and badly formed, raw control characters
        R"("")",
        R"("a\"b\\c\/d\b\f\n\r\t")",
        R"("\u00e9\ud83d\ude00")",
        R"("\ud800")",
        "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\"",
        "\"\xC0\xAF\"",
        "\"\xED\xA0\x80\"",
        "\"\xF4\x90\x80\x80\"",
        "\"\xE2\x82\"",
        "\"\xE2\x82",
        "\"a\x01\"",
        "\"a\\x\"",
        "\"open",
        // structure
        "[]",
        "{}",
        " \n\t[ 1 , [ ] , { } , \"x\" , true , false , null ]\r\n",
        R"({"b": 1, "a": {"d": [1, 2], "c": null}})",
        R"({"a": 1, "b": 2, "a": [3]})",
        "[1,]",
        "[1 2]",
        "{\"a\" 1}",
        "{\"a\":1,}",
        "{a:1}",
        "[1]]",
        "1 2",
        "tru",
        "nul",
        "",
        "   ",
        "\xEF\xBB\xBF{}",
        "/* note */ {}",
        std::string("[\"a\"\0]", 6),
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const auto quick = host::JsonReader::Read(text, host::DataFile::kMaxNesting);
        Json expected;
        try {
            expected = Json::parse(text);
        } catch (const nlohmann::json::exception&) {
            EXPECT_FALSE(quick.has_value()) << quick->dump();
            EXPECT_THROW(host::DataFile::Parse(text, "t.json"), host::LoadError);
            continue;
        }
        if (quick) {
            EXPECT_TRUE(Same(*quick, expected));
        }
        EXPECT_TRUE(Same(host::DataFile::Parse(text, "t.json"), expected));
    }
}

// The shipped files are what the quick reader is for: it reads every one of them itself.
TEST(JsonReaderTest, ReadsEveryShippedDataFileItself) {
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(LAPIDARY_ASSETS_DIR)) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        SCOPED_TRACE(entry.path().string());
        const std::string text = host::DataFile::Read(entry.path(), "data file");
        const auto read = host::JsonReader::Read(text, host::DataFile::kMaxNesting);
        ASSERT_TRUE(read.has_value());
        EXPECT_TRUE(Same(*read, Json::parse(text)));
        ++files;
    }
    EXPECT_GT(files, 40);
}

}  // namespace
