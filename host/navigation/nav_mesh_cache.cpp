#include "host/navigation/nav_mesh_cache.h"

#include <DetourNavMesh.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "host/files/file_layer.h"

namespace host {
namespace {

constexpr const char* kNamePrefix = "walkable-";
constexpr const char* kNameExtension = ".bin";
// Load refuses a file that starts with other bytes, so changing these turns away every file
// written before the change.
constexpr char kMagic[8] = {'L', 'A', 'P', 'W', 'A', 'L', 'K', '2'};
// Tiles bigger than this are no mesh of ours.
constexpr std::uint64_t kLargestTile = 64ull << 20;

struct Header {
    char magic[8];
    std::uint64_t inputs;
    std::uint64_t size;
    std::uint64_t checksum;
    float bounds[6];
    // A tile holds no pointers, so 32- and 64-bit builds read each other's files; what does
    // change its layout is the width of Detour's polygon references.
    std::uint32_t polyRefBytes;
    // Fills the last four bytes; without it the size would be 60 wherever 64-bit integers align to
    // four bytes.
    std::uint32_t reserved;
};
// Fields of fixed width, each at its natural place: the same bytes on every build we make.
static_assert(sizeof(Header) == 64);

std::uint64_t Checksum(const std::vector<unsigned char>& bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char byte : bytes) {
        hash = (hash ^ byte) * 1099511628211ull;
    }
    return hash;
}

}  // namespace

// The hash becomes sixteen zero-padded hex digits: inputs 0x1f gives
// walkable-000000000000001f.bin, 29 characters in a buffer of 48.
std::filesystem::path NavMeshCache::FileFor(std::uint64_t inputs) const {
    char name[48];
    std::snprintf(name, sizeof(name), "%s%016llx%s", kNamePrefix,
                  static_cast<unsigned long long>(inputs), kNameExtension);
    return folder / name;
}

// Only the start and the extension are compared. A leftover temporary ends in .tmp and so does not
// count.
bool NavMeshCache::IsMeshFile(const std::filesystem::path& file) {
    return file.filename().string().rfind(kNamePrefix, 0) == 0 &&
           file.extension() == kNameExtension;
}

std::optional<NavMeshCache::Entry> NavMeshCache::Load(std::uint64_t inputs) const {
    // Through the file layer: a FIFO or a device planted at the name is refused, not waited on.
    const FileLayer::Contents file =
        FileLayer::Read(FileFor(inputs), sizeof(Header) + kLargestTile);
    if (file.presence != FileLayer::Presence::Present || file.bytes.size() < sizeof(Header)) {
        return std::nullopt;
    }
    Header header{};
    std::memcpy(&header, file.bytes.data(), sizeof(header));
    if (std::memcmp(header.magic, kMagic, sizeof(kMagic)) != 0 || header.inputs != inputs ||
        header.size == 0 || header.size > kLargestTile ||
        header.polyRefBytes != sizeof(dtPolyRef) ||
        file.bytes.size() != sizeof(header) + header.size) {
        return std::nullopt;
    }
    Entry entry;
    entry.tile.assign(file.bytes.begin() + sizeof(header), file.bytes.end());
    if (Checksum(entry.tile) != header.checksum) {
        return std::nullopt;
    }
    entry.boundsMin = {header.bounds[0], header.bounds[1], header.bounds[2]};
    entry.boundsMax = {header.bounds[3], header.bounds[4], header.bounds[5]};
    return entry;
}

bool NavMeshCache::Save(std::uint64_t inputs, const Entry& entry) const {
    if (entry.tile.empty() || entry.tile.size() > kLargestTile) {
        return false;
    }
    // The cache folder must be a real folder: a link planted there would take the file anywhere.
    if (const FileLayer::Outcome made =
            FileLayer::MakeSubfolder(folder.parent_path(), folder.filename().string());
        !made.Ok()) {
        FileLayer::WarnOnce("make the folder", folder, made);
        return false;
    }
    Header header{};
    std::memcpy(header.magic, kMagic, sizeof(kMagic));
    header.inputs = inputs;
    header.size = entry.tile.size();
    header.checksum = Checksum(entry.tile);
    const float bounds[6] = {entry.boundsMin.x, entry.boundsMin.y, entry.boundsMin.z,
                             entry.boundsMax.x, entry.boundsMax.y, entry.boundsMax.z};
    std::memcpy(header.bounds, bounds, sizeof(bounds));
    header.polyRefBytes = sizeof(dtPolyRef);
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof(header));
    bytes.append(reinterpret_cast<const char*>(entry.tile.data()), entry.tile.size());
    const std::filesystem::path file = FileFor(inputs);
    const FileLayer::Outcome written = FileLayer::Write(file, bytes);
    if (!written.Ok()) {
        FileLayer::WarnOnce("write", file, written);
    }
    return written.Ok();
}

}  // namespace host
