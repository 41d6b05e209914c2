/*
 * Collects what the engine holds at the moment of the call into one JSON object, and writes such
 * an object to a file. The ordered JSON type keeps keys as they were added, so the order of the
 * assignments is the order in the report.
 */
#include "host/app/run_report.h"

#include <cstdio>

#include "host/app/engine.h"
#include "host/files/file_layer.h"
#include "host/sound/sounds.h"
#include "host/store/analytics.h"
#include "host/store/haptics.h"
#include "host/store/key_value_store.h"

namespace host {

nlohmann::ordered_json RunReport::Build(Engine& engine, const std::vector<std::string>& errors) {
    using Json = nlohmann::ordered_json;
    Json report = Json::object();
    report["gameTime"] = engine.Time().frameTime;
    report["frames"] = engine.FrameCount();
    // Without a player the key is still there, with null as its value.
    if (const Node* player = engine.GetScene().FindByPath("Player", false)) {
        const glm::vec3 p = player->Position();
        report["player"] = {{"position", {p.x, p.y, p.z}}};
    } else {
        report["player"] = nullptr;
    }
    Json save = nullptr;
    if (auto text = engine.Store().GetString("saveKey")) {
        // The last argument turns exceptions off, so text that is not JSON gives a discarded value
        // instead of throwing. If nothing is stored, `save` stays null.
        save = Json::parse(*text, nullptr, false);
        if (save.is_discarded()) {
            save = *text;  // shown as it is stored, for whoever investigates
        }
    }
    report["save"] = save;
    Json events = Json::array();
    for (const auto& event : engine.GetAnalytics().Events()) {
        events.push_back({{"kind", event.kind},
                          {"name", event.name},
                          {"value", event.value},
                          {"time", event.time}});
    }
    report["analytics"] = events;
    Json pulses = Json::array();
    for (const auto& pulse : engine.GetHaptics().Pulses()) {
        pulses.push_back({{"kind", ToString(pulse.kind)}, {"time", pulse.time}});
    }
    report["haptics"] = pulses;
    Json sounds = Json::array();
    for (const auto& request : engine.GetSounds().Requests()) {
        sounds.push_back(
            {{"kind", SoundCatalog::Instance().Name(request.kind)}, {"time", request.time}});
    }
    report["sounds"] = sounds;
    report["music"] = engine.GetSounds().MusicPlaying();
    // A section named like a key set above replaces that key's value, while "errors" is assigned
    // afterwards and so wins over a section of that name.
    for (const auto& [name, section] : engine.ReportSections()) {
        report[name] = section();
    }
    Json errorList = Json::array();
    for (const auto& error : errors) {
        errorList.push_back(error);
    }
    // The engine's own failure is listed last, after the caller's errors.
    if (engine.Failure()) {
        errorList.push_back(*engine.Failure());
    }
    report["errors"] = errorList;
    return report;
}

bool RunReport::Write(const std::filesystem::path& file, const nlohmann::ordered_json& report,
                      std::string* error) {
    // Indented by two spaces. `error` may be null here, and the result still tells of a failure.
    const FileLayer::Outcome written = FileLayer::Write(file, report.dump(2) + "\n");
    if (!written.Ok() && error != nullptr) {
        *error = written.fault;
    }
    return written.Ok();
}

}  // namespace host
