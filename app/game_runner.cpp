#include "app/game_runner.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

#include "host/app/asset_dir.h"
#include "host/app/engine.h"
#include "host/app/run_report.h"
#include "host/app/script_player.h"
#include "host/app/stop_signals.h"
#include "host/core/printable.h"
#include "host/navigation/nav_mesh_cache.h"
#include "host/navigation_scene/navigation_module.h"
#include "host/platform/window_runner.h"
#include "host/scene/load_error.h"
#include "host/store/data_dir.h"
#include "host/store/data_dir_lock.h"
#include "host/store/key_value_store.h"

namespace host {
namespace {

constexpr int exitBadInput = 2;
constexpr int exitScriptFailed = 1;
constexpr int exitCannotStart = 1;  // no display, or the data folder is another copy's
constexpr int exitUnfinished = 1;

EngineOptions MakeEngineOptions(const CommandLine& options, const std::filesystem::path& assets,
                                const std::filesystem::path& dataDir) {
    EngineOptions engine;
    engine.headless = options.headless;
    engine.seed = options.seed;
    engine.dataDir = dataDir;
    engine.debug = options.debug;
    engine.autoplay = options.autoplay;
    engine.checkInvariants = options.checkInvariants;
    engine.timeline = options.timeline;
    engine.report = !options.report.empty();
    engine.assetsDir = assets;
    engine.sceneList = {assets / "scenes" / "workshop.json", assets / "scenes" / "showcase.json"};
    if (!options.scene.empty()) {
        engine.sceneList.front() = options.scene;
    }
    return engine;
}

glm::vec4 SafeInsets(const CommandLine& options) {
    const std::array<float, 4> insets = options.safeArea.value_or(std::array<float, 4>{});
    return glm::vec4(insets[0], insets[1], insets[2], insets[3]);
}

WindowOptions MakeWindowOptions(const CommandLine& options, const std::filesystem::path& assets) {
    WindowOptions window;
    window.bakedIcons = AssetDir::Icons(assets);
    window.windowWidth = options.windowWidth;
    window.windowHeight = options.windowHeight;
    window.overlay = options.overlay;
    window.profile = options.profile;
    window.camera = options.camera;
    window.screenshot = options.screenshot;
    window.frames = options.frames;
    window.seconds = options.seconds;
    window.safeArea = SafeInsets(options);
    return window;
}

bool ReachedLimit(const Engine& engine, const CommandLine& options) {
    if (options.frames && engine.FrameCount() >= *options.frames) {
        return true;
    }
    return options.seconds && engine.Time().frameTime + 1e-9 >= *options.seconds;
}

void SayCannotOpenWindow(const std::string& why) {
    std::fprintf(stderr,
                 "lapidary: %s; run with --headless (and --frames N or --script FILE) to play "
                 "without one, or with SDL_VIDEODRIVER=offscreen to take screenshots\n",
                 why.c_str());
}

int BakeIcons(const CommandLine& options, const std::filesystem::path& assets) {
    std::string error;
    CommandLine drawing = options;
    drawing.screenshot.clear();
    WindowOptions windowOptions = MakeWindowOptions(drawing, assets);
    windowOptions.bakedIcons.clear();  // drawn afresh, not taken from the last bake
    auto window = WindowRunner::Open(windowOptions, AssetDir::Font(assets), &error);
    if (!window) {
        SayCannotOpenWindow(error);
        return exitCannotStart;
    }
    if (!window->BakeIcons(AssetDir::Icons(assets), &error)) {
        std::fprintf(stderr, "lapidary: %s\n", Printable(error).c_str());
        return 1;
    }
    return 0;
}

int WriteIcons(const CommandLine& options, const std::filesystem::path& assets) {
    std::string error;
    auto window =
        WindowRunner::Open(MakeWindowOptions(options, assets), AssetDir::Font(assets), &error);
    if (!window) {
        SayCannotOpenWindow(error);
        return exitCannotStart;
    }
    if (!window->WriteIcons(options.iconsDir, &error)) {
        std::fprintf(stderr, "lapidary: cannot write the icons: %s\n", Printable(error).c_str());
        return 1;
    }
    return 0;
}

// Every level opened as a player's first start opens it, on a data folder that is thrown away
// after, and the mesh its first frame asked for written where the game ships it. Bakes no
// level starts with any more are removed, so the folder holds only what plays.
int BakeWalkable(const CommandLine& options, const std::filesystem::path& assets) {
    std::error_code ignored;
    const std::filesystem::path dataDir = std::filesystem::temp_directory_path(ignored) /
                                          ("lapidary-bake-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir, ignored);
    CommandLine headless = options;
    headless.headless = true;
    EngineOptions engineOptions = MakeEngineOptions(headless, assets, dataDir);
    engineOptions.writeAnalyticsFile = false;
    const std::filesystem::path folder = NavigationModule::BakedFolder(assets);
    std::vector<std::filesystem::path> baked;
    int code = 0;
    {
        Engine engine(engineOptions);
        engine.Navigation().SetUseBaked(false);
        engine.Navigation().SetUseCache(false);
        for (const std::filesystem::path& scene : engineOptions.sceneList) {
            engine.LoadSceneFile(scene);
            engine.Frame();
            if (engine.Failure()) {
                std::fprintf(stderr, "lapidary: %s\n", Printable(*engine.Failure()).c_str());
                code = exitBadInput;
                break;
            }
            if (!engine.Navigation().SceneMeshBuilt()) {
                continue;  // a level nobody walks in
            }
            const std::optional<std::filesystem::path> file = engine.Navigation().Bake(folder);
            if (!file) {
                std::fprintf(stderr, "lapidary: cannot write the walkable mesh into %s\n",
                             Printable(folder.string()).c_str());
                code = 1;
                break;
            }
            std::printf("lapidary: baked %s for %s\n", file->string().c_str(),
                        scene.filename().string().c_str());
            baked.push_back(*file);
        }
    }
    std::filesystem::remove_all(dataDir, ignored);
    if (code != 0) {
        return code;
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
        if (NavMeshCache::IsMeshFile(entry.path()) &&
            std::find(baked.begin(), baked.end(), entry.path()) == baked.end() &&
            std::filesystem::remove(entry.path(), ignored)) {
            std::printf("lapidary: removed %s, which no level starts with\n",
                        entry.path().string().c_str());
        }
    }
    return 0;
}

}  // namespace

GameRunner::~GameRunner() = default;

GameRunner::GameRunner(std::filesystem::path executable, std::string version,
                       std::vector<std::string> args)
    : executable(std::move(executable)), version(std::move(version)), args(std::move(args)) {}

int GameRunner::Run() {
    StopSignals::Install();
    CommandLine options;
    if (auto error = CommandLine::Parse(args, options)) {
        std::fprintf(stderr, "lapidary: %s\n", Printable(*error).c_str());
        return exitBadInput;
    }
    if (const char* insets = std::getenv("LAPIDARY_SAFE_AREA");
        !options.safeArea && insets != nullptr && *insets != '\0') {
        std::array<float, 4> parsed{};
        if (!CommandLine::ParseSafeArea(insets, parsed)) {
            std::fputs(
                "lapidary: LAPIDARY_SAFE_AREA needs TOP,RIGHT,BOTTOM,LEFT in pixels, such "
                "as 59,0,34,0\n",
                stderr);
            return exitBadInput;
        }
        options.safeArea = parsed;
    }
    if (options.help) {
        std::fputs(CommandLine::Usage(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("lapidary %s\n", version.c_str());
        return 0;
    }
    const AssetDir assets = AssetDir::Find(options.assetsDir, executable);
    if (assets.found.empty()) {
        std::fprintf(stderr, "lapidary: %s\n", Printable(assets.Problem()).c_str());
        return exitBadInput;
    }
    if (!options.iconsDir.empty()) {
        return WriteIcons(options, assets.found);
    }
    if (options.bakeIcons) {
        return BakeIcons(options, assets.found);
    }
    int code = 0;
    try {
        if (options.bakeWalkable) {
            return BakeWalkable(options, assets.found);
        }
        code = Start(options, assets.found);
    } catch (const LoadError& error) {
        std::fprintf(stderr, "lapidary: %s\n", error.what());
        code = exitBadInput;
    }
    // The saves still queued are written now, as the engine's end would write them: the
    // engine itself is kept (see Run in the header).
    if (engine) {
        engine->Store().Flush();
    }
    return code;
}

int GameRunner::Start(const CommandLine& options, const std::filesystem::path& assets) {
    if (options.headless && !options.frames && !options.seconds && options.script.empty()) {
        std::fputs("lapidary: headless runs need --frames, --seconds or --script\n", stderr);
        return exitBadInput;
    }
    std::optional<ScriptPlayer> script;
    if (!options.script.empty()) {
        script = ScriptPlayer::FromFile(options.script);
    }
    // Held until the program ends. A folder that cannot even be made is no one else's either:
    // the store says once that nothing will be saved, and the game plays on.
    std::string note;
    const std::filesystem::path dataDir =
        options.dataDir.empty() ? DefaultDataDir(&note) : options.dataDir;
    if (!note.empty()) {
        std::fprintf(stderr, "lapidary: warning: %s\n", Printable(note).c_str());
    }
    std::string why;
    const DataDirLock& lock = dataLock.emplace(DataDirLock::Acquire(dataDir, &why));
    const std::string lockProblem = why;
    if (lock.Result() == DataDirLock::Outcome::InUse) {
        std::fprintf(stderr,
                     "lapidary: the data folder %s is in use by another copy of the game; close "
                     "it first, or start this one with another --data-dir\n",
                     Printable(dataDir.string()).c_str());
        return exitCannotStart;
    }
    if (lock.Result() == DataDirLock::Outcome::Refused) {
        std::fprintf(stderr,
                     "lapidary: cannot lock the data folder: %s is not a lock file (%s); remove "
                     "it, or start with another --data-dir\n",
                     Printable((dataDir / DataDirLock::kFileName).string()).c_str(),
                     Printable(why).c_str());
        return exitCannotStart;
    }
    // Before the engine, so that with no display nothing at all is written.
    std::unique_ptr<WindowRunner> window;
    if (!options.headless) {
        window =
            WindowRunner::Open(MakeWindowOptions(options, assets), AssetDir::Font(assets), &why);
        if (!window) {
            SayCannotOpenWindow(why);
            return exitCannotStart;
        }
    }
    engine = std::make_unique<Engine>(MakeEngineOptions(options, assets, dataDir));
    Engine& game = *engine;
    // Checked before each save: with the lock gone another copy could save over this one's,
    // and a folder that could not be locked at all is never saved into.
    const std::string unlocked = lock.Result() == DataDirLock::Outcome::Held
                                     ? std::string()
                                     : "the data folder " + Printable(dataDir.string()) +
                                           " could not be locked (" + lockProblem + ")";
    game.Store().SetGuard([&lock, unlocked] { return unlocked.empty() ? lock.Lost() : unlocked; });
    // Headless the screen is the window that would have been: tests lay the UI out on it.
    game.Screen().Fit(glm::vec2(options.windowWidth, options.windowHeight), SafeInsets(options));
    game.LoadSceneFile(*game.ScenePath(0));
    if (auto invalid = script ? script->Validate(game) : std::nullopt) {
        std::fprintf(stderr, "lapidary: %s\n", invalid->c_str());
        return Finish(game, options, {*invalid}, exitBadInput);
    }
    std::vector<std::string> errors;
    const int code = window ? window->Run(game, MakeWindowOptions(options, assets), script, errors)
                            : RunHeadless(game, options, script, errors);
    return Finish(game, options, errors, code);
}

int GameRunner::RunHeadless(Engine& engine, const CommandLine& options,
                            std::optional<ScriptPlayer>& script, std::vector<std::string>& errors) {
    while (!ReachedLimit(engine, options)) {
        if (StopSignals::Received() != 0) {
            return 0;  // asked to end: the saves and the report are written as at any end
        }
        if (script) {
            if (script->Finished() && !options.frames && !options.seconds) {
                break;
            }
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
            return exitBadInput;
        }
        if (const auto& exit = engine.PendingExit()) {
            if (!exit->message.empty()) {
                std::fprintf(exit->code == 0 ? stdout : stderr, "lapidary: %s\n",
                             exit->message.c_str());
            }
            return exit->code;
        }
    }
    if (options.autoplay) {
        std::fprintf(stderr,
                     "lapidary: autoplay: not everything is open after %.1f s of game time\n",
                     engine.Time().frameTime);
        return exitUnfinished;
    }
    return 0;
}

int GameRunner::Finish(Engine& engine, const CommandLine& options,
                       const std::vector<std::string>& errors, int code) {
    const bool exitPending = engine.PendingExit().has_value();
    engine.RunEnding().Dispatch();
    // What the game writes at the end (the timeline chart) may fail the run as well, and says
    // why; a request made before the end was said where it was made.
    if (const auto& exit = engine.PendingExit(); exit && exit->code != 0) {
        if (!exitPending && !exit->message.empty()) {
            std::fprintf(stderr, "lapidary: %s\n", Printable(exit->message).c_str());
        }
        code = code == 0 ? exit->code : code;
    }
    engine.Store().Flush();
    if (!options.report.empty()) {
        std::string error;
        if (!RunReport::Write(options.report, RunReport::Build(engine, errors), &error)) {
            std::fprintf(stderr, "lapidary: cannot write the report %s: %s\n",
                         Printable(options.report.string()).c_str(), Printable(error).c_str());
            return code != 0 ? code : 1;
        }
    }
    return code;
}

}  // namespace host
