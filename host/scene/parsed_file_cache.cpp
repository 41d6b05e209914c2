/*
 * Spares the parsing of JSON texts seen before by keeping their trees, in a compact binary form,
 * in one file. Parse loads that file on first use, looks the text up by hash and size, and decodes
 * the stored tree if its checksum holds; otherwise it parses the text and stores the result. Save
 * writes the entries back if anything changed. Entries read from the file are views into the
 * loaded contents, which therefore have to stay untouched as long as the entries do.
 */
#include "host/scene/parsed_file_cache.h"

#include <cstring>

#include "host/files/file_layer.h"
#include "host/scene/data_file.h"

namespace host {
namespace {

using Json = nlohmann::ordered_json;

// Eight bytes without a terminator, at the start of the file. A change to the tags or the layout
// needs a different value here, or old entries with good checksums would be read by the new rules.
constexpr char kMagic[8] = {'L', 'A', 'P', 'T', 'R', 'E', 'E', '1'};

// These values are written to the file, so their order is part of the format. False and true have
// tags of their own and need no bytes after them.
enum Tag : unsigned char {
    kNull,
    kFalse,
    kTrue,
    kInteger,
    kUnsigned,
    kFloat,
    kString,
    kArray,
    kObject,
};

// Fixed-width fields in the machine's own order: the cache is this machine's, and a file
// from one of another order fails its checksums.
template <class T>
void Put(std::string& out, T value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof(T));
}

// The length goes first and no terminator follows, so zero bytes inside a text survive: "ab" takes
// six bytes.
void PutText(std::string& out, const std::string& text) {
    Put<std::uint32_t>(out, static_cast<std::uint32_t>(text.size()));
    out += text;
}

// Writes a tag, then the payload, depth first; containers put their count before their items. The
// object {"a": 1} takes 19 bytes: tag 1, count 4, key length 4, key 1, then tag 1 and number 8.
// Signed, unsigned and floating numbers keep separate tags so that decoding restores the same JSON
// type.
void EncodeInto(std::string& out, const Json& value) {
    switch (value.type()) {
        case Json::value_t::boolean:
            out += static_cast<char>(value.get<bool>() ? kTrue : kFalse);
            return;
        case Json::value_t::number_integer:
            out += static_cast<char>(kInteger);
            Put(out, value.get<Json::number_integer_t>());
            return;
        case Json::value_t::number_unsigned:
            out += static_cast<char>(kUnsigned);
            Put(out, value.get<Json::number_unsigned_t>());
            return;
        case Json::value_t::number_float:
            out += static_cast<char>(kFloat);
            Put(out, value.get<Json::number_float_t>());
            return;
        case Json::value_t::string:
            out += static_cast<char>(kString);
            PutText(out, value.get_ref<const std::string&>());
            return;
        case Json::value_t::array:
            out += static_cast<char>(kArray);
            Put<std::uint32_t>(out, static_cast<std::uint32_t>(value.size()));
            for (const Json& item : value) {
                EncodeInto(out, item);
            }
            return;
        case Json::value_t::object:
            out += static_cast<char>(kObject);
            Put<std::uint32_t>(out, static_cast<std::uint32_t>(value.size()));
            for (const auto& [key, member] : value.items()) {
                PutText(out, key);
                EncodeInto(out, member);
            }
            return;
        default:
            out += static_cast<char>(kNull);  // null; the parser makes no binary values
            return;
    }
}

// Reads one tree, checking every count and length against what is left, so that no bytes
// make it read past the end or reserve more than the bytes could hold.
class TreeReader {
public:
    explicit TreeReader(std::string_view bytes) : at(bytes.data()), end(at + bytes.size()) {}

    // Bytes left over after the root value are a fault too.
    bool Document(Json& out) { return Value(out, 0) && at == end; }

private:
    template <class T>
    bool Get(T& value) {
        // Compares sizes rather than moving the pointer first, which could take it past the end.
        if (static_cast<std::size_t>(end - at) < sizeof(T)) {
            return false;
        }
        // Copied, not cast: after texts of arbitrary length a number may sit at an unaligned
        // address.
        std::memcpy(&value, at, sizeof(T));
        at += sizeof(T);
        return true;
    }

    bool Text(std::string& out) {
        std::uint32_t size = 0;
        if (!Get(size) || static_cast<std::size_t>(end - at) < size) {
            return false;
        }
        out.assign(at, size);
        at += size;
        return true;
    }

