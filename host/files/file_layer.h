#pragma once
#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace host {

// Every file the game reads or writes outside its shipped assets goes through here, with one set
// of rules: only regular files, never through a link, never a file with other hard links (what
// it is written through could be anywhere), a bounded size, and each whole file written as a
// temp file beside it, synced and renamed over it, so a crash leaves the old file or the new one.
// A failure is reported as what it is: a folder that cannot be searched is not a missing file.
class FileLayer {
public:
    struct Outcome {
        int error = 0;      // errno; 0 when it worked
        std::string fault;  // the error in words ("it is a symbolic link")
        bool Ok() const { return error == 0; }
        static Outcome Failed(int error, std::string fault = std::string());
    };
    enum class Presence { Missing, Present, Failed };
    struct Contents {
        Presence presence = Presence::Missing;
        std::string bytes;
        Outcome outcome;  // why, when Failed
    };

    static Contents Read(const std::filesystem::path& file, std::size_t maxBytes);
    // The entry itself, whatever it is (a dangling link is present); `outcome` says why on Failed.
    static Presence Probe(const std::filesystem::path& entry, Outcome* outcome = nullptr);
    // The whole file replaced at once. The target may be missing, or a regular file of one link.
    static Outcome Write(const std::filesystem::path& file, std::string_view bytes);
    // A file that must not exist yet, written and synced; EEXIST when the name is taken.
    static Outcome CreateNew(const std::filesystem::path& file, std::string_view bytes);
    // Renames the entry (a link is moved, not followed); EEXIST when `to` is taken.
    static Outcome MoveNew(const std::filesystem::path& from, const std::filesystem::path& to);
    // The entry itself; a missing one is no failure.
    static Outcome Remove(const std::filesystem::path& entry);
    // The folder and its parents. They may be links, as the player chose the path.
    static Outcome MakeFolder(const std::filesystem::path& folder);
    // `name` inside `base`, which must be a real folder of ours: a link planted there is refused.
    static Outcome MakeSubfolder(const std::filesystem::path& base, const std::string& name);
    static Outcome SyncFolder(const std::filesystem::path& folder);

    // An open descriptor of a regular file of one link (O_NOFOLLOW, non-blocking so that a FIFO
    // does not stall), or -1 with `outcome` saying why. `create` makes a missing one.
    static int OpenRegular(const std::filesystem::path& file, int flags, bool create,
                           Outcome& outcome);
    // Whether the name still leads to the file open as `fd` (a folder deleted and made again, or
    // a file replaced, no longer does).
    static bool SameFile(int fd, const std::filesystem::path& file);
    // Every byte, retried after EINTR and short writes; false with errno set on a failure.
    static bool WriteAll(int fd, std::string_view bytes);

    // "lapidary: warning: could not <action> <file>: <fault>", once per action, file and error.
    static void WarnOnce(const std::string& action, const std::filesystem::path& file,
                         const Outcome& outcome);
    // The error in the words the messages use.
    static std::string Describe(int error);
    // The temp name beside a file while it is written: "<file>.tmp-<pid>".
    static constexpr const char* kTempMarker = ".tmp-";
};

}  // namespace host
