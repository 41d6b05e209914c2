/*
 * Turns a JSON list into typed steps and plays them one at a time by overriding the stick and
 * clicking buttons. A malformed script is refused while it is parsed, before a step runs. Tick
 * begins the current step, runs it once per frame and moves on when it reports done; `current`,
 * `started` and `stepStart` carry the place in the script from frame to frame. Fail sets `failed`,
 * which ends the script for good. Waits and timeouts are measured in the engine's frameTime, so
 * they follow game time.
 */
#include "host/app/script_player.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "host/app/engine.h"
#include "host/core/printable.h"
#include "host/input/input_module.h"
#include "host/navigation_scene/navigation_module.h"
#include "host/scene/data_file.h"
#include "host/scene/load_error.h"
#include "host/ui/ui_button.h"

namespace host {
namespace {

using ScriptJson = nlohmann::ordered_json;

// Steps count from 1 in messages: index 0 reads "step 1".
[[noreturn]] void Bad(const std::string& name, std::size_t index, const std::string& message) {
    throw LoadError(name + ": step " + std::to_string(index + 1) + ": " + message);
}

double ReadSeconds(const ScriptJson& value, const std::string& name, std::size_t index) {
    if (!value.is_number() || value.get<double>() < 0) {
        Bad(name, index, "seconds must be a number, 0 or more");
    }
    return value.get<double>();
}

ScriptPlayer::Step ParseStep(const ScriptJson& entry, const std::string& name, std::size_t index) {
    ScriptPlayer::Step step;
    if (!entry.is_object() || entry.empty()) {
        Bad(name, index, "a step is an object such as {\"walkTo\": \"Node/path\"}");
    }
    if (entry.contains("walkTo") || entry.contains("click")) {
        const bool walk = entry.contains("walkTo");
        const ScriptJson& path = walk ? entry["walkTo"] : entry["click"];
        // An entry with both keys gets here as a walk and is refused by the size check, so neither
        // key is silently ignored.
        if (!path.is_string() || path.get<std::string>().empty() || entry.size() != 1) {
            Bad(name, index, std::string(walk ? "walkTo" : "click") + " takes one node path");
        }
        step.kind = walk ? ScriptPlayer::Step::Kind::WalkTo : ScriptPlayer::Step::Kind::Click;
        step.path = path.get<std::string>();
    } else if (entry.contains("stick")) {
        const ScriptJson& stick = entry["stick"];
        if (!stick.is_array() || stick.size() != 2 || !stick[0].is_number() ||
            !stick[1].is_number() || !entry.contains("seconds") || entry.size() != 2) {
            Bad(name, index, "stick takes [h, v] (each -1..1) and \"seconds\"");
        }
        step.kind = ScriptPlayer::Step::Kind::Stick;
        // Clamped before narrowing: 1e300 does not fit a float.
        step.stick = glm::vec2(std::clamp(stick[0].get<double>(), -1.0, 1.0),
                               std::clamp(stick[1].get<double>(), -1.0, 1.0));
        step.seconds = ReadSeconds(entry["seconds"], name, index);
    } else if (entry.contains("wait")) {
        if (entry.size() != 1) {
            Bad(name, index, "wait takes only a number of seconds");
        }
        step.kind = ScriptPlayer::Step::Kind::Wait;
        step.seconds = ReadSeconds(entry["wait"], name, index);
    } else {
        // ordered_json keeps the order of the file, so this names the first key written. The check
        // for an empty entry above is what makes begin() usable here.
        Bad(name, index, "unknown step '" + entry.begin().key() + "'");
    }
    return step;
}

}  // namespace

ScriptPlayer ScriptPlayer::FromFile(const std::filesystem::path& file) {
    return FromJson(DataFile::Read(file, "script"), file.string());
}

ScriptPlayer ScriptPlayer::FromJson(const std::string& text, const std::string& name) {
    const ScriptJson data = DataFile::Parse(text, name);
    if (!data.is_array()) {
        throw LoadError(name + ": a script is a JSON list of steps");
    }
    // An empty list is accepted and gives a player that is finished from the start.
    ScriptPlayer player;
    player.name = name;
    for (std::size_t i = 0; i < data.size(); ++i) {
        player.steps.push_back(ParseStep(data[i], name, i));
    }
    return player;
}

std::optional<std::string> ScriptPlayer::Validate(Engine& engine) const {
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        // A button may belong to a panel that exists only once opened: clicks resolve their
        // node when their step comes.
        if (step.kind == Step::Kind::WalkTo && engine.GetScene().FindByPath(step.path) == nullptr) {
            return Printable(name + ": step " + std::to_string(i + 1) + ": no node '" + step.path +
                             "'");
        }
    }
    return std::nullopt;
}

// Leaves `current` on the failing step and centres the stick. The next Tick then finds the script
// finished and lifts the override.
void ScriptPlayer::Fail(Engine& engine, const std::string& message, bool isBadInput) {
    errors.push_back(Printable(name + ": step " + std::to_string(current + 1) + ": " + message));
    failed = true;
    badInput = isBadInput;
    engine.Input().SetOverride(glm::vec2(0));
}

