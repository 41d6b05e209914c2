#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host {

class Engine;
class InputRecorder;
class InputReplay;
class ScriptPlayer;

// What every frame does the same way in a window, headless and in the browser: the script's
// step or the record's input, the record written, the engine's frame, and the checks that end a
// run (a failed step, a configuration fault, an exit the game asked for, a frame or time limit,
// the end of the script or record). A runner keeps only what is its own (events, pacing,
// drawing, the browser's animation frames) and asks this loop whether to go on.
class FrameLoop {
public:
    struct Setup {
        std::optional<std::int64_t> frames;
        std::optional<double> seconds;
        ScriptPlayer* script = nullptr;
        InputReplay* replay = nullptr;
        InputRecorder* recorder = nullptr;
        // The first frame is the last (a screenshot asked for with no other end).
        bool oneFrame = false;
    };

    FrameLoop(Engine& engine, Setup setup) : engine(engine), setup(setup) {}

    // One frame of `dt` seconds (0: the fixed frame time; a replay's frames take the recorded
    // step). False when the run ends in it; a failed script step or replay ends it before the
    // engine's frame.
    bool Frame(float dt);

    // The frame or time limit is reached.
    bool LimitReached() const;
    // The script has run its last step with no limit holding the run on, or the record its
    // last frame.
    bool InputEnded() const;
    // The frame just run was the last one asked for.
    bool LastFrame() const;

    bool Ended() const { return ended; }
    // The exit code: the end's, or else a replay's recorded one, or else 0.
    int Code() const;
    // For the report: a failed script's errors, or a replay's recorded ones.
    std::vector<std::string> Errors() const;
    // Why the run ended (empty for an exit the game asked for without a message).
    const std::string& Message() const { return message; }
    // Says Message() as one "lapidary: ..." line: on stdout for a game's exit with code 0.
    void SayEnd() const;

private:
    void End(int code, std::string why, bool toStdout = false);

    Engine& engine;
    Setup setup;
    bool ended = false;
    int code = 0;
    std::string message;
    bool onStdout = false;
    std::vector<std::string> errors;
};

}  // namespace host