    bool Value(Json& out, int depth) {
        unsigned char tag = 0;
        // Limits the recursion whatever the bytes say. The root is at depth 0 and each container
        // adds one: in [[1]] the number is at depth 2.
        if (depth > DataFile::kMaxNesting || !Get(tag)) {
            return false;
        }
        switch (tag) {
            case kNull:
                out = nullptr;
                return true;
            case kFalse:
            case kTrue:
                out = tag == kTrue;
                return true;
            case kInteger:
                return Number<Json::number_integer_t>(out);
            case kUnsigned:
                return Number<Json::number_unsigned_t>(out);
            case kFloat:
                return Number<Json::number_float_t>(out);
            case kString: {
                // Makes an empty string in place and reads straight into it, sparing a copy.
                out = Json::value_t::string;
                return Text(*out.get_ptr<Json::string_t*>());
            }
            case kArray:
                return Array(out, depth + 1);
            case kObject:
                return Object(out, depth + 1);
            default:
                return false;
        }
    }

    template <class T>
    bool Number(Json& out) {
        T value{};
        if (!Get(value)) {
            return false;
        }
        // The C++ type of the value selects the JSON number type, which is why the caller names
        // it.
        out = value;
        return true;
    }

    // Every item takes a byte at least: a count above what is left is a fault, not a size.
    bool Count(std::uint32_t& count) {
        return Get(count) && count <= static_cast<std::size_t>(end - at);
    }

    // The count is checked before anything is allocated: 1000 items with 10 bytes left fail here.
    // A fault further in leaves the array partly filled, and Decode then discards the whole tree.
    bool Array(Json& out, int depth) {
        std::uint32_t count = 0;
        if (!Count(count)) {
            return false;
        }
        out = Json::value_t::array;
        Json::array_t& items = *out.get_ptr<Json::array_t*>();
        items.resize(count);
        for (Json& item : items) {
            if (!Value(item, depth)) {
                return false;
            }
        }
        return true;
    }

    bool Object(Json& out, int depth) {
        std::uint32_t count = 0;
        if (!Count(count)) {
            return false;
        }
        out = Json::value_t::object;
        // The members as written, each once: straight into the vector under the library's
        // ordered map, past its search for a key already there.
        auto& members = static_cast<Json::object_t::Container&>(*out.get_ptr<Json::object_t*>());
        members.reserve(count);
        std::string key;
        for (std::uint32_t i = 0; i < count; ++i) {
            if (!Text(key)) {
                return false;
            }
            // The key is moved out on each round; Text assigns it afresh on the next.
            members.emplace_back(std::move(key), Json());
            if (!Value(members.back().second, depth)) {
                return false;
            }
        }
        return true;
    }

    // Must stay declared before end, whose initializer uses it.
    const char* at;
    const char* end;
};

// Precedes each tree in the file and is written as raw memory, so it must have no padding. The
// first two fields are the key of the source text; the checksum covers the treeSize bytes that
// follow, not the header itself.
struct EntryHeader {
    std::uint64_t textHash;
    std::uint64_t textSize;
    std::uint64_t checksum;
    std::uint64_t treeSize;
};
static_assert(sizeof(EntryHeader) == 32);

}  // namespace

ParsedFileCache::ParsedFileCache(std::filesystem::path file) : file(std::move(file)) {}

// Used both for the keys and for the checksums, and its results are stored in the file: after a
// change to it, old entries no longer match. The size is mixed into the start value, and 19 bytes
// go in as two words and three single bytes.
std::uint64_t ParsedFileCache::Hash(std::string_view bytes) {
    // Eight bytes a step: hashing every file a start reads costs a small part of parsing one.
    std::uint64_t hash = 0x9E3779B97F4A7C15ull ^ bytes.size();
    std::size_t at = 0;
    for (; at + 8 <= bytes.size(); at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + at, 8);
        hash = (hash ^ word) * 0xFF51AFD7ED558CCDull;
        hash ^= hash >> 29;
    }
    for (; at < bytes.size(); ++at) {
        hash = (hash ^ static_cast<unsigned char>(bytes[at])) * 0x100000001B3ull;
    }
    return hash ^ (hash >> 32);
}

std::string ParsedFileCache::Encode(const nlohmann::ordered_json& tree) {
    std::string out;
    EncodeInto(out, tree);
    return out;
}

