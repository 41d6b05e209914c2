/*
 * Turns a byte string into a sequence of store operations and aborts the process when an invariant
 * breaks. Run prepares an empty data folder and a marker file beside it, lets Step consume bytes
 * until they run out, then closes the store and calls Check. The helpers draw their choices from
 * the same byte cursor, so the order of those draws is part of what an input means. Texts passed
 * to SetString are remembered in memory, and Check compares what is on disk with them.
 */
#pragma once
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "host/files/file_faults.h"
#include "host/files/file_layer.h"
#include "host/store/key_value_store.h"

namespace fuzz {

// The store and the file layer under a script of saves, restarts, records set aside, entries
// planted under the records' names and failed file calls, the bytes choosing each step. Whatever
// happens: nothing outside the data folder changes, and every record a later start reads is one
// that was saved, whole.
class FileLayerScript {
public:
    explicit FileLayerScript(const std::uint8_t* data, std::size_t size) : data(data), size(size) {}

    void Run() {
        namespace fs = std::filesystem;
        std::error_code ignored;
        const fs::path root = Root();
        dir = root / "data";
        outside = root / "outside.txt";
        // Each input starts from an empty folder, so files left by the previous one cannot affect
        // it.
        fs::remove_all(dir, ignored);
        fs::create_directories(dir, ignored);
        WriteOutside();
        store = std::make_unique<host::KeyValueStore>(dir);
        while (at < size) {
            Step(Next() % 9);
        }
        // Faults are switched off before the store closes, so neither its teardown nor the reads
        // in Check meet an injected error, and none stays armed for the next input in this
        // process.
        host::FileFaults::Disarm();
        store.reset();
        Check();
    }

