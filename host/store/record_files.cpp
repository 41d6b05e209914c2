#include "host/store/record_files.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace host {

namespace {

// "<file>.tmp-<pid>" left by a process that is gone. Another running copy of the game may be
// mid-write, so the files of live processes stay; names of any other shape are not ours to touch.
bool IsAbandonedTempFile(const std::string& name) {
    const std::size_t marker = name.rfind(FileLayer::kTempMarker);
    if (marker == std::string::npos) {
        return false;
    }
    const std::string pidText = name.substr(marker + std::strlen(FileLayer::kTempMarker));
    char* end = nullptr;
    const long pid = std::strtol(pidText.c_str(), &end, 10);
    if (pidText.empty() || *end != '\0' || pid <= 0) {
        return false;
    }
    if (pid == static_cast<long>(::getpid())) {
        return false;
    }
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

}  // namespace

RecordStorage::Contents RecordFiles::Read(const std::filesystem::path& record) const {
    return FileLayer::Read(record, kMaxRecordBytes);
}

RecordStorage::Presence RecordFiles::Probe(const std::filesystem::path& record,
                                           Outcome* why) const {
    return FileLayer::Probe(record, why);
}

RecordStorage::Outcome RecordFiles::Write(const std::filesystem::path& record,
                                          const std::string& text) {
    return FileLayer::Write(record, text);
}

RecordStorage::Outcome RecordFiles::CreateNew(const std::filesystem::path& record,
                                              const std::string& text) {
    return FileLayer::CreateNew(record, text);
}

RecordStorage::Outcome RecordFiles::MoveNew(const std::filesystem::path& from,
                                            const std::filesystem::path& to) {
    return FileLayer::MoveNew(from, to);
}

RecordStorage::Outcome RecordFiles::Remove(const std::filesystem::path& record) {
    return FileLayer::Remove(record);
}

// A scratch file made and removed, so that a folder we cannot write is found at start rather
// than by every save failing.
std::string RecordFiles::WritableProblem(const std::filesystem::path& folder) {
    if (const Outcome made = FileLayer::MakeFolder(folder); !made.Ok()) {
        return made.fault;
    }
    const std::filesystem::path probe =
        folder / (std::string("probe") + FileLayer::kTempMarker + std::to_string(::getpid()));
    FileLayer::Remove(probe);
    if (const Outcome written = FileLayer::CreateNew(probe, ""); !written.Ok()) {
        return written.fault;
    }
    FileLayer::Remove(probe);
    return std::string();
}

void RecordFiles::RemoveLeftovers(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) {
        return;
    }
    // Stepped with an error code: a range-for would throw on an unreadable entry.
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        const std::filesystem::path path = entries->path();
        std::error_code ignored;
        if (IsAbandonedTempFile(path.filename().string()) &&
            entries->symlink_status(ignored).type() == std::filesystem::file_type::regular) {
            FileLayer::Remove(path);
        }
    }
}

}  // namespace host