// The reverse of Encode; malformed, truncated or overlong bytes give nothing instead of a partial
// tree.
std::optional<nlohmann::ordered_json> ParsedFileCache::Decode(std::string_view bytes) {
    Json tree;
    if (!TreeReader(bytes).Document(tree)) {
        return std::nullopt;
    }
    return tree;
}

void ParsedFileCache::LoadOnce() {
    if (loaded) {
        return;
    }
    // Set before reading, so a missing or unreadable file is not tried again on every Parse.
    loaded = true;
    FileLayer::Contents read = FileLayer::Read(file, kMaxBytes);
    contents = std::move(read.bytes);
    const std::string_view bytes = contents;
    if (read.presence != FileLayer::Presence::Present || bytes.size() < sizeof(kMagic) ||
        std::memcmp(bytes.data(), kMagic, sizeof(kMagic)) != 0) {
        // When no file is present there is nothing to replace, and the first miss will set the
        // flag.
        changed = read.presence == FileLayer::Presence::Present;  // of another format: replaced
        return;
    }
    // The entries are only indexed here; each tree's checksum is checked when it is wanted.
    std::size_t at = sizeof(kMagic);
    while (at < bytes.size()) {
        EntryHeader header{};
        if (bytes.size() - at < sizeof(header)) {
            changed = true;
            return;
        }
        std::memcpy(&header, bytes.data() + at, sizeof(header));
        at += sizeof(header);
        // Written as a subtraction because at + treeSize could wrap around for a huge stored size;
        // at never exceeds the size here.
        if (header.treeSize > bytes.size() - at) {
            changed = true;  // cut short: what was read whole is kept
            return;
        }
        // If a key occurs twice in the file, the later entry wins.
        Entry& entry = entries[{header.textHash, header.textSize}];
        entry.checksum = header.checksum;
        entry.tree = bytes.substr(at, header.treeSize);
        at += header.treeSize;
    }
}

// The name matters only on a miss, when it is passed on to DataFile::Parse. If that call throws,
// no entry has been added for the text.
nlohmann::ordered_json ParsedFileCache::Parse(const std::string& text, const std::string& name) {
    LoadOnce();
    const Key key{Hash(text), text.size()};
    if (const auto found = entries.find(key); found != entries.end()) {
        Entry& entry = found->second;
        if (Hash(entry.tree) == entry.checksum) {
            if (std::optional<Json> tree = Decode(entry.tree)) {
                hits += 1;
                // Only affects the order in Save; a hit alone does not make the file need writing.
                entry.used = true;
                return std::move(*tree);
            }
        }
        entries.erase(found);  // damaged: parsed again and replaced
    }
    misses += 1;
    Json tree = DataFile::Parse(text, name);
    Entry& entry = entries[key];
    // The tree is a view of the entry's own bytes, so these are set first and must not change
    // while it points at them.
    entry.own = Encode(tree);
    entry.tree = entry.own;
    entry.checksum = Hash(entry.tree);
    entry.used = true;
    changed = true;
    return tree;
}

bool ParsedFileCache::Save() {
    if (!changed) {
        return true;
    }
    std::string bytes(kMagic, sizeof(kMagic));
    // What this run used first; trees of other texts (another level, a file since edited)
    // while there is room.
    for (const bool used : {true, false}) {
        for (const auto& [key, entry] : entries) {
            const EntryHeader header{key.first, key.second, entry.checksum, entry.tree.size()};
            // An entry that does not fit is skipped rather than ending the pass, since a smaller
            // one may still fit. The limit is the one LoadOnce reads with, header bytes included.
            if (entry.used != used ||
                bytes.size() + sizeof(header) + entry.tree.size() > kMaxBytes) {
                continue;
            }
            bytes.append(reinterpret_cast<const char*>(&header), sizeof(header));
            bytes += entry.tree;
        }
    }
    const std::filesystem::path folder = file.parent_path();
    if (const FileLayer::Outcome made =
            FileLayer::MakeSubfolder(folder.parent_path(), folder.filename().string());
        !made.Ok()) {
        FileLayer::WarnOnce("make the folder", folder, made);
        return false;
    }
    const FileLayer::Outcome written = FileLayer::Write(file, bytes);
    if (!written.Ok()) {
        FileLayer::WarnOnce("write", file, written);
        return false;
    }
    // Cleared only after a successful write, so a later Save tries again after a failure.
    changed = false;
    return true;
}

}  // namespace host