// Needs `current` to be a valid index, which Tick checks through Finished(). The -1 in `lastPlan`
// makes the first WalkDirection of the step plan afresh instead of following the corners of an
// earlier walk.
void ScriptPlayer::Begin(Engine& engine) {
    started = true;
    stepStart = engine.Time().frameTime;
    lastPlan = -1;
    corners.clear();
    const Step& step = steps[current];
    if (step.kind == Step::Kind::WalkTo || step.kind == Step::Kind::Click) {
        target = engine.GetScene().FindByPath(step.path);
        if (!target) {
            Fail(engine, "no node '" + step.path + "'", true);
        }
    }
    if (step.kind == Step::Kind::WalkTo) {
        // A missing Player is not reported here: Walk finds the null reference and fails the step
        // without marking the script as bad input.
        walker = engine.GetScene().FindByPath("Player", false);
    }
}

// Gives a unit direction in the x/z plane, or zero when there is nowhere to go; height plays no
// part. A path planned at 10.0 s is still followed at 10.5 s and replaced on the first frame after
// that.
glm::vec2 ScriptPlayer::WalkDirection(Engine& engine, const glm::vec3& from, const glm::vec3& to) {
    const double now = engine.Time().frameTime;
    // Re-planned now and then, so a push from a customer or a wall corner does not strand us.
    if (lastPlan < 0 || now - lastPlan > 0.5) {
        lastPlan = now;
        corners.clear();
        NavigationModule& navigation = engine.Navigation();
        if (!navigation.IsBuilt()) {
            navigation.Rebuild();
        }
        // Without a path the walk heads straight for the target, and the timeout in Walk ends it
        // if that leads nowhere.
        if (!navigation.FindPath(from, to, &corners)) {
            corners = {to};
        }
    }
    while (!corners.empty()) {
        const glm::vec2 offset(corners.front().x - from.x, corners.front().z - from.z);
        // Corners closer than 0.15 are dropped, except the last: with corners 0.1 and 2 away, the
        // first goes and the second gives the direction. The last one stays until Walk sees the
        // arrival.
        if (glm::length(offset) > 0.15f || corners.size() == 1) {
            // Normalizing an offset of almost no length would divide by zero and put NaN on the
            // stick.
            return glm::length(offset) > 1e-4f ? glm::normalize(offset) : glm::vec2(0);
        }
        corners.erase(corners.begin());
    }
    return glm::vec2(0);
}

void ScriptPlayer::Tick(Engine& engine) {
    if (Finished()) {
        engine.Input().SetOverride(std::nullopt);  // the player has the stick back
        return;
    }
    // A finished step hands over to the next in the same frame, so no frame is lost between.
    for (int guard = 0; guard < 64 && !Finished(); ++guard) {
        if (!started) {
            Begin(engine);
            if (failed) {
                return;
            }
        }
        // A step that has just failed also returns false, so `current` is not advanced past it.
        if (!RunStep(engine)) {
            return;  // the step goes on next frame
        }
        ++current;
        started = false;
    }
    if (Finished() && !failed) {
        engine.Input().SetOverride(glm::vec2(0));
    }
}

bool ScriptPlayer::RunStep(Engine& engine) {
    const Step& step = steps[current];
    const double elapsed = engine.Time().frameTime - stepStart;
    switch (step.kind) {
        case Step::Kind::Click: {
            auto* button = target ? target->GetComponent<UiButton>() : nullptr;
            if (button == nullptr) {
                Fail(engine, "node '" + step.path + "' is not a button", true);
                return false;
            }
            button->Click();
            clicked.push_back(step.path);
            return true;
        }
        case Step::Kind::Stick:
        case Step::Kind::Wait:
            // The slack ends a step on the frame it means when rounding leaves the time a hair
            // short: 1.9999999999 s counts as 2. A step of 0 seconds ends at once without touching
            // the stick.
            if (elapsed >= step.seconds - 1e-9) {
                return true;
            }
            engine.Input().SetOverride(step.kind == Step::Kind::Stick ? step.stick : glm::vec2(0));
            return false;
        case Step::Kind::WalkTo:
            return Walk(engine, step, elapsed);
    }
    return true;
}

bool ScriptPlayer::Walk(Engine& engine, const Step& step, double elapsed) {
    Node* player = walker.Get();
    if (player == nullptr || !target) {
        Fail(engine, player == nullptr ? "there is no Player to walk" : "the target is gone");
        return false;
    }
    const glm::vec3 from = player->Position();
    // Read anew each frame, so a target that moves is still followed, and arrival is judged by
    // where it is now.
    const glm::vec3 to = target->Position();
    // Tested before the timeout, so an arrival on a late frame still counts.
    if (glm::length(glm::vec2(to.x - from.x, to.z - from.z)) <= arriveDistance) {
        engine.Input().SetOverride(glm::vec2(0));
        return true;
    }
    if (elapsed > walkTimeout) {
        Fail(engine, "did not reach '" + step.path + "' within 60 s of game time");
        return false;
    }
    engine.Input().SetOverride(WalkDirection(engine, from, to));
    return false;
}

}  // namespace host
