#pragma once
#include "host/store/record_storage.h"

namespace host {

// Records as items of the page's storage (see BrowserStorage), named by their file's path. Each
// item is written whole by one synchronous call, so temp files and syncs have no counterpart.
// Storage the page may not use refuses every write, and the store then says it is not saving.
class BrowserRecords : public RecordStorage {
public:
    Contents Read(const std::filesystem::path& record) const override;
    Presence Probe(const std::filesystem::path& record, Outcome* why) const override;
    Outcome Write(const std::filesystem::path& record, const std::string& text) override;
    Outcome CreateNew(const std::filesystem::path& record, const std::string& text) override;
    Outcome MoveNew(const std::filesystem::path& from, const std::filesystem::path& to) override;
    Outcome Remove(const std::filesystem::path& record) override;
    std::string WritableProblem(const std::filesystem::path& folder) override;
    void RemoveLeftovers(const std::filesystem::path&) override {}
};

}  // namespace host
