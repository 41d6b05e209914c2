#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "host/app/script_player.h"
#include "host/scene/load_error.h"

namespace fuzz {

// A --script file: any text is a script or a LoadError.
inline void ScriptReader(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        host::ScriptPlayer::FromJson(text, "fuzz.json");
    } catch (const host::LoadError&) {
    }
}

}  // namespace fuzz
