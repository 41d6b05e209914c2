#include "host/store/browser_storage.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>

#include <string>

// clang-format off (the bodies are JavaScript: "!==" must not become "!= =")
// Names and texts cross as UTF-8. A page whose storage is blocked throws on the first touch of
// localStorage itself, so even the look is guarded.
EM_JS(int, lapidary_storage_available, (), {
    try {
        return typeof localStorage != "undefined" && localStorage != null ? 1 : 0;
    } catch (error) {
        return 0;
    }
});

EM_JS(int, lapidary_in_page, (),
      { return typeof window != "undefined" && typeof document != "undefined" ? 1 : 0; });

// The item's size in UTF-8 bytes, or -1 when there is no such item.
EM_JS(int, lapidary_storage_size, (const char* name), {
    try {
        const text = localStorage.getItem(UTF8ToString(name));
        return text == null ? -1 : lengthBytesUTF8(text);
    } catch (error) {
        return -1;
    }
});

// Copies the item into `buffer` (`size` bytes and its terminating zero).
EM_JS(void, lapidary_storage_copy, (const char* name, char* buffer, int size), {
    let text = "";
    try {
        text = localStorage.getItem(UTF8ToString(name)) || "";
    } catch (error) {
    }
    stringToUTF8(text, buffer, size + 1);
});

EM_JS(int, lapidary_storage_set, (const char* name, const char* text), {
    try {
        localStorage.setItem(UTF8ToString(name), UTF8ToString(text));
        return 1;
    } catch (error) {
        return 0;
    }
});

EM_JS(void, lapidary_storage_remove, (const char* name), {
    try {
        localStorage.removeItem(UTF8ToString(name));
    } catch (error) {
    }
});

// clang-format on

namespace host {

bool BrowserStorage::Available() {
    static const bool available = lapidary_storage_available() != 0;
    return available;
}

bool BrowserStorage::InPage() {
    static const bool inPage = lapidary_in_page() != 0;
    return inPage;
}

std::optional<std::string> BrowserStorage::Get(const std::string& name) {
    const int size = lapidary_storage_size(name.c_str());
    if (size < 0) {
        return std::nullopt;
    }
    std::string text(static_cast<std::size_t>(size), '\0');
    lapidary_storage_copy(name.c_str(), text.data(), size);
    // An item changed between the two looks comes back short: keep what was copied.
    text.resize(std::char_traits<char>::length(text.c_str()));
    return text;
}

bool BrowserStorage::Set(const std::string& name, const std::string& text) {
    return lapidary_storage_set(name.c_str(), text.c_str()) != 0;
}

void BrowserStorage::Remove(const std::string& name) {
    lapidary_storage_remove(name.c_str());
}

}  // namespace host

#else

namespace host {

bool BrowserStorage::Available() {
    return false;
}

bool BrowserStorage::InPage() {
    return false;
}

std::optional<std::string> BrowserStorage::Get(const std::string&) {
    return std::nullopt;
}

bool BrowserStorage::Set(const std::string&, const std::string&) {
    return false;
}

void BrowserStorage::Remove(const std::string&) {}

}  // namespace host

#endif
