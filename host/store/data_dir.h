#pragma once
#include <filesystem>

namespace host {

// Where the store and the analytics file live when no --data-dir is given:
// $XDG_DATA_HOME/lapidary, else $HOME/.local/share/lapidary, else ./lapidary-data.
std::filesystem::path DefaultDataDir();

}  // namespace host
