/*
 * Keeps a log open between writes and checks before each append that its path still leads to the
 * open descriptor. Open stores the path and Reopen opens it; Append calls Reopen again once the
 * name leads elsewhere.
 */
#include "host/files/append_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace host {

namespace {

// A session killed mid-line leaves a torn last line; starting on a fresh line keeps that damage
// to the one line instead of gluing our first line onto it.
bool EndsWithoutNewline(int fd) {
    const off_t size = ::lseek(fd, 0, SEEK_END);
    // Covers an empty file and a failed seek: neither has a last byte to look at.
    if (size <= 0) {
        return false;
    }
    char last = '\n';
    return ::pread(fd, &last, 1, size - 1) == 1 && last != '\n';
}

}  // namespace

AppendFile::~AppendFile() {
    Close();
}

void AppendFile::Close() {
    if (fd >= 0) {
        ::close(fd);
    }
    fd = -1;
}

FileLayer::Outcome AppendFile::Open(const std::filesystem::path& file) {
    Close();
    path = file;
    return Reopen();
}

FileLayer::Outcome AppendFile::Reopen() {
    Close();
    if (path.has_parent_path()) {
        if (FileLayer::Outcome made = FileLayer::MakeFolder(path.parent_path()); !made.Ok()) {
            return made;
        }
    }
    FileLayer::Outcome outcome;
    // Opened for reading too, because EndsWithoutNewline reads the last byte back.
    fd = FileLayer::OpenRegular(path, O_RDWR | O_APPEND, true, outcome);
    if (fd >= 0 && EndsWithoutNewline(fd)) {
        FileLayer::WriteAll(fd, "\n");
    }
    return outcome;
}

FileLayer::Outcome AppendFile::Append(std::string_view bytes,
                                      const std::function<std::string()>& history) {
    if (fd < 0) {
        return FileLayer::Outcome::Failed(EBADF);
    }
    if (!FileLayer::SameFile(fd, path)) {
        // When this fails `fd` stays -1, and further appends return EBADF until Open is called
        // again.
        if (FileLayer::Outcome reopened = Reopen(); !reopened.Ok()) {
            return reopened;
        }
        if (history && !FileLayer::WriteAll(fd, history())) {
            return FileLayer::Outcome::Failed(errno != 0 ? errno : EIO);
        }
    }
    // WriteAll leaves its reason in errno; EIO stands in if there is none.
    if (!FileLayer::WriteAll(fd, bytes)) {
        return FileLayer::Outcome::Failed(errno != 0 ? errno : EIO);
    }
    return FileLayer::Outcome{};
}

}  // namespace host
