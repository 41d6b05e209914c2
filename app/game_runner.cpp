#include "app/game_runner.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include "game/autoplay/run_tools.h"
#include "host/app/asset_dir.h"
#include "host/app/engine.h"
#include "host/app/exit_code.h"
#include "host/app/frame_loop.h"
#include "host/app/input_recorder.h"
#include "host/app/run_report.h"
#include "host/app/script_player.h"
#include "host/app/stop_signals.h"
#include "host/core/printable.h"
#include "host/files/file_layer.h"
#include "host/navigation/nav_mesh_cache.h"
#include "host/navigation_scene/navigation_module.h"
#include "host/platform/window_runner.h"
#include "host/presentation/frame_builder.h"
#include "host/scene/load_error.h"
#include "host/store/data_dir.h"
#include "host/store/data_dir_lock.h"
#include "host/store/key_value_store.h"
#include "host/view/camera.h"

namespace host {
namespace {

EngineOptions MakeEngineOptions(const CommandLine& options, const std::filesystem::path& assets,
                                const std::filesystem::path& dataDir) {
    EngineOptions engine;
    engine.headless = options.headless;
    engine.seed = options.seed;
    engine.dataDir = dataDir;
    engine.debug = options.debug;
    RunTools tools;
    tools.autoplay = options.autoplay;
    // A replay's bot ends the run where the recorded one did.
    tools.endWhenDone = options.replay.empty() ? options.headless : options.replayedHeadless;
    tools.checkInvariants = options.checkInvariants;
    tools.timeline = options.timeline;
    tools.report = !options.report.empty();
    engine.game = tools;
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
    window.fixedTime = !options.screenshot.empty() || !options.script.empty();
    window.safeArea = SafeInsets(options);
    return window;
}

// Whether nothing is in the folder yet (or there is no folder).
bool FreshDataDir(const std::filesystem::path& dir) {
    std::error_code error;
    if (!std::filesystem::exists(dir, error)) {
        return !error;
    }
    return std::filesystem::is_directory(dir, error) && std::filesystem::is_empty(dir, error) &&
           !error;
}

// The event log the engine appends to: what a session adds is its own, so a record leaves it.
constexpr const char* kAnalyticsLog = "analytics.jsonl";

// The data folder as a run finds it, for its record (the save it starts from, with its
// checksum and last good copy), by name.
std::vector<InputRecord::DataFile> DataFiles(const std::filesystem::path& dir) {
    std::vector<InputRecord::DataFile> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_symlink(error) || !entry.is_regular_file(error) ||
            name == DataDirLock::kFileName || name == kAnalyticsLog) {
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        files.push_back({name, bytes.str()});
    }
    std::sort(files.begin(), files.end(),
              [](const auto& a, const auto& b) { return a.name < b.name; });
    return files;
}

// A replay's data folder made as the recorded run found its own.
bool WriteDataFiles(const std::filesystem::path& dir,
                    const std::vector<InputRecord::DataFile>& files, std::string* error) {
    for (const InputRecord::DataFile& file : files) {
        const FileLayer::Outcome written = FileLayer::Write(dir / file.name, file.bytes);
        if (!written.Ok()) {
            *error = "cannot write " + Printable((dir / file.name).string()) +
                     " for the replay: " + written.fault;
            return false;
        }
    }
    return true;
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
        return ExitCode::kFailed;
    }
    if (!window->BakeIcons(AssetDir::Icons(assets), &error)) {
        std::fprintf(stderr, "lapidary: %s\n", Printable(error).c_str());
        return ExitCode::kFailed;
    }
    return ExitCode::kDone;
}

