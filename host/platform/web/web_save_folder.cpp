/*
 * Makes one folder of Emscripten's in-memory file system survive a reload by copying it to and
 * from localStorage. Stored files are written back first; then FS.rename and FS.unlink are
 * replaced with wrappers that change the stored copy too. Only those two calls reach storage, so a
 * file written straight into the folder is not kept until it is renamed.
 */
#include "host/platform/web/web_save_folder.h"

#include <emscripten/emscripten.h>

namespace host {
namespace {

// Files are kept as "lapidary-file:<path>" with one character per byte, so any file, not only
// valid UTF-8, comes back as it was.
// clang-format off
EM_JS(int, lapidary_keep_folder, (const char* folderText), {
    const folder = UTF8ToString(folderText).replace(/\/+$/, "");
    const prefix = "lapidary-file:";
    let storage;
    try {
        storage = window.localStorage;
        // Browsers may throw on reaching localStorage or on first using it, so a harmless read
        // here tests both inside the try.
        storage.getItem(prefix);
    } catch (error) {
        return -1;
    }
    if (!storage) {
        return -1;
    }
    const inside = (path) => path.startsWith(folder + "/");
    const absolute = (path) => PATH_FS.resolve(path);
    const toText = (bytes) => {
        let text = "";
        for (let i = 0; i < bytes.length; i += 8192) {
            // Each byte becomes one call argument, and engines limit how many a call may take,
            // hence the slices: 20000 bytes go as 8192, 8192 and 3616.
            text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
        }
        return text;
    };
    const toBytes = (text) => {
        const bytes = new Uint8Array(text.length);
        for (let i = 0; i < text.length; ++i) {
            bytes[i] = text.charCodeAt(i);
        }
        return bytes;
    };
    let restored = 0;
    FS.mkdirTree(folder);
    for (let i = 0; i < storage.length; ++i) {
        const key = storage.key(i);
        if (!key || !key.startsWith(prefix) || !inside(key.slice(prefix.length))) {
            continue;
        }
        const path = key.slice(prefix.length);
        FS.mkdirTree(PATH.dirname(path));
        FS.writeFile(path, toBytes(storage.getItem(key)));
        ++restored;
    }

    const rename = FS.rename;
    FS.rename = (from, to) => {
        const source = absolute(from);
        const target = absolute(to);
        if (inside(target)) {
            try {
                // Stored before the real rename, so when the quota is exceeded the throw leaves
                // the in-memory files as they were.
                storage.setItem(prefix + target, toText(FS.readFile(source)));
            } catch (error) {
                throw new FS.ErrnoError(28);  // ENOSPC: the save did not land
            }
        }
        rename(from, to);
        if (inside(source) && source != target) {
            // Without the source != target test, renaming a file onto itself would drop the entry
            // just written.
            storage.removeItem(prefix + source);
        }
    };
    const unlink = FS.unlink;
    FS.unlink = (path) => {
        unlink(path);
        const target = absolute(path);
        if (inside(target)) {
            storage.removeItem(prefix + target);
        }
    };
    return restored;
});
// clang-format on

}  // namespace

int WebSaveFolder::Keep(const std::string& folder) {
    return lapidary_keep_folder(folder.c_str());
}

}  // namespace host
