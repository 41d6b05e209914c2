#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace host {

// Parsing the level's JSON was the largest part of a start. The trees of the scene, part and
// template files are kept in one binary file in the data folder's cache, each under the hash
// of the text it was parsed from: a start whose files did not change reads the trees back,
// built at their final size with no text to scan, and a file that changed is parsed again on
// its own. Each tree carries its own checksum and every count and length is checked as it is
// read, so a cache that is torn, truncated, edited or of another format is ignored (the text
// is parsed, and the cache written anew), never trusted.
class ParsedFileCache {
public:
    // Above this the file is started afresh: trees of files long since edited are not worth
    // reading past at every start.
    static constexpr std::size_t kMaxBytes = 8u << 20;
    static constexpr const char* kFileName = "parsed-files.bin";

    explicit ParsedFileCache(std::filesystem::path file);

    // The tree `text` parses to (DataFile::Parse, whose errors it throws), from the cache when
    // it holds one for that text.
    nlohmann::ordered_json Parse(const std::string& text, const std::string& name);
    // Writes the cache when this run parsed a text it did not hold. False when the file could
    // not be written (the next start only parses again).
    bool Save();

    int Hits() const { return hits; }
    int Misses() const { return misses; }
    const std::filesystem::path& File() const { return file; }

    // The binary form of one tree, and back; nullopt for bytes that are not one whole tree.
    static std::string Encode(const nlohmann::ordered_json& tree);
    static std::optional<nlohmann::ordered_json> Decode(std::string_view bytes);
    static std::uint64_t Hash(std::string_view bytes);

private:
    struct Entry {
        std::uint64_t checksum = 0;
        std::string_view tree;  // in `contents`, or in `own` for a tree this run made
        std::string own;
        bool used = false;  // by this run: kept first when the file is full
    };
    // Keyed by the text's hash and length: the same text anywhere is the same tree.
    using Key = std::pair<std::uint64_t, std::uint64_t>;

    void LoadOnce();

    std::filesystem::path file;
    std::string contents;  // the file as read
    std::map<Key, Entry> entries;
    bool loaded = false;
    bool changed = false;
    int hits = 0;
    int misses = 0;
};

}  // namespace host
