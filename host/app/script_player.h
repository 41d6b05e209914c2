#pragma once
#include <filesystem>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/scene/node_ref.h"

namespace host {

class Engine;

// Plays a JSON list of steps through the same joystick readings a player produces:
//   {"walkTo": "RingTable/triggerPoint"}        walk the walkable mesh to a node (within 0.3)
//   {"stick": [h, v], "seconds": t}             hold the stick
//   {"wait": t}                                 let go for t seconds
//   {"click": "Canvas/DebugScreen/openButton"}  click a UI button
// Node paths are names joined by "/", starting at any node.
class ScriptPlayer {
public:
    struct Step {
        enum class Kind { WalkTo, Stick, Wait, Click } kind = Kind::Wait;
        std::string path;
        glm::vec2 stick{0};
        double seconds = 0;
    };

    // Throws LoadError naming the file and the step for a malformed script.
    static ScriptPlayer FromFile(const std::filesystem::path& file);
    static ScriptPlayer FromJson(const std::string& text, const std::string& name);

    // Every node a walk goes to must exist in the loaded scene (active or not); returns the
    // first that does not, as a message naming the script and the step. A click's node is
    // looked up when its step runs.
    std::optional<std::string> Validate(Engine& engine) const;
    // Drives the engine's input for this frame; call before each engine frame.
    void Tick(Engine& engine);
    bool Finished() const { return current >= steps.size() || failed; }
    bool Failed() const { return failed; }
    // The script itself is at fault (a node it names is missing or not a button), as opposed
    // to the game not getting where the script wanted.
    bool FailedOnBadInput() const { return failed && badInput; }
    const std::vector<std::string>& Errors() const { return errors; }
    const std::vector<Step>& Steps() const { return steps; }
    // The buttons clicked since the last call, by the paths their steps named: a record of the
    // run (--record) clicks them again on replay.
    std::vector<std::string> TakeClicks() { return std::exchange(clicked, {}); }

    static constexpr double walkTimeout = 60;
    static constexpr float arriveDistance = 0.3f;

private:
    void Begin(Engine& engine);
    // One frame of the current step; true once it is done.
    bool RunStep(Engine& engine);
    bool Walk(Engine& engine, const Step& step, double elapsed);
    void Fail(Engine& engine, const std::string& message, bool isBadInput = false);
    glm::vec2 WalkDirection(Engine& engine, const glm::vec3& from, const glm::vec3& to);

    std::string name;
    std::vector<Step> steps;
    std::size_t current = 0;
    bool started = false;
    double stepStart = 0;
    double lastPlan = -1;
    std::vector<glm::vec3> corners;
    NodeRef target;
    NodeRef walker;  // the Player, looked up once a walk begins rather than every frame
    bool failed = false;
    bool badInput = false;
    std::vector<std::string> errors;
    std::vector<std::string> clicked;
};

}  // namespace host
