#include "host/store/data_dir_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace host {

DataDirLock DataDirLock::Acquire(const std::filesystem::path& dataDir, std::string* reason) {
    const auto fail = [reason](Outcome outcome, const std::string& why) {
        if (reason) {
            *reason = why;
        }
        return DataDirLock(outcome, -1);
    };
    std::error_code error;
    std::filesystem::create_directories(dataDir, error);
    if (error) {
        return fail(Outcome::Unavailable, error.message());
    }
    const std::filesystem::path file = dataDir / kFileName;
    // No O_TRUNC and nothing written: the file is only something to lock. A folder we may read
    // but not write can still hold an existing lock file, and is locked through it read-only.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0 && (errno == EACCES || errno == EROFS)) {
        fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    }
    if (fd < 0) {
        return fail(Outcome::Unavailable, std::strerror(errno));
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
    return DataDirLock(Outcome::Held, fd);
}

DataDirLock::DataDirLock(DataDirLock&& other) noexcept
    : outcome(other.outcome), fd(std::exchange(other.fd, -1)) {}

DataDirLock& DataDirLock::operator=(DataDirLock&& other) noexcept {
    if (this != &other) {
        if (fd >= 0) {
            ::close(fd);
        }
        outcome = other.outcome;
        fd = std::exchange(other.fd, -1);
    }
    return *this;
}

DataDirLock::~DataDirLock() {
    if (fd >= 0) {
        ::close(fd);
    }
}

}  // namespace host
