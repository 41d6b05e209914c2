#pragma once
#include <optional>
#include <string>

namespace host {

// The page's localStorage, where the web build keeps its records: each item is written
// synchronously and whole, so a save that returned is the browser's to keep. Available() is
// false on the desktop and in node, where the records are files.
class BrowserStorage {
public:
    static bool Available();
    // Whether the game runs in a web page, whose records belong in its storage even when the
    // page may not use it (then nothing is saved, and the game says so).
    static bool InPage();
    static std::optional<std::string> Get(const std::string& name);
    // False when the browser refused (the quota is full, or storage is switched off).
    static bool Set(const std::string& name, const std::string& text);
    static void Remove(const std::string& name);
};

}  // namespace host
