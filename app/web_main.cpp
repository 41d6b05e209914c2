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

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    host::CommandLine options;
    if (auto error = host::CommandLine::Parse(args, options)) {
        return Fail(*error);
    }
    const std::filesystem::path assets = options.assetsDir.empty() ? kAssets : options.assetsDir;
    auto game = std::make_unique<Game>();
    std::string why;
    game->runner = host::WebRunner::Open(host::AssetDir::Font(assets), &why);
    if (!game->runner) {
        return Fail(why);
    }
    host::EngineOptions engineOptions;
    engineOptions.headless = false;
    engineOptions.seed = options.seed;
    // Empty: the store's default folder, whose records the page keeps in localStorage.
    engineOptions.dataDir = options.dataDir;
    engineOptions.assetsDir = assets;
    engineOptions.sceneList = {assets / "scenes" / "workshop.json",
                               assets / "scenes" / "showcase.json"};
    if (!options.scene.empty()) {
        engineOptions.sceneList.front() = options.scene;
    }
    engineOptions.debug = options.debug;
    try {
        game->engine = std::make_unique<host::Engine>(engineOptions);
        game->engine->LoadSceneFile(*game->engine->ScenePath(0));
    } catch (const host::LoadError& error) {
        return Fail(error.what());
    }
    host::WebOptions web;
    web.camera = options.camera;
    web.profile = options.profile;
    game->runner->Start(*game->engine, web);
    host::WebTestHook::Install(*game->engine, *game->runner, kPlayerTag);
    TheGame() = std::move(game);
    return 0;
}
