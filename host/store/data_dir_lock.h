#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace host {

// Keeps a second copy of the game off a data folder that a running copy saves into. The lock is
// an advisory lock on a file in the folder, held for as long as this object lives; the system
// drops it when the process ends in any way, so a killed copy never leaves a stale lock behind.
class DataDirLock {
public:
    enum class Outcome {
        Held,         // this process holds the folder
        InUse,        // another live process holds it: touch nothing
        Unavailable,  // the folder or its lock file cannot be made (nothing will be saved either)
        Refused,      // something not a lock file is planted under its name: do not play unlocked
    };

    // Creates the folder if needed. `reason` says why on InUse, Unavailable and Refused.
    static DataDirLock Acquire(const std::filesystem::path& dataDir, std::string* reason = nullptr);

    DataDirLock(DataDirLock&& other) noexcept;
    DataDirLock& operator=(DataDirLock&& other) noexcept;
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;
    ~DataDirLock();

    Outcome Result() const { return outcome; }
    // Why the lock no longer keeps others out (its file deleted or replaced while held); empty
    // while it does, or when it was never held.
    std::string Lost() const;
    static constexpr const char* kFileName = "lapidary.lock";

private:
    DataDirLock(Outcome outcome, int fd, std::filesystem::path file)
        : outcome(outcome), fd(fd), file(std::move(file)) {}
    Outcome outcome;
    int fd = -1;
    std::filesystem::path file;
};

}  // namespace host