    // The scratch folder of this process, for a replay to clear when done.
    static void RemoveRoot() {
        std::error_code ignored;
        std::filesystem::remove_all(Root(), ignored);
    }

private:
    static std::filesystem::path Root() {
        std::error_code error;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", error)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        // The process id keeps fuzzers running in parallel out of each other's folders.
        const std::filesystem::path root = base / ("lapidary-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root, error);
        return root;
    }

    // Yields 0 once the bytes run out, so a step cut short still completes. A last byte of 0 saves
    // under "saveKey" with an empty letter part.
    std::uint8_t Next() { return at < size ? data[at++] : 0; }

    std::string Key() { return Next() % 2 == 0 ? "saveKey" : "settingsKey"; }

    // The serial makes each text of a run unique, so a record mixed from two saves matches
    // neither. With the bytes 2, 0, 1 the first text is {"n":1,"t":"ab"}.
    std::string Text() {
        const std::size_t length = Next() % 24;
        std::string text = "{\"n\":" + std::to_string(++serial) + ",\"t\":\"";
        for (std::size_t i = 0; i < length; ++i) {
            text += static_cast<char>('a' + Next() % 26);
        }
        return text + "\"}";
    }

    void WriteOutside() {
        std::FILE* file = std::fopen(outside.c_str(), "wb");
        if (file == nullptr) {
            std::abort();
        }
        std::fputs(kOutside, file);
        std::fclose(file);
    }

    // A name a record of the key uses, or its temp file's.
    std::filesystem::path NameFor(const std::string& key) {
        // Built with the store's own key encoding, so that the planted entry lands exactly where
        // the store looks for its files.
        const std::string base = host::KeyValueStore::EncodeKey(key);
        switch (Next() % 4) {
            case 0:
                return dir / (base + ".json");
            case 1:
                return dir / (base + ".sum");
            case 2:
                return dir / (base + ".good.json");
            default:
                return dir /
                       (base + ".json" + host::FileLayer::kTempMarker + std::to_string(::getpid()));
        }
    }

    void Plant() {
        namespace fs = std::filesystem;
        const fs::path name = NameFor(Key());
        std::error_code ignored;
        // Clears the name, since creating a link or a pipe fails on an existing one. remove_all
        // deletes a symlink itself and does not follow it, so the outside file survives.
        fs::remove_all(name, ignored);
        switch (Next() % 5) {
            case 0:
                fs::create_symlink(outside, name, ignored);
                break;
            case 1:
                // Hard links need a common file system, which holds because the data folder and
                // the outside file share one root.
                fs::create_hard_link(outside, name, ignored);
                break;
            case 2:
                // The inner folder keeps this one from being empty, so a plain rename over it or
                // an rmdir fails.
                fs::create_directories(name / "inside", ignored);
                break;
            // Opening a pipe for reading normally blocks until a writer appears, so a careless
            // open would show up as a hang.
            case 3:
                ::mkfifo(name.c_str(), 0644);
                break;
            default:
                // The target does not exist: a creating open that follows the link would make a
                // new file under the other name.
                fs::create_symlink(dir / "nowhere", name, ignored);
                break;
        }
    }

    void Arm() {
        static constexpr int kErrors[] = {
            ENOSPC, EIO, EACCES, ELOOP, ENAMETOOLONG, EINTR, host::FileFaults::kShortWrite};
        const auto call = static_cast<host::FileFaults::Call>(Next() % host::FileFaults::kCalls);
        // Counts from 1 to 16; a byte of 20 gives 5. A low count strikes early in a save, a higher
        // one further on or in a later step.
        const long nth = 1 + Next() % 16;
        const int error = kErrors[Next() % (sizeof kErrors / sizeof kErrors[0])];
        host::FileFaults::Arm(call, nth, error);
    }

    // Takes 0 to 8. Saving has two of the nine values, so it comes up more often than the other
    // steps.
    void Step(std::uint8_t step) {
        switch (step) {
            case 0:
            case 1: {
                const std::string key = Key();
                const std::string text = Text();
                // Recorded before the save, because a save that meets an injected error may still
                // have reached the disk, and its text is then a valid one to find later.
                saved[key].insert(text);
                store->SetString(key, text);
                break;
            }
            case 2:
                store->Flush();
                break;
            case 3:
                Arm();
                break;
            case 4:
                // The old store is destroyed first; assigning directly would build the new one
                // while the old still had the folder open.
                store.reset();
                store = std::make_unique<host::KeyValueStore>(dir);
                store->GetString("saveKey");
                store->GetString("settingsKey");
                break;
            case 5:
                store->SetAside(Key(), Next() % 2 == 0 ? "corrupt" : "startover");
                break;
            case 6: {
                const std::string key = Key();
                // This text is not added to saved, so Check aborts if GetString ever returns it as
                // the record.
                store->KeepCopy(key, Text());
                break;
            }
            case 7:
                Plant();
                break;
            default:
                host::FileFaults::Disarm();
                break;
        }
    }

    void Check() {
        const host::FileLayer::Contents left = host::FileLayer::Read(outside, 1 << 20);
        // Read refuses a file with other hard links: look at the bytes whatever its links.
        std::FILE* file = std::fopen(outside.c_str(), "rb");
        // Larger than the 15 bytes of the marker, so appended data is noticed as well. A missing
        // file reads as an empty string and fails the comparison too.
        char buffer[256] = {};
        const std::size_t count = file != nullptr ? std::fread(buffer, 1, sizeof buffer, file) : 0;
        if (file != nullptr) {
            std::fclose(file);
        }
        if (std::string(buffer, count) != kOutside) {
            std::abort();  // written through something planted in the data folder
        }
        (void)left;
        // A new store has to load from the folder, so this tests what reached the disk and not
        // what the old one held in memory.
        host::KeyValueStore again(dir);
        for (const auto& [key, texts] : saved) {
            const std::optional<std::string> text = again.GetString(key);
            // An absent record passes, and so does any earlier text of the same key: a lost save
            // is tolerated, foreign content is not.
            if (text && texts.count(*text) == 0) {
                std::abort();  // a record nobody saved: torn, or mixed from two
            }
        }
    }

    static constexpr const char* kOutside = "not the game's\n";
    // Borrowed from the caller, so the buffer must outlive Run.
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    int serial = 0;
    std::filesystem::path dir;
    std::filesystem::path outside;
    std::unique_ptr<host::KeyValueStore> store;
    std::map<std::string, std::set<std::string>> saved;
};

inline void FileLayer(const std::uint8_t* data, std::size_t size) {
    FileLayerScript(data, size).Run();
}

}  // namespace fuzz
