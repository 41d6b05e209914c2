#pragma once
#include <filesystem>
#include <string>

namespace host {

// Where the store and the analytics file live when no --data-dir is given:
// $XDG_DATA_HOME/lapidary, else $HOME/.local/share/lapidary, else ./lapidary-data, each only
// when absolute. The last one is worth saying: `note` then tells the player where it went.
std::filesystem::path DefaultDataDir(std::string* note = nullptr);

}  // namespace host
