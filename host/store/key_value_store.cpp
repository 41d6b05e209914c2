#include "host/store/key_value_store.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <utility>

namespace host {

namespace {

constexpr const char* kTempMarker = ".tmp-";

void ReportError(const char* action, const std::filesystem::path& file, int error) {
    std::fprintf(stderr, "lapidary: warning: could not %s %s: %s\n", action, file.c_str(),
                 std::strerror(error));
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

bool WriteAll(std::FILE* file, const std::string& text) {
    return std::fwrite(text.data(), 1, text.size(), file) == text.size() &&
           std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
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
        std::remove(temp.c_str());
        error = why;
        return false;
    };
    FilePtr file(std::fopen(temp.c_str(), "wb"));
    if (!file) {
        return fail(errno);
    }
    if (!WriteAll(file.get(), text)) {
        const int error = errno;
        file.reset();
        return fail(error);
    }
    if (std::fclose(file.release()) != 0) {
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

ReadResult ReadFile(const std::filesystem::path& path, std::string& text) {
    FilePtr file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        // ENOTDIR: the data dir itself is missing or not a directory, so no such record exists.
        if (errno == ENOENT || errno == ENOTDIR) {
            return ReadResult::Missing;
        }
        ReportError("read", path, errno);
        return ReadResult::Failed;
    }
    char buffer[16384];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        text.append(buffer, count);
    }
    if (std::ferror(file.get())) {
        ReportError("read", path, errno);
        return ReadResult::Failed;
    }
    return ReadResult::Read;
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

}  // namespace

KeyValueStore::KeyValueStore(std::filesystem::path dataDir) : dataDir(std::move(dataDir)) {
    const std::string problem = WritableProblem(this->dataDir);
    writable = problem.empty();
    saving = writable;
    if (!writable) {
        // Said once here; the game plays on from memory and the window shows a banner.
        std::fprintf(stderr,
                     "lapidary: warning: cannot write to the data folder %s (%s); progress is "
                     "not being saved\n",
                     this->dataDir.c_str(), problem.c_str());
    }
    RemoveLeftoverTempFiles();
    writer = std::thread([this] { WriterLoop(); });
}

KeyValueStore::~KeyValueStore() {
    {
        const std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    wake.notify_one();
    writer.join();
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
    const ReadResult result = ReadFile(FileFor(key), text);
    if (result == ReadResult::Failed) {
        // Not cached: the next look may succeed once the cause is fixed.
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

void KeyValueStore::SetString(const std::string& key, std::string text) {
    auto shared = std::make_shared<const std::string>(std::move(text));
    {
        const std::lock_guard<std::mutex> lock(mutex);
        cache[key] = Entry{Presence::Present, shared};
        if (!writable) {
            return;  // served from memory for the rest of the run
        }
        pending[key] = std::move(shared);
    }
    wake.notify_one();
}

void KeyValueStore::Flush() {
    std::unique_lock<std::mutex> lock(mutex);
    idle.wait(lock, [this] { return pending.empty() && !writing; });
}

std::size_t KeyValueStore::WriteCount() const {
    const std::lock_guard<std::mutex> lock(mutex);
    return writeCount;
}

std::optional<std::filesystem::path> KeyValueStore::SetAside(const std::string& key) {
    std::unique_lock<std::mutex> lock(mutex);
    pending.erase(key);
    cache[key] = Entry{};
    // Holding the lock from here keeps the writer from starting another batch, so nothing
    // recreates the file while it is being moved.
    idle.wait(lock, [this] { return !writing; });

    const std::filesystem::path file = FileFor(key);
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        return std::nullopt;
    }
    const std::string base = EncodeKey(key) + ".corrupt-" + TimeStamp();
    std::filesystem::path aside = dataDir / (base + ".json");
    for (int suffix = 2; std::filesystem::exists(aside, error); ++suffix) {
        aside = dataDir / (base + "-" + std::to_string(suffix) + ".json");
    }
    if (std::rename(file.c_str(), aside.c_str()) != 0) {
        ReportError("set aside", file, errno);
        return std::nullopt;
    }
    SyncDirectory(dataDir);
    return aside;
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

        std::size_t written = 0;
        for (const auto& [key, text] : batch) {
            int error = 0;
            if (WriteAtomically(FileFor(key), *text, error)) {
                ++written;
                saving = true;
                continue;
            }
            // A full disk fails every save alike: say so when saving stops, not at each save.
            if (saving.exchange(false)) {
                std::fprintf(stderr,
                             "lapidary: warning: could not write %s (%s); progress is not being "
                             "saved\n",
                             FileFor(key).c_str(), std::strerror(error));
            }
        }

        lock.lock();
        writing = false;
        writeCount += written;
        idle.notify_all();
    }
}

}  // namespace host
