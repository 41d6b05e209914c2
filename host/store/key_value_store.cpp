#include "host/store/key_value_store.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <utility>

#include "host/core/printable.h"
#include "host/store/browser_storage.h"

namespace host {

namespace {

constexpr const char* kTempMarker = ".tmp-";

// Without -pthread, std::thread throws: the web build writes each save as it is made.
#if defined(__EMSCRIPTEN__)
constexpr bool kBackgroundWriter = false;
#else
constexpr bool kBackgroundWriter = true;
#endif

void ReportError(const char* action, const std::filesystem::path& file, int error) {
    std::fprintf(stderr, "lapidary: warning: could not %s %s: %s\n", action,
                 Printable(file.string()).c_str(), std::strerror(error));
}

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

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t count = ::write(fd, text.data() + done, text.size() - done);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(count);
    }
    return ::fsync(fd) == 0;
}

// A new file of our own: never an entry planted under the name beforehand, and never through
// a link (O_EXCL refuses any existing entry, a dangling link included).
int CreateExclusive(const std::filesystem::path& file) {
    return ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
}

// Without syncing the directory the rename itself may not survive a power cut, and the old
// name could come back pointing at the old file.
bool SyncDirectory(const std::filesystem::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// The temp file lives beside the target so the rename stays on one file system and is atomic.
// On failure `error` holds errno; the caller decides whether it is news worth a message.
bool WriteAtomically(const std::filesystem::path& target, const std::string& text, int& error) {
    std::filesystem::path temp = target;
    temp += kTempMarker + std::to_string(::getpid());
    const auto fail = [&](int why) {
        ::unlink(temp.c_str());
        error = why;
        return false;
    };
    Descriptor file(CreateExclusive(temp));
    if (file.fd < 0 && errno == EEXIST) {
        // Our pid's temp name is taken: a file left by an earlier process with this pid, or
        // something planted there. Unlinking removes the entry itself, never a link's target.
        ::unlink(temp.c_str());
        file.fd = CreateExclusive(temp);
    }
    if (file.fd < 0) {
        // Not fail(): the entry under the temp name is not ours to remove.
        error = errno;
        return false;
    }
    if (!WriteAll(file.fd, text)) {
        const int error = errno;
        file.Close();
        return fail(error);
    }
    if (file.Close() != 0) {
        return fail(errno);
    }
    if (std::rename(temp.c_str(), target.c_str()) != 0) {
        return fail(errno);
    }
    if (!SyncDirectory(target.parent_path())) {
        ReportError("sync the directory of", target, errno);
    }
    return true;
}

enum class ReadResult { Missing, Read, Failed };

// Only a regular file of at most kMaxRecordBytes, never through a link: a link planted in the
// data folder could point anywhere, a FIFO would block the start and /dev/zero never ends.
// On a failure `fault` says why, for the caller's one warning.
ReadResult ReadFile(const std::filesystem::path& path, std::string& text, std::string& fault) {
    Descriptor file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (file.fd < 0) {
        // ENOTDIR: the data dir itself is missing or not a directory, so no such record exists.
        if (errno == ENOENT || errno == ENOTDIR) {
            return ReadResult::Missing;
        }
        fault = errno == ELOOP ? "it is a symbolic link" : std::strerror(errno);
        return ReadResult::Failed;
    }
    struct stat info {};
    if (::fstat(file.fd, &info) != 0) {
        fault = std::strerror(errno);
        return ReadResult::Failed;
    }
    if (!S_ISREG(info.st_mode)) {
        fault = "it is not a regular file";
        return ReadResult::Failed;
    }
    if (static_cast<unsigned long long>(info.st_size) > KeyValueStore::kMaxRecordBytes) {
        fault = "it is larger than " + std::to_string(KeyValueStore::kMaxRecordBytes >> 20) + " MB";
        return ReadResult::Failed;
    }
    char buffer[16384];
    while (true) {
        const ssize_t count = ::read(file.fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            fault = std::strerror(errno);
            return ReadResult::Failed;
        }
        if (count == 0) {
            return ReadResult::Read;
        }
        text.append(buffer, static_cast<std::size_t>(count));
        // Grown since the size was taken: still bounded.
        if (text.size() > KeyValueStore::kMaxRecordBytes) {
            fault =
                "it is larger than " + std::to_string(KeyValueStore::kMaxRecordBytes >> 20) + " MB";
            return ReadResult::Failed;
        }
    }
}

// Whether anything is at the path, a dangling link included.
bool EntryExists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() !=
           std::filesystem::file_type::not_found;
}

