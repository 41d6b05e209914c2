#pragma once
#include <string>

namespace host {

// The page's file system lives in memory and is gone on reload; this keeps one folder of it
// (the store's) in the browser's localStorage. Keep() first restores the files kept there,
// then mirrors every file renamed into the folder (which is how the store lands each save) and
// every file removed from it, before the call returns: a save the store counts as done is
// durable. When the browser refuses (storage full or switched off), the rename fails as a
// full disk would, and the store says progress is not being saved.
class WebSaveFolder {
public:
    // `folder` is absolute, e.g. "/lapidary". Returns how many files were restored, or -1 when
    // the browser has no localStorage (the folder then lives for this page only).
    static int Keep(const std::string& folder);
};

}  // namespace host
