#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "host/app/engine.h"
#include "host/scene/data_file.h"
#include "host/scene/load_error.h"
#include "host/scene/scene.h"
#include "host/scene/scene_loader.h"
#include "host/scene/template_library.h"

namespace fuzz {

// The text as a scene file among the game's assets (its includes and templates are the real
// ones), then as a template instantiated into the scene. Any text loads or ends in a LoadError.
// Each run has an engine of its own: components register themselves process-wide.
inline void SceneLoader(const std::uint8_t* data, std::size_t size,
                        const std::filesystem::path& assetsDir,
                        const std::filesystem::path& dataDir) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    nlohmann::ordered_json parsed;
    try {
        parsed = host::DataFile::Parse(text, "fuzz.json");
    } catch (const host::LoadError&) {
        return;
    }
    host::EngineOptions options;
    options.dataDir = dataDir;
    options.assetsDir = assetsDir;
    options.writeAnalyticsFile = false;
    host::Engine engine(options);
    const std::string file = (assetsDir / "scenes" / "fuzz.json").string();
    try {
        host::SceneLoader::LoadJson(engine.GetScene(), engine.Templates(), parsed, file);
    } catch (const host::LoadError&) {
    }
    engine.GetScene().Clear();
    if (!parsed.is_object()) {
        return;
    }
    engine.Templates().Add("Fuzzed", parsed);
    try {
        host::SceneLoader::Instantiate(engine.GetScene(), engine.Templates(),
                                       *engine.Templates().Get("Fuzzed"), nullptr);
    } catch (const host::LoadError&) {
    }
}

}  // namespace fuzz
