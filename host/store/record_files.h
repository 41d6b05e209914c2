/*
 * Forwards record operations to FileLayer and keeps no state, adding a size cap on reads, a write
 * test and a leftover sweep.
 */
#pragma once
#include "host/store/record_storage.h"

namespace host {

// Records as files in the data folder, through the file layer.
class RecordFiles : public RecordStorage {
public:
    Contents Read(const std::filesystem::path& record) const override;
    Presence Probe(const std::filesystem::path& record, Outcome* why) const override;
    Outcome Write(const std::filesystem::path& record, const std::string& text) override;
    Outcome CreateNew(const std::filesystem::path& record, const std::string& text) override;
    Outcome MoveNew(const std::filesystem::path& from, const std::filesystem::path& to) override;
    Outcome Remove(const std::filesystem::path& record) override;
    // The probe's name carries our pid, so a stale one is removed first or CreateNew would fail
    // with EEXIST.
    std::string WritableProblem(const std::filesystem::path& folder) override;
    // Deletes only regular files whose pid suffix names no existing process; an unlistable folder
    // is skipped silently.
    void RemoveLeftovers(const std::filesystem::path& folder) override;
};

}  // namespace host
