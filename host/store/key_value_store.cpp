#include "host/store/key_value_store.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <ctime>
#include <sstream>
#include <utility>

#include "host/core/printable.h"
#include "host/store/browser_records.h"
#include "host/store/browser_storage.h"
#include "host/store/record_files.h"

namespace host {

namespace {

// Without -pthread, std::thread throws: the web build writes each save as it is made.
#if defined(__EMSCRIPTEN__)
constexpr bool kBackgroundWriter = false;
#else
constexpr bool kBackgroundWriter = true;
#endif

constexpr const char* kSumHeader = "lapidary-checksum 1";
// More names than this taken by records set aside in one second is no accident: stop looking.
constexpr int kMostAsideNames = 100;

// In a page the records are the page's storage items, even when the page may not use its
// storage: then every write is refused and the store says it is not saving, rather than keeping
// the records in memory files that are gone at the next load.
std::unique_ptr<RecordStorage> StorageHere() {
    if (BrowserStorage::InPage() || BrowserStorage::Available()) {
        return std::make_unique<BrowserRecords>();
    }
    return std::make_unique<RecordFiles>();
}

std::uint64_t Checksum(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : text) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    return hash;
}

std::string Hex(std::uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "%016" PRIx64, value);
    return text;
}

std::string TimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// A fault of the one record (something planted under its name) leaves the other records
// saving; anything else (a full disk, no permission, the folder gone) stops them all.
bool FaultOfTheRecord(int error) {
    return error == EISDIR || error == EINVAL || error == EMLINK || error == ELOOP ||
           error == ENOTEMPTY;
}

}  // namespace

KeyValueStore::KeyValueStore(std::filesystem::path dataDir)
    : KeyValueStore(std::move(dataDir), StorageHere()) {}

