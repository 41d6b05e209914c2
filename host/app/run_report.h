#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace host {

class Engine;

// What a run left behind, as a player or a test would check it: game time, frames, where the
// player stands, the stored save record, the analytics events, haptic pulses and sounds, errors,
// and the sections the game adds.
class RunReport {
public:
    static nlohmann::ordered_json Build(Engine& engine, const std::vector<std::string>& errors);
    // Written atomically, so a reader never sees half a report. Returns false on failure.
    // Through the file layer; `error` says why on a failure.
    static bool Write(const std::filesystem::path& file, const nlohmann::ordered_json& report,
                      std::string* error = nullptr);
};

}  // namespace host
