/*
 * Maps record operations onto the page storage's get, set and remove, with the record's path
 * string as item name. Their optional and bool results become the presences and error codes that
 * KeyValueStore branches on.
 */
#include "host/store/browser_records.h"

#include <cerrno>
#include <optional>
#include <utility>

#include "host/store/browser_storage.h"

namespace host {

namespace {

// KeyValueStore does not count ENOSPC as a fault of one record, so a refusal here makes it report
// that progress is not being saved.
RecordStorage::Outcome Refused() {
    // The browser's quota, or storage switched off for the page.
    return RecordStorage::Outcome::Failed(ENOSPC, "the browser refused to store it");
}

}  // namespace

RecordStorage::Contents BrowserRecords::Read(const std::filesystem::path& record) const {
    Contents contents;
    std::optional<std::string> stored = BrowserStorage::Get(record.string());
    if (!stored) {
        return contents;
    }
    // An item of exactly the limit still passes. A larger one is Failed, not Missing, so the store
    // treats it as unreadable instead of starting afresh.
    if (stored->size() > kMaxRecordBytes) {
        contents.presence = Presence::Failed;
        contents.outcome = Outcome::Failed(
            EFBIG, "it is larger than " + std::to_string(kMaxRecordBytes >> 20) + " MB");
        return contents;
    }
    contents.presence = Presence::Present;
    contents.bytes = std::move(*stored);
    return contents;
}

// Blocked storage looks the same as a missing item, so this never answers Failed and leaves the
// outcome untouched.
RecordStorage::Presence BrowserRecords::Probe(const std::filesystem::path& record, Outcome*) const {
    return BrowserStorage::Get(record.string()) ? Presence::Present : Presence::Missing;
}

RecordStorage::Outcome BrowserRecords::Write(const std::filesystem::path& record,
                                             const std::string& text) {
    return BrowserStorage::Set(record.string(), text) ? Outcome{} : Refused();
}

RecordStorage::Outcome BrowserRecords::CreateNew(const std::filesystem::path& record,
                                                 const std::string& text) {
    if (BrowserStorage::Get(record.string())) {
        // The store's search for a free set-aside name moves to the next suffix on EEXIST and
        // gives up on other errors.
        return Outcome::Failed(EEXIST);
    }
    return Write(record, text);
}

RecordStorage::Outcome BrowserRecords::MoveNew(const std::filesystem::path& from,
                                               const std::filesystem::path& to) {
    const std::optional<std::string> text = BrowserStorage::Get(from.string());
    if (!text) {
        return Outcome::Failed(ENOENT);
    }
    // The copy first: a refusal leaves the record where it was.
    if (const Outcome copied = CreateNew(to, *text); !copied.Ok()) {
        return copied;
    }
    // Until this call both items exist, so the quota must have room for the two.
    BrowserStorage::Remove(from.string());
    return Outcome{};
}

RecordStorage::Outcome BrowserRecords::Remove(const std::filesystem::path& record) {
    BrowserStorage::Remove(record.string());
    return Outcome{};
}

std::string BrowserRecords::WritableProblem(const std::filesystem::path& folder) {
    // Never a record's name: encoded keys have no '.', so "<key>.json" cannot be this.
    const std::string probe =
        (folder / (std::string("probe") + FileLayer::kTempMarker + "page")).string();
    // Only a real write shows whether storage accepts data; the store decides from this answer, at
    // construction, whether to write at all.
    if (!BrowserStorage::Set(probe, "")) {
        return "the browser does not let this page store data";
    }
    BrowserStorage::Remove(probe);
    return std::string();
}

}  // namespace host