std::string TimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// "<file>.tmp-<pid>" left by a process that is gone. Another running copy of the game may be
// mid-write, so the files of live processes stay; names of any other shape are not ours to touch.
bool IsAbandonedTempFile(const std::string& name) {
    const std::size_t marker = name.rfind(kTempMarker);
    if (marker == std::string::npos) {
        return false;
    }
    const std::string pidText = name.substr(marker + std::strlen(kTempMarker));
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

// Creates the folder and a scratch file in it, so that a folder we cannot write is found at
// start rather than by every save failing. An empty result means the folder takes files.
std::string WritableProblem(const std::filesystem::path& dir) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) {
        return error.message();
    }
    const std::filesystem::path probe =
        dir / (std::string("probe") + kTempMarker + std::to_string(::getpid()));
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        return std::strerror(errno);
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return std::string();
}

// In a browser the records are localStorage items named by their file's path: each is written
// whole by one synchronous call, so the temp file, rename and syncs have no counterpart there.
bool InBrowser() {
    return BrowserStorage::Available();
}

ReadResult ReadRecord(const std::filesystem::path& path, std::string& text, std::string& fault) {
    if (!InBrowser()) {
        return ReadFile(path, text, fault);
    }
    std::optional<std::string> stored = BrowserStorage::Get(path.string());
    if (!stored) {
        return ReadResult::Missing;
    }
    if (stored->size() > KeyValueStore::kMaxRecordBytes) {
        fault = "it is larger than " + std::to_string(KeyValueStore::kMaxRecordBytes >> 20) + " MB";
        return ReadResult::Failed;
    }
    text = std::move(*stored);
    return ReadResult::Read;
}

bool WriteRecord(const std::filesystem::path& target, const std::string& text, int& error) {
    if (!InBrowser()) {
        return WriteAtomically(target, text, error);
    }
    if (BrowserStorage::Set(target.string(), text)) {
        return true;
    }
    error = ENOSPC;  // the browser's quota, or storage switched off for the page
    return false;
}

bool RecordExists(const std::filesystem::path& path) {
    return InBrowser() ? BrowserStorage::Get(path.string()).has_value() : EntryExists(path);
}

// On failure errno says why.
bool MoveRecord(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (!InBrowser()) {
        return std::rename(from.c_str(), to.c_str()) == 0;
    }
    const std::optional<std::string> text = BrowserStorage::Get(from.string());
    if (!text) {
        errno = ENOENT;
        return false;
    }
    // The copy first: a refusal leaves the record where it was.
    if (!BrowserStorage::Set(to.string(), *text)) {
        errno = ENOSPC;
        return false;
    }
    BrowserStorage::Remove(from.string());
    return true;
}

std::string BrowserWritableProblem(const std::filesystem::path& dir) {
    // Never a record's name: encoded keys have no '.', so "<key>.json" cannot be this.
    const std::string probe = (dir / (std::string("probe") + kTempMarker + "page")).string();
    if (!BrowserStorage::Set(probe, "")) {
        return "the browser does not let this page store data";
    }
    BrowserStorage::Remove(probe);
    return std::string();
}

}  // namespace

