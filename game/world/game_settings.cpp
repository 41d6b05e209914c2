/*
 * Converts the settings to and from JSON text, with the struct's own initial values as the
 * defaults.
 */
#include "game/world/game_settings.h"

#include <nlohmann/json.hpp>

namespace {

// Only a real JSON boolean counts: {"sound": false, "music": 1} turns sound off but leaves music
// at its default.
bool Read(const nlohmann::json& json, const char* name, bool fallback) {
    const auto found = json.find(name);
    return found != json.end() && found->is_boolean() ? found->get<bool>() : fallback;
}

}  // namespace

GameSettings GameSettings::Parse(const std::string& text) {
    GameSettings settings;
    // The false argument turns exceptions off: broken text yields a discarded value, which fails
    // the object test below just as an array or a number does.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) {
        return settings;
    }
    settings.sound = Read(json, "sound", settings.sound);
    settings.music = Read(json, "music", settings.music);
    settings.vibration = Read(json, "vibration", settings.vibration);
    return settings;
}

std::string GameSettings::ToText() const {
    // The ordered type writes the keys in the order they are set here.
    nlohmann::ordered_json json;
    json["sound"] = sound;
    json["music"] = music;
    json["vibration"] = vibration;
    return json.dump();
}