int WriteIcons(const CommandLine& options, const std::filesystem::path& assets) {
    std::string error;
    auto window =
        WindowRunner::Open(MakeWindowOptions(options, assets), AssetDir::Font(assets), &error);
    if (!window) {
        SayCannotOpenWindow(error);
        return ExitCode::kFailed;
    }
    if (!window->WriteIcons(options.iconsDir, &error)) {
        std::fprintf(stderr, "lapidary: cannot write the icons: %s\n", Printable(error).c_str());
        return ExitCode::kFailed;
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
                code = ExitCode::kBadInput;
                break;
            }
            if (!engine.Navigation().SceneMeshBuilt()) {
                continue;  // a level nobody walks in
            }
            const std::optional<std::filesystem::path> file = engine.Navigation().Bake(folder);
            if (!file) {
                std::fprintf(stderr, "lapidary: cannot write the walkable mesh into %s\n",
                             Printable(folder.string()).c_str());
                code = ExitCode::kFailed;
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
        return ExitCode::kBadInput;
    }
    if (const char* insets = std::getenv("LAPIDARY_SAFE_AREA");
        !options.safeArea && insets != nullptr && *insets != '\0') {
        std::array<float, 4> parsed{};
        if (!CommandLine::ParseSafeArea(insets, parsed)) {
            std::fputs(
                "lapidary: LAPIDARY_SAFE_AREA needs TOP,RIGHT,BOTTOM,LEFT in pixels, such "
                "as 59,0,34,0\n",
                stderr);
            return ExitCode::kBadInput;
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
    if (!options.replay.empty()) {
        std::string why;
        auto record = InputRecord::Read(options.replay, &why);
        if (!record) {
            std::fprintf(stderr, "lapidary: %s\n", why.c_str());
            return ExitCode::kBadInput;
        }
        if (auto error = options.TakeRecorded(record->args)) {
            std::fprintf(stderr, "lapidary: %s: its settings: %s\n",
                         Printable(options.replay.string()).c_str(), Printable(*error).c_str());
            return ExitCode::kBadInput;
        }
        replay.emplace(std::move(*record), Printable(options.replay.string()));
    }
    const AssetDir assets = AssetDir::Find(options.assetsDir, executable);
    if (assets.found.empty()) {
        std::fprintf(stderr, "lapidary: %s\n", Printable(assets.Problem()).c_str());
        return ExitCode::kBadInput;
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
        code = ExitCode::kBadInput;
    }
    // The saves still queued are written now, as the engine's end would write them: the
    // engine itself is kept (see Run in the header).
    if (engine) {
        engine->Store().Flush();
    }
    return code;
}

int GameRunner::Start(const CommandLine& options, const std::filesystem::path& assets) {
    if (options.headless && !options.frames && !options.seconds && options.script.empty() &&
        !replay) {
        std::fputs("lapidary: headless runs need --frames, --seconds or --script\n", stderr);
        return ExitCode::kBadInput;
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
    if (replay && !FreshDataDir(dataDir)) {
        std::fprintf(stderr,
                     "lapidary: a replay makes its data folder as the record found it, and %s "
                     "already holds files; give --data-dir a new or empty folder\n",
                     Printable(dataDir.string()).c_str());
        return ExitCode::kBadInput;
    }
    std::string why;
    const DataDirLock& lock = dataLock.emplace(DataDirLock::Acquire(dataDir, &why));
    const std::string lockProblem = why;
    if (lock.Result() == DataDirLock::Outcome::InUse) {
        std::fprintf(stderr,
                     "lapidary: the data folder %s is in use by another copy of the game; close "
                     "it first, or start this one with another --data-dir\n",
                     Printable(dataDir.string()).c_str());
        return ExitCode::kFailed;
    }
    if (lock.Result() == DataDirLock::Outcome::Refused) {
        std::fprintf(stderr,
                     "lapidary: cannot lock the data folder: %s is not a lock file (%s); remove "
                     "it, or start with another --data-dir\n",
                     Printable((dataDir / DataDirLock::kFileName).string()).c_str(),
                     Printable(why).c_str());
        return ExitCode::kFailed;
    }
    if (replay && !WriteDataFiles(dataDir, replay->Record().files, &why)) {
        std::fprintf(stderr, "lapidary: %s\n", why.c_str());
        return ExitCode::kFailed;
    }
    // What the data folder holds before the engine touches it is where a record starts from.
    const std::vector<InputRecord::DataFile> startFiles =
        options.record.empty() ? std::vector<InputRecord::DataFile>{} : DataFiles(dataDir);
    // Before the engine, so that with no display nothing at all is written.
    std::unique_ptr<WindowRunner> window;
    if (!options.headless) {
        window =
            WindowRunner::Open(MakeWindowOptions(options, assets), AssetDir::Font(assets), &why);
        if (!window) {
            SayCannotOpenWindow(why);
            return ExitCode::kFailed;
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
    if (replay && options.camera == "overview") {
        // As the window set it up: the bubbles are placed for the view it showed.
        if (Camera* main = Camera::Main(game.GetScene())) {
            main->viewOverride = FrameBuilder::Overview(game);
        }
    }
    if (auto invalid = script ? script->Validate(game) : std::nullopt) {
        std::fprintf(stderr, "lapidary: %s\n", invalid->c_str());
        return Finish(game, options, {*invalid}, ExitCode::kBadInput);
    }
    std::unique_ptr<InputRecorder> recorder;
    if (!options.record.empty()) {
        recorder =
            InputRecorder::Open(game, options.record, options.RecordedArgs(), startFiles, &why);
        if (!recorder) {
            std::fprintf(stderr, "lapidary: %s\n", why.c_str());
            return ExitCode::kFailed;  // before the first frame: nothing is saved yet
        }
    }
    FrameLoop::Setup setup;
    setup.frames = options.frames;
    setup.seconds = options.seconds;
    setup.script = script ? &*script : nullptr;
    setup.replay = replay ? &*replay : nullptr;
    setup.recorder = recorder.get();
    setup.oneFrame = !script && !options.frames && !options.seconds && !options.screenshot.empty();
    FrameLoop loop(game, setup);
    int code = window ? window->Run(game, MakeWindowOptions(options, assets), loop)
                      : RunHeadless(options, loop);
    const std::vector<std::string> errors = loop.Errors();
    if (recorder && !recorder->Close(code, errors, &why)) {
        std::fprintf(stderr, "lapidary: %s\n", why.c_str());
        code = code != 0 ? code : ExitCode::kFailed;
    }
    return Finish(game, options, errors, code);
}

int GameRunner::RunHeadless(const CommandLine& options, FrameLoop& loop) {
    while (!loop.LimitReached()) {
        if (StopSignals::Received() != 0) {
            return ExitCode::kDone;  // asked to end: the saves and the report are written as ever
        }
        if (loop.InputEnded()) {
            return loop.Code();
        }
        if (!loop.Frame(0)) {
            loop.SayEnd();
            return loop.Code();
        }
    }
    if (options.autoplay && options.replay.empty()) {
        std::fprintf(stderr,
                     "lapidary: autoplay: not everything is open after %.1f s of game time\n",
                     engine->Time().frameTime);
        return ExitCode::kFailed;
    }
    return loop.Code();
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
            return code != 0 ? code : ExitCode::kFailed;
        }
    }
    return code;
}

}  // namespace host
