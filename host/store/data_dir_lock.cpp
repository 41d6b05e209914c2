#include "host/store/data_dir_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "host/core/printable.h"
#include "host/files/file_layer.h"

namespace host {

namespace {

// Errors that say something is planted under the lock's name rather than that the folder
// cannot be written.
bool NotALockFile(int error) {
    return error == ELOOP || error == EISDIR || error == EINVAL || error == EMLINK ||
           error == ENXIO || error == EWOULDBLOCK;
}

}  // namespace

DataDirLock DataDirLock::Acquire(const std::filesystem::path& dataDir, std::string* reason) {
    const std::filesystem::path file = dataDir / kFileName;
    const auto fail = [&](Outcome outcome, const std::string& why) {
        if (reason) {
            *reason = why;
        }
        return DataDirLock(outcome, -1, file);
    };
    if (const FileLayer::Outcome made = FileLayer::MakeFolder(dataDir); !made.Ok()) {
        return fail(Outcome::Unavailable, made.fault);
    }
    // No O_TRUNC and nothing written: the file is only something to lock. A folder we may read
    // but not write can still hold an existing lock file, and is locked through it read-only.
    // A link, a folder or a FIFO under the name would turn the lock off without a word: refused.
    FileLayer::Outcome opened;
    int fd = FileLayer::OpenRegular(file, O_RDWR, true, opened);
    if (fd < 0 && (opened.error == EACCES || opened.error == EROFS)) {
        fd = FileLayer::OpenRegular(file, O_RDONLY, false, opened);
    }
    if (fd < 0) {
        const Outcome outcome =
            NotALockFile(opened.error) ? Outcome::Refused : Outcome::Unavailable;
        return fail(outcome, opened.fault);
    }
    // flock belongs to the open file, not the process's other descriptors of the same file,
    // and is released by the kernel when the last descriptor closes, including at a crash.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) {
            continue;
        }
        const int why = errno;
        ::close(fd);
        if (why == EWOULDBLOCK) {
            return fail(Outcome::InUse, "another copy of the game is using it");
        }
        return fail(Outcome::Unavailable, std::strerror(why));
    }
    return DataDirLock(Outcome::Held, fd, file);
}

std::string DataDirLock::Lost() const {
    if (outcome != Outcome::Held || FileLayer::SameFile(fd, file)) {
        return std::string();
    }
    return "the lock file " + Printable(file.string()) +
           " was removed or replaced, so another copy of the game could now save over this one";
}

DataDirLock::DataDirLock(DataDirLock&& other) noexcept
    : outcome(other.outcome), fd(std::exchange(other.fd, -1)), file(std::move(other.file)) {}

DataDirLock& DataDirLock::operator=(DataDirLock&& other) noexcept {
    if (this != &other) {
        if (fd >= 0) {
            ::close(fd);
        }
        outcome = other.outcome;
        fd = std::exchange(other.fd, -1);
        file = std::move(other.file);
    }
    return *this;
}

DataDirLock::~DataDirLock() {
    if (fd >= 0) {
        ::close(fd);
    }
}

}  // namespace host
