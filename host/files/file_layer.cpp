/*
 * Does the program's file work through small wrappers that retry interrupted calls and let
 * FileFaults put an error in a call's place. Write goes to a temp file that is synced and then
 * renamed over the target, so the old content stays in place until the new is complete. Reading
 * and appending go through OpenRegular, which refuses anything but a regular file with a single
 * link. Reasons travel in errno, so FromErrno has to run before another call can change it.
 */
#include "host/files/file_layer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <utility>

#include "host/core/printable.h"
#include "host/files/file_faults.h"

namespace host {

namespace {

using Call = FileFaults::Call;

// Runs one system call, retried while it is interrupted; an armed fault stands in for it.
template <class Syscall>
auto Guarded(Call call, Syscall syscall) -> decltype(syscall(0)) {
    while (true) {
        // Each pass counts as a call, retries included: with EINTR armed for call 1, the loop goes
        // round and call 2 reaches the system.
        const int injected = FileFaults::Take(call);
        if (injected > 0) {
            errno = injected;
            if (injected == EINTR) {
                continue;
            }
            return -1;
        }
        // `injected` is 0 or negative here. The negative kShortWrite is passed on for Write to act
        // on; the other wrappers ignore it.
        const auto result = syscall(injected);
        if (result < 0 && errno == EINTR) {
            continue;
        }
        return result;
    }
}

int Open(const std::filesystem::path& file, int flags, mode_t mode = 0) {
    return Guarded(Call::Open, [&](int) { return ::open(file.c_str(), flags, mode); });
}

int Fstat(int fd, struct stat& info) {
    return Guarded(Call::Stat, [&](int) { return ::fstat(fd, &info); });
}

int Lstat(const std::filesystem::path& entry, struct stat& info) {
    return Guarded(Call::Stat, [&](int) { return ::lstat(entry.c_str(), &info); });
}

int Fsync(int fd) {
    return Guarded(Call::Sync, [&](int) { return ::fsync(fd); });
}

int Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    return Guarded(Call::Rename, [&](int) { return std::rename(from.c_str(), to.c_str()); });
}

int Unlink(const std::filesystem::path& entry) {
    return Guarded(Call::Remove, [&](int) { return ::unlink(entry.c_str()); });
}

int Mkdir(const std::filesystem::path& folder) {
    return Guarded(Call::MakeDir, [&](int) { return ::mkdir(folder.c_str(), 0755); });
}

ssize_t Read(int fd, char* buffer, std::size_t size) {
    return Guarded(Call::Read, [&](int) { return ::read(fd, buffer, size); });
}

ssize_t Write(int fd, const char* bytes, std::size_t size) {
    // A shortened write of 10 bytes puts down 5, and one of 1 byte still puts down 1, since
    // WriteAll takes a count of 0 as a failure.
    return Guarded(Call::Write, [&](int injected) {
        // A short write puts down part of it, as a full disk or a signal may.
        const std::size_t count =
            injected == FileFaults::kShortWrite ? std::max<std::size_t>(1, size / 2) : size;
        return ::write(fd, bytes, count);
    });
}

// Owns one descriptor and closes it on every way out of a scope. Close may be called early to see
// its result; `fd` is then -1, so the destructor does not close the number again after it may have
// been reused.
struct Descriptor {
    int fd = -1;
    explicit Descriptor(int fd) : fd(fd) {}
    ~Descriptor() { Close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Close() {
        const int result = fd >= 0 ? ::close(fd) : 0;
        fd = -1;
        return result;
    }
};

FileLayer::Outcome FromErrno() {
    // EIO stands in for an errno of 0, so a failure does not leave with an error of 0.
    const int error = errno != 0 ? errno : EIO;
    return FileLayer::Outcome::Failed(error);
}

// What a regular file of one link looks like; anything else is named.
FileLayer::Outcome CheckRegular(const struct stat& info) {
    if (S_ISDIR(info.st_mode)) {
        return FileLayer::Outcome::Failed(EISDIR, "it is a folder");
    }
    if (!S_ISREG(info.st_mode)) {
        return FileLayer::Outcome::Failed(EINVAL, "it is not a regular file");
    }
    if (info.st_nlink > 1) {
        return FileLayer::Outcome::Failed(EMLINK, "it has other hard links");
    }
    return FileLayer::Outcome{};
}

FileLayer::Outcome TooLarge(std::size_t maxBytes) {
    // A limit of 5242880 bytes reads "5 MB", and one of 65536 reads "65536 bytes".
    const std::string limit = maxBytes >= (1u << 20) ? std::to_string(maxBytes >> 20) + " MB"
                                                     : std::to_string(maxBytes) + " bytes";
    return FileLayer::Outcome::Failed(EFBIG, "it is larger than " + limit);
}

// The file itself may be missing or a regular file of ours; anything planted under its name
// (a link, a folder, a device, a file linked elsewhere) is not replaced.
FileLayer::Outcome CheckTarget(const std::filesystem::path& file) {
    struct stat info {};
    // lstat looks at the entry itself, so a link is seen as a link and not as the file it points
    // at.
    if (Lstat(file, info) != 0) {
        if (errno == ENOENT) {
            return FileLayer::Outcome{};
        }
        return FromErrno();
    }
    if (S_ISLNK(info.st_mode)) {
        return FileLayer::Outcome::Failed(ELOOP);
    }
    return CheckRegular(info);
}

std::filesystem::path TempFor(const std::filesystem::path& file) {
    std::filesystem::path temp = file;
    // The pid keeps two processes writing the same file from sharing a temp file.
    temp += FileLayer::kTempMarker + std::to_string(::getpid());
    return temp;
}

FileLayer::Outcome WriteNew(const std::filesystem::path& file, std::string_view bytes) {
    // O_EXCL refuses any entry already there, a dangling link included.
    Descriptor out(Open(file, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (out.fd < 0) {
        return FromErrno();
    }
    // Synced before the caller renames it, or a power cut could leave the final name on a file
    // whose data never reached the disk.
    if (!FileLayer::WriteAll(out.fd, bytes) || Fsync(out.fd) != 0) {
        // Taken first, because the close and the unlink below may change errno. The direct unlink
        // also stays out of the fault counts.
        const FileLayer::Outcome failed = FromErrno();
        out.Close();
        ::unlink(file.c_str());
        return failed;
    }
    // Some file systems report a failed write only at close, so the result counts as part of the
    // write.
    if (out.Close() != 0) {
        const FileLayer::Outcome failed = FromErrno();
        ::unlink(file.c_str());
        return failed;
    }
    return FileLayer::Outcome{};
}

}  // namespace

FileLayer::Outcome FileLayer::Outcome::Failed(int error, std::string fault) {
    Outcome outcome;
    outcome.error = error;
    outcome.fault = fault.empty() ? Describe(error) : std::move(fault);
    return outcome;
}

std::string FileLayer::Describe(int error) {
    // An open with O_NOFOLLOW gives ELOOP when the last part of the path is a link, and the
    // system's own text would speak of too many levels.
    if (error == ELOOP) {
        return "it is a symbolic link";
    }
    return std::strerror(error);
}

FileLayer::Contents FileLayer::Read(const std::filesystem::path& file, std::size_t maxBytes) {
    Contents contents;
    Outcome opened;
    Descriptor in(OpenRegular(file, O_RDONLY, false, opened));
    if (in.fd < 0) {
        // ENOTDIR: a folder on the way is missing or a file, so no such file exists either.
        const bool missing = opened.error == ENOENT || opened.error == ENOTDIR;
        contents.presence = missing ? Presence::Missing : Presence::Failed;
        contents.outcome = std::move(opened);
        return contents;
    }
    // Stays Failed until the end of the file is reached, so the early returns below need not set
    // it. `bytes` may then hold a part of the file.
    contents.presence = Presence::Failed;
    char buffer[16384];
    while (true) {
        const ssize_t count = host::Read(in.fd, buffer, sizeof buffer);
        if (count < 0) {
            contents.outcome = FromErrno();
            return contents;
        }
        if (count == 0) {
            break;
        }
        // The limit is checked after each chunk, so at most one buffer of 16384 bytes is held
        // beyond it.
        contents.bytes.append(buffer, static_cast<std::size_t>(count));
        // Grown since it was opened: still bounded.
        if (contents.bytes.size() > maxBytes) {
            contents.outcome = TooLarge(maxBytes);
            return contents;
        }
    }
    contents.presence = Presence::Present;
    return contents;
}

// Checks the open descriptor rather than the name, so the file examined is the one that gets used.
// The caller owns the descriptor returned; on -1, `outcome` tells why.
int FileLayer::OpenRegular(const std::filesystem::path& file, int flags, bool create,
                           Outcome& outcome) {
    const int extra = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (create ? O_CREAT : 0);
    Descriptor opened(Open(file, flags | extra, 0644));
    if (opened.fd < 0) {
        outcome = FromErrno();
        return -1;
    }
    struct stat info {};
    if (Fstat(opened.fd, info) != 0) {
        outcome = FromErrno();
        return -1;
    }
    outcome = CheckRegular(info);
    if (!outcome.Ok()) {
        return -1;
    }
    // Reads and writes block as usual from here: only the open had to not wait for a FIFO.
    const int status = ::fcntl(opened.fd, F_GETFL);
    if (status >= 0) {
        ::fcntl(opened.fd, F_SETFL, status & ~O_NONBLOCK);
    }
    // Hands the descriptor over: the -1 left behind keeps the destructor from closing it.
    return std::exchange(opened.fd, -1);
}

bool FileLayer::SameFile(int fd, const std::filesystem::path& file) {
    struct stat open {};
    struct stat named {};
    // Device and inode together identify a file. A missing name, a link under it or a failed stat
    // gives false, which makes AppendFile open the path again.
    return Fstat(fd, open) == 0 && Lstat(file, named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

// Goes on after a partial write: if 4 of 10 bytes are taken, the next call starts at offset 4 with
// 6 to go. On false, errno holds the reason and part of the bytes may be written. Empty input
// succeeds without a call.
bool FileLayer::WriteAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t count = host::Write(fd, bytes.data() + done, bytes.size() - done);
        if (count < 0) {
            return false;
        }
        // A count of 0 sets no errno and would keep the loop going round, so it becomes an I/O
        // error.
        if (count == 0) {
            errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(count);
    }
    return true;
}

// Does not follow links, so a dangling one is Present. A path running through a plain file
// (ENOTDIR) is Failed here, while Read takes it as Missing.
FileLayer::Presence FileLayer::Probe(const std::filesystem::path& entry, Outcome* outcome) {
    struct stat info {};
    if (Lstat(entry, info) == 0) {
        return Presence::Present;
    }
    if (errno == ENOENT) {
        return Presence::Missing;
    }
    if (outcome != nullptr) {
        *outcome = FromErrno();
    }
    return Presence::Failed;
}

FileLayer::Outcome FileLayer::Write(const std::filesystem::path& file, std::string_view bytes) {
    if (Outcome target = CheckTarget(file); !target.Ok()) {
        return target;
    }
    // The temp file lives beside the target, so the rename stays on one file system.
    const std::filesystem::path temp = TempFor(file);
    Outcome written = WriteNew(temp, bytes);
    if (written.error == EEXIST) {
        // Left by an earlier process with our pid, or planted: unlinking removes the entry
        // itself, never what a link points at.
        Unlink(temp);
        // Tried once more only; a second EEXIST is returned to the caller.
        written = WriteNew(temp, bytes);
    }
    if (!written.Ok()) {
        return written;
    }
    // The rename swaps the file in one step, so a reader opens either the old content or the new.
    if (Rename(temp, file) != 0) {
        const Outcome failed = FromErrno();
        ::unlink(temp.c_str());
        return failed;
    }
    // Without it the rename itself may not survive a power cut. The file is written either way.
    if (const Outcome synced = SyncFolder(file.parent_path()); !synced.Ok()) {
        WarnOnce("sync the folder of", file, synced);
    }
    return Outcome{};
}

FileLayer::Outcome FileLayer::CreateNew(const std::filesystem::path& file, std::string_view bytes) {
    // An existing entry is left as it is and reported as EEXIST. The folder sync afterwards does
    // not affect the result.
    Outcome written = WriteNew(file, bytes);
    if (written.Ok()) {
        SyncFolder(file.parent_path());
    }
    return written;
}

FileLayer::Outcome FileLayer::MoveNew(const std::filesystem::path& from,
                                      const std::filesystem::path& to) {
    // rename would silently replace a file at the destination, so the name is looked up first.
    const Presence taken = Probe(to);
    if (taken == Presence::Present) {
        return Outcome::Failed(EEXIST);
    }
    if (taken == Presence::Failed) {
        // Uses the errno left by Probe, so no other call may come between them.
        return FromErrno();
    }
    if (Rename(from, to) != 0) {
        return FromErrno();
    }
    SyncFolder(to.parent_path());
    return Outcome{};
}

FileLayer::Outcome FileLayer::Remove(const std::filesystem::path& entry) {
    // An entry that is already gone counts as removed.
    if (Unlink(entry) != 0 && errno != ENOENT) {
        return FromErrno();
    }
    return Outcome{};
}

FileLayer::Outcome FileLayer::MakeFolder(const std::filesystem::path& folder) {
    if (folder.empty()) {
        return Outcome{};
    }
    if (Mkdir(folder) == 0) {
        return Outcome{};
    }
    // Builds missing parents from the top down: for a/b/c with only a there, the inner call makes
    // a/b and c is then tried again. The comparison with the parent stops the recursion at the
    // root.
    if (errno == ENOENT && folder.has_parent_path() && folder.parent_path() != folder) {
        if (Outcome parent = MakeFolder(folder.parent_path()); !parent.Ok()) {
            return parent;
        }
        if (Mkdir(folder) == 0) {
            return Outcome{};
        }
    }
    // errno comes from the latest Mkdir. EEXIST may mean that another process made the folder
    // meanwhile, so it is an error only if the entry is no folder. A link to a folder passes here,
    // but not in MakeSubfolder.
    if (errno != EEXIST) {
        return FromErrno();
    }
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        return Outcome::Failed(ENOTDIR);
    }
    return Outcome{};
}

FileLayer::Outcome FileLayer::MakeSubfolder(const std::filesystem::path& base,
                                            const std::string& name) {
    const std::filesystem::path folder = base / name;
    // Makes one level only, so `base` has to exist already.
    if (Mkdir(folder) != 0 && errno != EEXIST) {
        return FromErrno();
    }
    struct stat info {};
    if (Lstat(folder, info) != 0) {
        return FromErrno();
    }
    if (S_ISLNK(info.st_mode)) {
        return Outcome::Failed(ELOOP);
    }
    if (!S_ISDIR(info.st_mode)) {
        return Outcome::Failed(ENOTDIR);
    }
    return Outcome{};
}

FileLayer::Outcome FileLayer::SyncFolder(const std::filesystem::path& folder) {
    // A bare file name has an empty parent path, which means the current folder.
    const std::filesystem::path name = folder.empty() ? std::filesystem::path(".") : folder;
    Descriptor dir(Open(name, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.fd < 0) {
        return FromErrno();
    }
    // Some file systems cannot sync a folder at all; that is no fault of the write.
    if (Fsync(dir.fd) != 0 && errno != EINVAL && errno != EROFS) {
        return FromErrno();
    }
    return Outcome{};
}

void FileLayer::WarnOnce(const std::string& action, const std::filesystem::path& file,
                         const Outcome& outcome) {
    static std::mutex mutex;
    static std::set<std::pair<std::string, int>> said;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        // The error is part of the key: a repeat of the same failure is silent, but another error
        // on the same file is printed. The lock is released before printing.
        if (!said.emplace(action + " " + file.string(), outcome.error).second) {
            return;
        }
    }
    std::fprintf(stderr, "lapidary: warning: could not %s %s: %s\n", action.c_str(),
                 Printable(file.string()).c_str(), Printable(outcome.fault).c_str());
}

}  // namespace host
