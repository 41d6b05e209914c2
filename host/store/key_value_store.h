#pragma once
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>

namespace host {

// One text per key, one file per key in the data directory. Saving never waits for the disk:
// the new text is served from memory at once and a single background thread writes it, each
// file replaced atomically so a crash leaves either the previous or the new text, never a mix.
// The web build has no threads: there each save is written before SetString returns, and in a
// page each record is a localStorage item named by its file's path (see BrowserStorage).
class KeyValueStore {
public:
    explicit KeyValueStore(std::filesystem::path dataDir);
    ~KeyValueStore();

    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Far above any record the game writes (a few KB); a bigger file is not one of ours.
    static constexpr std::size_t kMaxRecordBytes = 4u << 20;

    // A file that exists but cannot be read still counts as present, so that the caller sets it
    // aside rather than saving over a record it could not see. Only regular files of at most
    // kMaxRecordBytes are read, never through a link: anything else is such an unreadable one.
    bool HasKey(const std::string& key) const;
    std::optional<std::string> GetString(const std::string& key) const;
    // Why the key's file could not be read at the last look ("it is a symbolic link"); empty
    // if it could.
    std::string ReadFault(const std::string& key) const;
    void SetString(const std::string& key, std::string text);
    // Blocks until every queued write has been attempted.
    void Flush();
    std::filesystem::path FileFor(const std::string& key) const;
    // Moves the stored file aside as "<encoded>.<reason>-<YYYYMMDD-HHMMSS>.json" (with -2, -3
    // ... when taken), forgets the key and returns the new path; nullopt if there was no file.
    // `reason` is letters only ("corrupt", "startover").
    std::optional<std::filesystem::path> SetAside(const std::string& key,
                                                  const std::string& reason = "corrupt");
    // Writes text as a new "<encoded>.corrupt-<YYYYMMDD-HHMMSS>.json" beside the key's file
    // (which stays as it is) and returns its path; nullopt if it could not be written.
    std::optional<std::filesystem::path> KeepCopy(const std::string& key, const std::string& text);
    const std::filesystem::path& DataDir() const { return dataDir; }
    // Files committed to disk since construction; the debug overlay shows it.
    std::size_t WriteCount() const;
    // False when the folder could not be written at start (nothing is ever written then) or the
    // latest write failed; true again once a write lands.
    bool Saving() const { return saving; }

    // Letters, digits, '_' and '-' stay; every other byte becomes %XX; the empty key is "%".
    static std::string EncodeKey(const std::string& key);

private:
    using Text = std::shared_ptr<const std::string>;
    enum class Presence { Absent, Present, Unreadable };
    struct Entry {
        Presence presence = Presence::Absent;
        Text text;
    };

    Entry Lookup(const std::string& key) const;
    void RemoveLeftoverTempFiles() const;
    void WriterLoop();
    // Writes each text to its key's file; returns how many landed.
    std::size_t WriteBatch(const std::unordered_map<std::string, Text>& batch);

    std::filesystem::path dataDir;
    mutable std::mutex mutex;
    std::condition_variable wake;  // the writer: work queued or stopping
    std::condition_variable idle;  // Flush: the queue has drained
    mutable std::unordered_map<std::string, Entry> cache;
    mutable std::unordered_map<std::string, std::string> faults;
    std::unordered_map<std::string, Text> pending;
    bool writing = false;
    bool stopping = false;
    std::size_t writeCount = 0;
    bool writable = true;
    std::atomic<bool> saving{true};
    std::thread writer;  // not started where there are no threads (the web build)
};

}  // namespace host
