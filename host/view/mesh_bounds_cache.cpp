/*
 * Answers size queries from a map that is filled once from a binary file and topped up by
 * measuring meshes on demand. The first call of Of triggers the read; a key the map lacks is
 * measured, stored and marks the map as changed. Save then writes the whole map back and removes
 * files that other builds left under the same prefix. The file is a magic, a checksum of all that
 * follows it, then entries back to back, so LoadOnce and Save must change together.
 */
#include "host/view/mesh_bounds_cache.h"

#include <cstdint>
#include <cstring>

#include "host/core/build_id.h"
#include "host/files/file_layer.h"
#include "host/render/meshes/mesh_data.h"
#include "host/render/meshes/mesh_library.h"

namespace host {
namespace {

constexpr char kMagic[8] = {'L', 'A', 'P', 'B', 'O', 'X', 'E', '1'};
constexpr std::size_t kMaxBytes = 1u << 20;
constexpr const char* kNamePrefix = "mesh-bounds-";

// Each byte is mixed in by xor before the multiply, so the order of the bytes counts as well as
// their values. The cast to unsigned keeps a byte above 127 from being sign-extended into the
// upper bits.
std::uint64_t Checksum(const char* bytes, std::size_t size) {
    std::uint64_t hash = 14695981039346656037ull;
    for (std::size_t i = 0; i < size; ++i) {
        hash = (hash ^ static_cast<unsigned char>(bytes[i])) * 1099511628211ull;
    }
    return hash;
}

// One entry: the key's length and characters, a flag for "no such mesh", six floats.
struct Record {
    // With floats aligned to four bytes, three bytes of padding follow the flag, so a record takes
    // 28 bytes in the file: 4 + 6 * 4.
    std::uint8_t present;
    float values[6];
};

}  // namespace

MeshBoundsCache::MeshBoundsCache(std::filesystem::path folder) : folder(std::move(folder)) {}

std::filesystem::path MeshBoundsCache::File() const {
    const std::string& id = BuildId::OfProgram();
    if (folder.empty() || id.empty()) {
        return {};
    }
    return folder / (kNamePrefix + id + ".bin");
}

void MeshBoundsCache::LoadOnce() {
    if (loaded) {
        return;
    }
    // Set before the read, so a missing or rejected file is tried once and not again on every
    // lookup.
    loaded = true;
    const std::filesystem::path file = File();
    if (file.empty()) {
        return;
    }
    const FileLayer::Contents contents = FileLayer::Read(file, kMaxBytes);
    const std::string& bytes = contents.bytes;
    constexpr std::size_t kHead = sizeof(kMagic) + sizeof(std::uint64_t);
    if (contents.presence != FileLayer::Presence::Present || bytes.size() < kHead ||
        std::memcmp(bytes.data(), kMagic, sizeof(kMagic)) != 0) {
        return;
    }
    std::uint64_t checksum = 0;
    std::memcpy(&checksum, bytes.data() + sizeof(kMagic), sizeof(checksum));
    if (Checksum(bytes.data() + kHead, bytes.size() - kHead) != checksum) {
        return;
    }
    // Entries gather in a local map and replace `known` only after the last one has parsed; a file
    // that ends inside an entry leaves `known` as it was.
    std::map<std::string, std::optional<Bounds>> read;
    std::size_t at = kHead;
    while (at < bytes.size()) {
        std::uint16_t length = 0;
        if (bytes.size() - at < sizeof(length)) {
            return;
        }
        std::memcpy(&length, bytes.data() + at, sizeof(length));
        at += sizeof(length);
        Record record{};
        // `at` never passes the end, so the subtraction cannot wrap. With 30 bytes left, a key of
        // 2 characters just fits (2 + 28) and one of 3 ends the load.
        if (bytes.size() - at < length + sizeof(record)) {
            return;
        }
        std::string key = bytes.substr(at, length);
        at += length;
        std::memcpy(&record, bytes.data() + at, sizeof(record));
        at += sizeof(record);
        if (record.present != 0) {
            const float* v = record.values;
            read[key] = Bounds{glm::vec3(v[0], v[1], v[2]), glm::vec3(v[3], v[4], v[5])};
        } else {
            // A missing mesh is an answer worth keeping: the key is found next time and the
            // library is not asked again.
            read[key] = std::nullopt;
        }
    }
    known = std::move(read);
}

std::optional<MeshBoundsCache::Bounds> MeshBoundsCache::Of(const std::string& key) {
    LoadOnce();
    if (const auto found = known.find(key); found != known.end()) {
        return found->second;
    }
    // Reached for keys without a mesh too, so their absence is also written by the next Save.
    // LoadOnce has run by then, which means Save cannot replace a file whose entries were not read
    // first.
    changed = true;
    return known.emplace(key, Measure(key)).first->second;
}

std::optional<MeshBoundsCache::Bounds> MeshBoundsCache::Measure(const std::string& key) {
    const MeshData* mesh = MeshLibrary::Find(key);
    if (mesh == nullptr) {
        return std::nullopt;
    }
    return Bounds{mesh->boundsMin, mesh->boundsMax};
}

void MeshBoundsCache::Save() {
    if (!changed) {
        return;  // every frame asks
    }
    changed = false;  // once: a folder that cannot be written costs only the measuring
    const std::filesystem::path file = File();
    if (file.empty()) {
        return;
    }
    std::string body;
    for (const auto& [key, bounds] : known) {
        const auto length = static_cast<std::uint16_t>(key.size());
        body.append(reinterpret_cast<const char*>(&length), sizeof(length));
        body += key;
        Record record;
        std::memset(&record, 0, sizeof(record));  // the padding too: the checksum reads it
        record.present = bounds ? 1 : 0;
        if (bounds) {
            const float values[6] = {bounds->min.x, bounds->min.y, bounds->min.z,
                                     bounds->max.x, bounds->max.y, bounds->max.z};
            std::memcpy(record.values, values, sizeof(values));
        }
        body.append(reinterpret_cast<const char*>(&record), sizeof(record));
    }
    std::string bytes(kMagic, sizeof(kMagic));
    const std::uint64_t checksum = Checksum(body.data(), body.size());
    bytes.append(reinterpret_cast<const char*>(&checksum), sizeof(checksum));
    bytes += body;
    if (const FileLayer::Outcome made =
            FileLayer::MakeSubfolder(folder.parent_path(), folder.filename().string());
        !made.Ok()) {
        return;
    }
    if (!FileLayer::Write(file, bytes).Ok()) {
        return;
    }
    // Older builds' sizes are of no more use.
    std::error_code failed;
    // The error code keeps a folder that cannot be opened from throwing here: the walk is then
    // empty and nothing is removed.
    for (const auto& entry : std::filesystem::directory_iterator(folder, failed)) {
        const std::string name = entry.path().filename().string();
        // A match at position 0 means the name starts with the prefix, so other files in the
        // folder stay. The file just written is excluded by its path.
        if (entry.path() != file && name.rfind(kNamePrefix, 0) == 0) {
            FileLayer::Remove(entry.path());
        }
    }
}

}  // namespace host
