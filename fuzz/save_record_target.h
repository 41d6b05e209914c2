#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "framework/data/player_data.h"
#include "framework/data/player_data_range.h"
#include "framework/saving/save_extension.h"

namespace fuzz {

// The saved record as the game reads it at start. Any text ends in a record or a fault; a
// record read and clamped saves back to a text that reads, unchanged, as the same record.
inline void SaveRecord(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Ravlo::PlayerData record;
    std::string error;
    if (!Ravlo::SaveExtension::FromJson(text, record, error)) {
        return;
    }
    Ravlo::PlayerDataRange::Clamp(record);
    const std::string saved = Ravlo::SaveExtension::ToJson(record);
    Ravlo::PlayerData again;
    if (!Ravlo::SaveExtension::FromJson(saved, again, error) ||
        !Ravlo::PlayerDataRange::Clamp(again).empty() ||
        Ravlo::SaveExtension::ToJson(again) != saved) {
        std::abort();
    }
}

}  // namespace fuzz
