/*
 * Turns a command line into a run and its exit code. Run parses the arguments and catches load
 * faults; Start reads the script, builds the engine, loads scene 0, checks the script against it
 * and hands over to the headless loop or the window. Runs that get past loading end in Finish,
 * which writes the report if one was asked for.
 */
#include "host/app/game_runner.h"

#include <cstdio>
#include <memory>
#include <optional>

#include "host/app/engine.h"
#include "host/app/run_report.h"
#include "host/app/script_player.h"
#include "host/core/printable.h"
#include "host/presentation/window_runner.h"
#include "host/scene/load_error.h"

namespace host {
namespace {

constexpr int exitBadInput = 2;
constexpr int exitScriptFailed = 1;

EngineOptions MakeEngineOptions(const CommandLine& options, const std::filesystem::path& assets) {
    EngineOptions engine;
    engine.headless = options.headless;
    engine.seed = options.seed;
    engine.dataDir = options.dataDir;
    engine.debug = options.debug;
    engine.assetsDir = assets;
    // The position in the list is the build index: 0 is the workshop, 1 the showcase. A scene
    // given on the command line replaces index 0 alone.
    engine.sceneList = {assets / "scenes" / "workshop.json", assets / "scenes" / "showcase.json"};
    if (!options.scene.empty()) {
        engine.sceneList.front() = options.scene;
    }
    return engine;
}

bool ReachedLimit(const Engine& engine, const CommandLine& options) {
    if (options.frames && engine.FrameCount() >= *options.frames) {
        return true;
    }
    // Summed frame lengths can fall a hair short of a round total; without the slack that would
    // cost one more frame.
    return options.seconds && engine.Time().frameTime + 1e-9 >= *options.seconds;
}

}  // namespace

GameRunner::GameRunner(std::filesystem::path assetsDir, std::vector<std::string> args)
    : assetsDir(std::move(assetsDir)), args(std::move(args)) {}

int GameRunner::Run() {
    CommandLine options;
    if (auto error = CommandLine::Parse(args, options)) {
        std::fprintf(stderr, "lapidary: %s\n", Printable(*error).c_str());
        return exitBadInput;
    }
    if (options.help) {
        std::fputs(CommandLine::Usage(), stdout);
        return 0;
    }
    // A scene loaded in mid-run can throw too. The engine is local to Start, so it is gone by the
    // time the message is printed, and no report is written.
    try {
        return Start(options);
    } catch (const LoadError& error) {
        std::fprintf(stderr, "lapidary: %s\n", error.what());
        return exitBadInput;
    }
}

int GameRunner::Start(const CommandLine& options) {
    if (options.headless && !options.frames && !options.seconds && options.script.empty()) {
        std::fputs("lapidary: headless runs need --frames, --seconds or --script\n", stderr);
        return exitBadInput;
    }
    std::optional<ScriptPlayer> script;
    if (!options.script.empty()) {
        script = ScriptPlayer::FromFile(options.script);
    }
    Engine engine(MakeEngineOptions(options, assetsDir));
    engine.LoadSceneFile(*engine.ScenePath(0));
    // Validation needs the loaded scene, because it looks up nodes that the steps name.
    if (auto invalid = script ? script->Validate(engine) : std::nullopt) {
        std::fprintf(stderr, "lapidary: %s\n", invalid->c_str());
        return Finish(engine, options, {*invalid}, exitBadInput);
    }
    std::vector<std::string> errors;
    const int code = options.headless ? RunHeadless(engine, options, script, errors)
                                      : WindowRunner::Run(engine, options, script, errors);
    return Finish(engine, options, errors, code);
}

int GameRunner::RunHeadless(Engine& engine, const CommandLine& options,
                            std::optional<ScriptPlayer>& script, std::vector<std::string>& errors) {
    while (!ReachedLimit(engine, options)) {
        if (script) {
            // With no limit given, the end of the script ends the run; with one, frames go on
            // until the limit.
            if (script->Finished() && !options.frames && !options.seconds) {
                break;
            }
            // Ticked before the frame, so the stick it sets is in place when input is read.
            script->Tick(engine);
            if (script->Failed()) {
                errors = script->Errors();
                std::fprintf(stderr, "lapidary: %s\n", errors.back().c_str());
                return script->FailedOnBadInput() ? exitBadInput : exitScriptFailed;
            }
        }
        engine.Frame();
        if (engine.Failure()) {
            std::fprintf(stderr, "lapidary: %s\n", Printable(*engine.Failure()).c_str());
            // errors is left alone here, since RunReport::Build adds the engine's failure itself.
            return exitBadInput;
        }
    }
    return 0;
}

int GameRunner::Finish(Engine& engine, const CommandLine& options,
                       const std::vector<std::string>& errors, int code) {
    if (!options.report.empty() &&
        !RunReport::Write(options.report, RunReport::Build(engine, errors))) {
        std::fprintf(stderr, "lapidary: cannot write the report %s\n",
                     Printable(options.report.string()).c_str());
        // A failed write turns success into 1 but does not hide an earlier code: 2 stays 2.
        return code != 0 ? code : 1;
    }
    return code;
}

}  // namespace host
