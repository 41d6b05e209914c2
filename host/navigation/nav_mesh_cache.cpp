/*
 * Keeps each built mesh in one binary file: a fixed header, then the raw Detour tile. Save fills
 * the header from the entry and swaps the finished file into place; Load returns an entry only
 * after header, length and checksum agree. Both get the path from FileFor and share the magic and
 * the size limit, so a change to one side has to be matched in the other. To the caller a missing
 * file and a damaged one look the same: nullopt.
 */
#include "host/navigation/nav_mesh_cache.h"

#include <DetourNavMesh.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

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
    std::ifstream in(FileFor(inputs), std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    Header header{};
    // The size is bounded here, before the resize below, so a damaged header cannot ask for a huge
    // buffer.
    if (!in.read(reinterpret_cast<char*>(&header), sizeof(header)) ||
        std::memcmp(header.magic, kMagic, sizeof(kMagic)) != 0 || header.inputs != inputs ||
        header.size == 0 || header.size > kLargestTile ||
        header.polyRefBytes != sizeof(dtPolyRef)) {
        return std::nullopt;
    }
    Entry entry;
    entry.tile.resize(static_cast<std::size_t>(header.size));
    // Exactly the announced number of bytes must follow: a shorter file fails the read, a longer
    // one the peek.
    if (!in.read(reinterpret_cast<char*>(entry.tile.data()),
                 static_cast<std::streamsize>(entry.tile.size())) ||
        in.peek() != std::char_traits<char>::eof() || Checksum(entry.tile) != header.checksum) {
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
    // The error is not looked at: without the folder the temporary cannot be opened, and the
    // stream check below returns false.
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    Header header{};
    std::memcpy(header.magic, kMagic, sizeof(kMagic));
    header.inputs = inputs;
    header.size = entry.tile.size();
    header.checksum = Checksum(entry.tile);
    const float bounds[6] = {entry.boundsMin.x, entry.boundsMin.y, entry.boundsMin.z,
                             entry.boundsMax.x, entry.boundsMax.y, entry.boundsMax.z};
    std::memcpy(header.bounds, bounds, sizeof(bounds));
    header.polyRefBytes = sizeof(dtPolyRef);
    const std::filesystem::path file = FileFor(inputs);
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    {
        // The enclosing block closes the stream before the rename, which Windows can refuse for a
        // file still open.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&header), sizeof(header));
        out.write(reinterpret_cast<const char*>(entry.tile.data()),
                  static_cast<std::streamsize>(entry.tile.size()));
        // Buffered bytes may fail only when they reach the disk, so the stream is judged after the
        // flush.
        out.flush();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code renamed;
    std::filesystem::rename(temporary, file, renamed);
    if (renamed) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    return true;
}

}  // namespace host