KeyValueStore::KeyValueStore(std::filesystem::path dataDir) : dataDir(std::move(dataDir)) {
    const std::string problem =
        InBrowser() ? BrowserWritableProblem(this->dataDir) : WritableProblem(this->dataDir);
    writable = problem.empty();
    saving = writable;
    if (!writable) {
        // Said once here; the game plays on from memory and the window shows a banner.
        std::fprintf(stderr,
                     "lapidary: warning: cannot write to the data folder %s (%s); progress is "
                     "not being saved\n",
                     Printable(this->dataDir.string()).c_str(), problem.c_str());
    }
    if (!InBrowser()) {
        RemoveLeftoverTempFiles();
    }
    if (kBackgroundWriter) {
        writer = std::thread([this] { WriterLoop(); });
    }
}

KeyValueStore::~KeyValueStore() {
    {
        const std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    wake.notify_one();
    if (writer.joinable()) {
        writer.join();
    }
}

std::string KeyValueStore::EncodeKey(const std::string& key) {
    if (key.empty()) {
        return "%";
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(key.size());
    for (const char c : key) {
        const auto byte = static_cast<unsigned char>(c);
        const bool safe = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                          (byte >= '0' && byte <= '9') || byte == '_' || byte == '-';
        if (safe) {
            encoded += c;
            continue;
        }
        encoded += '%';
        encoded += kHex[byte >> 4];
        encoded += kHex[byte & 0x0F];
    }
    return encoded;
}

std::filesystem::path KeyValueStore::FileFor(const std::string& key) const {
    return dataDir / (EncodeKey(key) + ".json");
}

KeyValueStore::Entry KeyValueStore::Lookup(const std::string& key) const {
    {
        const std::lock_guard<std::mutex> lock(mutex);
        const auto found = cache.find(key);
        if (found != cache.end()) {
            return found->second;
        }
    }
    // Read outside the lock so the writer is not held up. No write of this key can be in flight:
    // a key with a queued write is always in the cache.
    std::string text;
    std::string fault;
    const ReadResult result = ReadRecord(FileFor(key), text, fault);
    if (result == ReadResult::Failed) {
        // Not cached: the next look may succeed once the cause is fixed.
        const std::lock_guard<std::mutex> lock(mutex);
        faults[key] = fault;
        return Entry{Presence::Unreadable, nullptr};
    }
    Entry entry;
    if (result == ReadResult::Read) {
        entry = Entry{Presence::Present, std::make_shared<const std::string>(std::move(text))};
    }
    const std::lock_guard<std::mutex> lock(mutex);
    return cache.emplace(key, std::move(entry)).first->second;
}

bool KeyValueStore::HasKey(const std::string& key) const {
    return Lookup(key).presence != Presence::Absent;
}

std::optional<std::string> KeyValueStore::GetString(const std::string& key) const {
    const Entry entry = Lookup(key);
    if (entry.presence != Presence::Present) {
        return std::nullopt;
    }
    return *entry.text;
}

std::string KeyValueStore::ReadFault(const std::string& key) const {
    const std::lock_guard<std::mutex> lock(mutex);
    const auto found = faults.find(key);
    return found != faults.end() ? found->second : std::string();
}

void KeyValueStore::SetString(const std::string& key, std::string text) {
    auto shared = std::make_shared<const std::string>(std::move(text));
    {
        const std::lock_guard<std::mutex> lock(mutex);
        cache[key] = Entry{Presence::Present, shared};
        if (!writable) {
            return;  // served from memory for the rest of the run
        }
        if (kBackgroundWriter) {
            pending[key] = std::move(shared);
        }
    }
    if (kBackgroundWriter) {
        wake.notify_one();
        return;
    }
    const std::size_t written = WriteBatch({{key, shared}});
    const std::lock_guard<std::mutex> lock(mutex);
    writeCount += written;
}

void KeyValueStore::Flush() {
    std::unique_lock<std::mutex> lock(mutex);
    idle.wait(lock, [this] { return pending.empty() && !writing; });
}

std::size_t KeyValueStore::WriteCount() const {
    const std::lock_guard<std::mutex> lock(mutex);
    return writeCount;
}

std::optional<std::filesystem::path> KeyValueStore::SetAside(const std::string& key,
                                                             const std::string& reason) {
    std::unique_lock<std::mutex> lock(mutex);
    pending.erase(key);
    cache[key] = Entry{};
    // Holding the lock from here keeps the writer from starting another batch, so nothing
    // recreates the file while it is being moved.
    idle.wait(lock, [this] { return !writing; });

    const std::filesystem::path file = FileFor(key);
    // The entry itself, whatever it is: a link is moved, never followed.
    if (!RecordExists(file)) {
        return std::nullopt;
    }
    const std::string base = EncodeKey(key) + "." + reason + "-" + TimeStamp();
    std::filesystem::path aside = dataDir / (base + ".json");
    for (int suffix = 2; RecordExists(aside); ++suffix) {
        aside = dataDir / (base + "-" + std::to_string(suffix) + ".json");
    }
    if (!MoveRecord(file, aside)) {
        ReportError("set aside", file, errno);
        return std::nullopt;
    }
    SyncDirectory(dataDir);
    return aside;
}

std::optional<std::filesystem::path> KeyValueStore::KeepCopy(const std::string& key,
                                                             const std::string& text) {
    const std::string base = EncodeKey(key) + ".corrupt-" + TimeStamp();
    std::filesystem::path aside = dataDir / (base + ".json");
    if (InBrowser()) {
        for (int suffix = 2; RecordExists(aside); ++suffix) {
            aside = dataDir / (base + "-" + std::to_string(suffix) + ".json");
        }
        if (!BrowserStorage::Set(aside.string(), text)) {
            ReportError("keep a copy of", FileFor(key), ENOSPC);
            return std::nullopt;
        }
        return aside;
    }
    for (int suffix = 2; suffix < 1000; ++suffix) {
        Descriptor file(CreateExclusive(aside));
        if (file.fd < 0 && errno == EEXIST) {
            aside = dataDir / (base + "-" + std::to_string(suffix) + ".json");
            continue;
        }
        if (file.fd < 0 || !WriteAll(file.fd, text) || file.Close() != 0) {
            ReportError("keep a copy of", FileFor(key), errno);
            ::unlink(aside.c_str());
            return std::nullopt;
        }
        SyncDirectory(dataDir);
        return aside;
    }
    return std::nullopt;
}

void KeyValueStore::RemoveLeftoverTempFiles() const {
    std::error_code error;
    std::filesystem::directory_iterator entries(dataDir, error);
    if (error) {
        return;
    }
    // Stepped with an error code: a range-for would throw on an unreadable entry.
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        const std::filesystem::path path = entries->path();
        std::error_code ignored;
        if (IsAbandonedTempFile(path.filename().string()) && entries->is_regular_file(ignored)) {
            std::filesystem::remove(path, ignored);
        }
    }
}

void KeyValueStore::WriterLoop() {
    std::unique_lock<std::mutex> lock(mutex);
    while (true) {
        wake.wait(lock, [this] { return stopping || !pending.empty(); });
        if (pending.empty()) {
            return;
        }
        std::unordered_map<std::string, Text> batch;
        batch.swap(pending);
        writing = true;
        lock.unlock();
        const std::size_t written = WriteBatch(batch);
        lock.lock();
        writing = false;
        writeCount += written;
        idle.notify_all();
    }
}

std::size_t KeyValueStore::WriteBatch(const std::unordered_map<std::string, Text>& batch) {
    std::size_t written = 0;
    for (const auto& [key, text] : batch) {
        int error = 0;
        if (WriteRecord(FileFor(key), *text, error)) {
            ++written;
            saving = true;
            continue;
        }
        // A full disk fails every save alike: say so when saving stops, not at each save.
        if (saving.exchange(false)) {
            std::fprintf(stderr,
                         "lapidary: warning: could not write %s (%s); progress is not being "
                         "saved\n",
                         Printable(FileFor(key).string()).c_str(), std::strerror(error));
        }
    }
    return written;
}

}  // namespace host
