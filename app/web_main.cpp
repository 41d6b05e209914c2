// The game in a browser page: the same engine, scene and game as the desktop program, drawn on
// the page's canvas by the web platform layer. The page passes its query's `arg` values as the
// command line (`?arg=--camera&arg=overview`); assets are packed into the module's file system.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "host/app/asset_dir.h"
#include "host/app/engine.h"
#include "host/core/printable.h"
#include "host/platform/web/web_full_screen_choice.h"
#include "host/platform/web/web_runner.h"
#include "host/platform/web/web_test_hook.h"
#include "host/scene/load_error.h"

namespace {

constexpr const char* kAssets = "/assets";  // where the packed assets are mounted
constexpr const char* kPlayerTag = "Player";

// clang-format off
EM_JS(void, lapidary_page_fail, (const char* text), {
    const message = UTF8ToString(text);
    if (typeof Module.lapidaryError == "function") {
        Module.lapidaryError(message);
    } else {
        console.error(message);
    }
});
// clang-format on

int Fail(const std::string& message) {
    lapidary_page_fail(("lapidary: " + host::Printable(message)).c_str());
    return 1;
}

// Lives as long as the page: main returns while the browser goes on calling the frame.
struct Game {
    std::unique_ptr<host::WebRunner> runner;
    std::unique_ptr<host::Engine> engine;
    ~Game() {
        host::WebTestHook::Remove();
        runner.reset();  // before the engine it draws
    }
};

std::unique_ptr<Game>& TheGame() {
    static std::unique_ptr<Game> game;
    return game;
}

// Startup in four tasks of the page (the canvas's context; the renderer; the engine and its
// scene; the first frame's loop), so the browser can paint and answer in between instead of
// sitting through one long task.
struct Startup {
    host::CommandLine options;
    std::filesystem::path assets;
    std::unique_ptr<Game> game;
};

std::unique_ptr<Startup>& TheStartup() {
    static std::unique_ptr<Startup> startup;
    return startup;
}

void StartGame(void*) {
    const std::unique_ptr<Startup> startup = std::move(TheStartup());
    Game& game = *startup->game;
    host::WebOptions web;
    web.camera = startup->options.camera;
    web.profile = startup->options.profile;
    game.runner->Start(*game.engine, web);
    host::WebTestHook::Install(*game.engine, *game.runner, kPlayerTag);
    TheGame() = std::move(startup->game);
}

void LoadGame(void*) {
    Startup& startup = *TheStartup();
    const host::CommandLine& options = startup.options;
    host::EngineOptions engineOptions;
    engineOptions.headless = false;
    engineOptions.seed = options.seed;
    // Empty: the store's default folder, whose records the page keeps in localStorage.
    engineOptions.dataDir = options.dataDir;
    engineOptions.assetsDir = startup.assets;
    engineOptions.sceneList = {startup.assets / "scenes" / "workshop.json",
                               startup.assets / "scenes" / "showcase.json"};
    if (!options.scene.empty()) {
        engineOptions.sceneList.front() = options.scene;
    }
    engineOptions.debug = options.debug;
    try {
        startup.game->engine = std::make_unique<host::Engine>(engineOptions);
        startup.game->engine->SetFullScreenChoice(std::make_unique<host::WebFullScreenChoice>());
        startup.game->engine->LoadSceneFile(*startup.game->engine->ScenePath(0));
    } catch (const host::LoadError& error) {
        TheStartup().reset();
        Fail(error.what());
        return;
    }
    emscripten_async_call(&StartGame, nullptr, 0);
}

void OpenRenderer(void*) {
    std::string why;
    if (!TheStartup()->game->runner->OpenRenderer(&why)) {
        TheStartup().reset();
        Fail(why);
        return;
    }
    emscripten_async_call(&LoadGame, nullptr, 0);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    auto startup = std::make_unique<Startup>();
    if (auto error = host::CommandLine::Parse(args, startup->options)) {
        return Fail(*error);
    }
    startup->assets = startup->options.assetsDir.empty() ? std::filesystem::path(kAssets)
                                                         : startup->options.assetsDir;
    startup->game = std::make_unique<Game>();
    std::string why;
    startup->game->runner = host::WebRunner::Open(host::AssetDir::Font(startup->assets), &why);
    if (!startup->game->runner) {
        return Fail(why);
    }
    TheStartup() = std::move(startup);
    emscripten_async_call(&OpenRenderer, nullptr, 0);
    return 0;
}