KeyValueStore::KeyValueStore(std::filesystem::path dataDir, std::unique_ptr<RecordStorage> storage)
    : dataDir(std::move(dataDir)), storage(std::move(storage)) {
    const std::string problem = this->storage->WritableProblem(this->dataDir);
    writable = problem.empty();
    saving = writable;
    if (!writable) {
        // Said once here; the game plays on from memory and the window shows a banner.
        std::fprintf(stderr,
                     "lapidary: warning: cannot write to the data folder %s (%s); progress is "
                     "not being saved\n",
                     Printable(this->dataDir.string()).c_str(), Printable(problem).c_str());
    }
    this->storage->RemoveLeftovers(this->dataDir);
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

std::string KeyValueStore::SumText(const std::string& text, const std::string* previous) {
    std::string sum = std::string(kSumHeader) + "\n" + Hex(Checksum(text)) + "\n";
    if (previous != nullptr) {
        sum += Hex(Checksum(*previous)) + "\n";
    }
    return sum;
}

bool KeyValueStore::SumAccepts(const std::string& sum, const std::string& record) {
    std::istringstream lines(sum);
    std::string line;
    if (!std::getline(lines, line) || line != kSumHeader) {
        return false;
    }
    const std::string wanted = Hex(Checksum(record));
    while (std::getline(lines, line)) {
        if (line == wanted) {
            return true;
        }
    }
    return false;
}

std::filesystem::path KeyValueStore::FileFor(const std::string& key) const {
    return dataDir / (EncodeKey(key) + ".json");
}

std::filesystem::path KeyValueStore::SumFor(const std::string& key) const {
    return dataDir / (EncodeKey(key) + ".sum");
}

std::filesystem::path KeyValueStore::GoodFor(const std::string& key) const {
    return dataDir / (EncodeKey(key) + ".good.json");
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
    RecordStorage::Contents record = storage->Read(FileFor(key));
    std::string fault = record.outcome.fault;
    if (record.presence == RecordStorage::Presence::Present) {
        const RecordStorage::Contents sum = storage->Read(SumFor(key));
        if (sum.presence == RecordStorage::Presence::Present &&
            !SumAccepts(sum.bytes, record.bytes)) {
            record.presence = RecordStorage::Presence::Failed;
            fault = "it does not match its checksum";
        }
    }
    const std::lock_guard<std::mutex> lock(mutex);
    if (record.presence == RecordStorage::Presence::Failed) {
        // Not cached: the next look may succeed once the cause is fixed.
        faults[key] = fault;
        return Entry{Presence::Unreadable, nullptr};
    }
    Entry entry;
    if (record.presence == RecordStorage::Presence::Present) {
        entry =
            Entry{Presence::Present, std::make_shared<const std::string>(std::move(record.bytes))};
        committed[key] = entry.text;
    }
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

std::optional<std::string> KeyValueStore::LastGood(const std::string& key) const {
    RecordStorage::Contents good = storage->Read(GoodFor(key));
    if (good.presence != RecordStorage::Presence::Present) {
        return std::nullopt;
    }
    return std::move(good.bytes);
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

void KeyValueStore::SetGuard(std::function<std::string()> newGuard) {
    const std::lock_guard<std::mutex> lock(mutex);
    guard = std::move(newGuard);
}

std::optional<std::filesystem::path> KeyValueStore::SetAside(const std::string& key,
                                                             const std::string& reason,
                                                             std::string* why) {
    const auto fail = [why](const RecordStorage::Outcome& outcome) {
        if (why != nullptr) {
            *why = outcome.fault;
        }
        return std::nullopt;
    };
    std::unique_lock<std::mutex> lock(mutex);
    pending.erase(key);
    cache[key] = Entry{};
    committed.erase(key);
    // Holding the lock from here keeps the writer from starting another batch, so nothing
    // recreates the record while it is being moved.
    idle.wait(lock, [this] { return !writing; });

    const std::filesystem::path file = FileFor(key);
    RecordStorage::Outcome probed;
    const RecordStorage::Presence present = storage->Probe(file, &probed);
    if (present == RecordStorage::Presence::Missing) {
        return std::nullopt;
    }
    if (present == RecordStorage::Presence::Failed) {
        return fail(probed);
    }
    // The checksum was the moved record's; a later record must not be judged by it.
    storage->Remove(SumFor(key));
    if (reason != "corrupt") {
        storage->Remove(GoodFor(key));
        goodCopies.erase(key);
    }
    const std::string base = EncodeKey(key) + "." + reason + "-" + TimeStamp();
    for (int suffix = 1; suffix <= kMostAsideNames; ++suffix) {
        const std::string name = suffix == 1 ? base : base + "-" + std::to_string(suffix);
        const std::filesystem::path aside = dataDir / (name + ".json");
        const RecordStorage::Outcome moved = storage->MoveNew(file, aside);
        if (moved.Ok()) {
            return aside;
        }
        if (moved.error != EEXIST) {
            return fail(moved);
        }
    }
    return fail(RecordStorage::Outcome::Failed(EEXIST, "every name for it is taken"));
}

std::optional<std::filesystem::path> KeyValueStore::KeepCopy(const std::string& key,
                                                             const std::string& text) {
    const std::string base = EncodeKey(key) + ".corrupt-" + TimeStamp();
    for (int suffix = 1; suffix <= kMostAsideNames; ++suffix) {
        const std::string name = suffix == 1 ? base : base + "-" + std::to_string(suffix);
        const std::filesystem::path aside = dataDir / (name + ".json");
        const RecordStorage::Outcome kept = storage->CreateNew(aside, text);
        if (kept.Ok()) {
            return aside;
        }
        if (kept.error != EEXIST) {
            FileLayer::WarnOnce("keep a copy of", FileFor(key), kept);
            return std::nullopt;
        }
    }
    return std::nullopt;
}

bool KeyValueStore::Guarded() {
    std::function<std::string()> check;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        if (!writable) {
            return false;
        }
        check = guard;
    }
    const std::string problem = check ? check() : std::string();
    if (problem.empty()) {
        return true;
    }
    const std::lock_guard<std::mutex> lock(mutex);
    if (writable) {
        std::fprintf(stderr, "lapidary: warning: %s; progress is not being saved\n",
                     Printable(problem).c_str());
    }
    writable = false;
    saving = false;
    return false;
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
    if (!Guarded()) {
        return 0;
    }
    std::size_t written = 0;
    for (const auto& [key, text] : batch) {
        if (WriteKey(key, text)) {
            ++written;
        }
    }
    return written;
}

// The last good copy first, then the checksums of both, then the record: a crash after any
// step leaves a record that matches its checksum file and a good copy that reads.
bool KeyValueStore::WriteKey(const std::string& key, const Text& text) {
    Text previous;
    Text good;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        const auto found = committed.find(key);
        previous = found != committed.end() ? found->second : nullptr;
        const auto kept = goodCopies.find(key);
        good = kept != goodCopies.end() ? kept->second : nullptr;
    }
    const bool newGood = previous && *previous != *text && (!good || *good != *previous);
    if (newGood) {
        const RecordStorage::Outcome kept = storage->Write(GoodFor(key), *previous);
        if (kept.Ok()) {
            const std::lock_guard<std::mutex> lock(mutex);
            goodCopies[key] = previous;
        } else {
            FileLayer::WarnOnce("keep the last good copy of", FileFor(key), kept);
        }
    }
    const RecordStorage::Outcome summed =
        storage->Write(SumFor(key), SumText(*text, previous.get()));
    if (!summed.Ok()) {
        ReportWriteFailure(key, summed);
        return false;
    }
    const RecordStorage::Outcome recorded = storage->Write(FileFor(key), *text);
    if (!recorded.Ok()) {
        ReportWriteFailure(key, recorded);
        return false;
    }
    saving = true;
    const std::lock_guard<std::mutex> lock(mutex);
    committed[key] = text;
    return true;
}

void KeyValueStore::ReportWriteFailure(const std::string& key,
                                       const RecordStorage::Outcome& outcome) {
    if (FaultOfTheRecord(outcome.error)) {
        FileLayer::WarnOnce("write", FileFor(key), outcome);
        return;
    }
    // A full disk fails every save alike: say so when saving stops, not at each save.
    if (saving.exchange(false)) {
        std::fprintf(stderr,
                     "lapidary: warning: could not write %s (%s); progress is not being saved\n",
                     Printable(FileFor(key).string()).c_str(), Printable(outcome.fault).c_str());
    }
}

}  // namespace host
