#pragma once
#include <filesystem>
#include <string>

#include "host/files/file_layer.h"

namespace host {

// Where the store's records live: files in the data folder on the desktop, the page's storage
// in a browser. Each record is named by the path of its file in either case, and each write
// replaces a record whole or not at all.
class RecordStorage {
public:
    using Outcome = FileLayer::Outcome;
    using Contents = FileLayer::Contents;
    using Presence = FileLayer::Presence;

    // Far above any record the game writes (a few KB); a bigger one is not one of ours.
    static constexpr std::size_t kMaxRecordBytes = 4u << 20;

    virtual ~RecordStorage() = default;
    virtual Contents Read(const std::filesystem::path& record) const = 0;
    virtual Presence Probe(const std::filesystem::path& record, Outcome* why) const = 0;
    virtual Outcome Write(const std::filesystem::path& record, const std::string& text) = 0;
    // EEXIST when the name is taken.
    virtual Outcome CreateNew(const std::filesystem::path& record, const std::string& text) = 0;
    virtual Outcome MoveNew(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    virtual Outcome Remove(const std::filesystem::path& record) = 0;
    // Empty when the folder takes records; otherwise why not, in words.
    virtual std::string WritableProblem(const std::filesystem::path& folder) = 0;
    // What a copy of the game that is gone left half written.
    virtual void RemoveLeftovers(const std::filesystem::path& folder) = 0;
};

}  // namespace host
