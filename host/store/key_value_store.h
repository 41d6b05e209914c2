#pragma once
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>

#include "host/store/record_storage.h"

namespace host {

// One text per key, one record per key in the data folder (see RecordStorage for where records
// live). Saving never waits for the disk: the new text is served from memory at once and a
// single background thread writes it. The web build has no threads: there each save is written
// before SetString returns.
//
// Beside each record "<key>.sum" holds the checksums a record of ours may have (the new one and
// the one before, so a crash between the two writes leaves a record that still matches), and
// "<key>.good.json" the record as it was before the latest save. A record that does not match its
// checksum reads as unreadable, for the caller to set aside and take the last good copy instead;
// one with no checksum beside it (edited by hand, or older than checksums) reads as it is.
class KeyValueStore {
public:
    explicit KeyValueStore(std::filesystem::path dataDir);
    KeyValueStore(std::filesystem::path dataDir, std::unique_ptr<RecordStorage> storage);
    ~KeyValueStore();

    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    static constexpr std::size_t kMaxRecordBytes = RecordStorage::kMaxRecordBytes;

    // A record that exists but cannot be read still counts as present, so that the caller sets
    // it aside rather than saving over a record it could not see.
    bool HasKey(const std::string& key) const;
    std::optional<std::string> GetString(const std::string& key) const;
    // Why the key's record could not be read at the last look ("it is a symbolic link"); empty
    // if it could.
    std::string ReadFault(const std::string& key) const;
    // The key's record as it was before its latest save, if one was kept.
    std::optional<std::string> LastGood(const std::string& key) const;
    void SetString(const std::string& key, std::string text);
    // Blocks until every queued write has been attempted.
    void Flush();
    std::filesystem::path FileFor(const std::string& key) const;
    // Moves the stored record aside as "<encoded>.<reason>-<YYYYMMDD-HHMMSS>.json" (with -2, -3
    // ... when taken), forgets the key and returns the new path; nullopt if there was none or it
    // could not be moved (then `why` says why). `reason` is letters only ("corrupt",
    // "startover"); any reason but "corrupt" drops the last good copy too.
    std::optional<std::filesystem::path> SetAside(const std::string& key,
                                                  const std::string& reason = "corrupt",
                                                  std::string* why = nullptr);
    // Writes text as a new "<encoded>.corrupt-<YYYYMMDD-HHMMSS>.json" beside the key's record
    // (which stays as it is) and returns its path; nullopt if it could not be written.
    std::optional<std::filesystem::path> KeepCopy(const std::string& key, const std::string& text);
    const std::filesystem::path& DataDir() const { return dataDir; }
    // Records committed since construction; the debug overlay shows it.
    std::size_t WriteCount() const;
    // False when the folder could not be written at start (nothing is ever written then), the
    // latest write failed for want of the folder (a full disk, no permission), or the guard
    // stopped saving; true again once a write lands.
    bool Saving() const { return saving; }
    // Asked before each batch of writes: a non-empty answer (the folder's lock is lost) stops
    // saving for the rest of the run, said once with the answer.
    void SetGuard(std::function<std::string()> guard);

    // Letters, digits, '_' and '-' stay; every other byte becomes %XX; the empty key is "%".
    static std::string EncodeKey(const std::string& key);
    // The checksum file's text for a record of `text`, accepting `previous` as well.
    static std::string SumText(const std::string& text, const std::string* previous);
    // Whether the checksum file's text accepts the record; a text that is no checksum file
    // accepts nothing.
    static bool SumAccepts(const std::string& sum, const std::string& record);

private:
    using Text = std::shared_ptr<const std::string>;
    enum class Presence { Absent, Present, Unreadable };
    struct Entry {
        Presence presence = Presence::Absent;
        Text text;
    };

    Entry Lookup(const std::string& key) const;
    std::filesystem::path SumFor(const std::string& key) const;
    std::filesystem::path GoodFor(const std::string& key) const;
    void WriterLoop();
    // Writes each text to its key's record; returns how many landed.
    std::size_t WriteBatch(const std::unordered_map<std::string, Text>& batch);
    bool WriteKey(const std::string& key, const Text& text);
    void ReportWriteFailure(const std::string& key, const RecordStorage::Outcome& outcome);
    bool Guarded();

    std::filesystem::path dataDir;
    std::unique_ptr<RecordStorage> storage;
    mutable std::mutex mutex;
    std::condition_variable wake;  // the writer: work queued or stopping
    std::condition_variable idle;  // Flush: the queue has drained
    mutable std::unordered_map<std::string, Entry> cache;
    mutable std::unordered_map<std::string, std::string> faults;
    // What each key's record holds on disk, as last read or written, and its last good copy.
    mutable std::unordered_map<std::string, Text> committed;
    std::unordered_map<std::string, Text> goodCopies;
    std::unordered_map<std::string, Text> pending;
    std::function<std::string()> guard;
    bool writing = false;
    bool stopping = false;
    std::size_t writeCount = 0;
    bool writable = true;
    std::atomic<bool> saving{true};
    std::thread writer;  // not started where there are no threads (the web build)
};

}  // namespace host
