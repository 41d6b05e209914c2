#pragma once
#include <string>

// The player's choices, kept apart from the game's record under their own store key, so that
// changing them never rewrites the save and starting over keeps them.
struct GameSettings {
    bool sound = true;
    bool music = true;
    bool vibration = true;

    // Missing or unreadable text gives the defaults; a missing or mistyped field its default.
    static GameSettings Parse(const std::string& text);
    std::string ToText() const;
};
