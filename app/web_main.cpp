// The game in a browser page: the same engine, scene and game as the desktop program, drawn on
// the page's canvas by the web platform layer. The page passes its query's `arg` values as the
// command line (`?arg=--camera&arg=overview`); assets are packed into the module's file system.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "host/app/asset_dir.h"
#include "host/app/engine.h"
#include "host/core/printable.h"
#include "host/platform/web/web_full_screen_choice.h"
#include "host/platform/web/web_runner.h"
#include "host/platform/web/web_startup.h"
#include "host/platform/web/web_test_hook.h"
#include "host/render/meshes/mesh_library.h"
#include "host/scene/load_error.h"
#include "host/scene/template_library.h"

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

// The start, as a chain of short tasks (host::WebStartup): the canvas's context; the meshes
// the icons show, a slice at a time; the renderer, pass by pass; the engine; the template
// files, a slice at a time; the scene; the glyphs of its labels, a few at a time; then the
// frame loop. Nothing the game sees changes: the meshes, templates and glyphs are caches the
// later steps would fill on their own.
struct Startup {
    host::CommandLine options;
    std::filesystem::path assets;
    std::unique_ptr<Game> game;
    host::WebStartup chain;
    std::vector<std::string> meshKeys;
    std::vector<std::string> templateNames;
    std::size_t next = 0;  // the next mesh or template a slicing step takes
};

std::unique_ptr<Startup>& TheStartup() {
    static std::unique_ptr<Startup> startup;
    return startup;
}

using Outcome = host::WebStartup::Outcome;

// The start ends with a message on the page's error line; the chain stops there.
Outcome Abandon(Startup& startup, const std::string& why) {
    startup.game.reset();
    Fail(why);
    return Outcome::Failed;
}

// Runs `take(i)` for the items from startup.next on until the slice's time is up; Done once
// every item is taken.
template <typename Take>
Outcome Slice(Startup& startup, std::size_t count, Take take) {
    const double until = host::WebStartup::Now() + host::WebStartup::kSliceMs;
    while (startup.next < count) {
        take(startup.next++);
        if (host::WebStartup::Now() >= until) {
            break;
        }
    }
    if (startup.next < count) {
        return Outcome::Again;
    }
    startup.next = 0;
    return Outcome::Done;
}

Outcome OpenCanvas(Startup& startup) {
    std::string why;
    startup.game->runner = host::WebRunner::Open(host::AssetDir::Font(startup.assets), &why);
    return startup.game->runner ? Outcome::Done : Abandon(startup, why);
}

Outcome BuildIconMeshes(Startup& startup) {
    if (startup.meshKeys.empty()) {
        startup.meshKeys = host::MeshLibrary::Keys();
    }
    return Slice(startup, startup.meshKeys.size(),
                 [&](std::size_t i) { host::MeshLibrary::Find(startup.meshKeys[i]); });
}

Outcome OpenRenderer(Startup& startup) {
    std::string why;
    const Outcome outcome = startup.game->runner->OpenRendererStep(&why);
    return outcome == Outcome::Failed ? Abandon(startup, why) : outcome;
}

Outcome MakeEngine(Startup& startup) {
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
    } catch (const host::LoadError& error) {
        return Abandon(startup, error.what());
    }
    startup.game->engine->SetFullScreenChoice(std::make_unique<host::WebFullScreenChoice>());
    return Outcome::Done;
}

// The template files, parsed into the engine's library before the scene asks for them. One
// the scene never names may be broken without harm, as before: only the scene's load reports.
Outcome ReadTemplates(Startup& startup) {
    host::TemplateLibrary& templates = startup.game->engine->Templates();
    if (startup.templateNames.empty()) {
        std::error_code error;
        for (const auto& entry :
             std::filesystem::directory_iterator(templates.Directory(), error)) {
            if (entry.path().extension() == ".json") {
                startup.templateNames.push_back(entry.path().stem().string());
            }
        }
        std::sort(startup.templateNames.begin(), startup.templateNames.end());
    }
    return Slice(startup, startup.templateNames.size(), [&](std::size_t i) {
        try {
            templates.Get(startup.templateNames[i]);
        } catch (const host::LoadError&) {
            // the scene's load says so, if the scene needs it
        }
    });
}

Outcome LoadScene(Startup& startup) {
    host::Engine& engine = *startup.game->engine;
    try {
        engine.LoadSceneFile(*engine.ScenePath(0));
    } catch (const host::LoadError& error) {
        return Abandon(startup, error.what());
    }
    return Outcome::Done;
}

Outcome BakeFirstText(Startup& startup) {
    return startup.game->runner->BakeFirstText(*startup.game->engine);
}

Outcome StartGame(Startup& startup) {
    Game& game = *startup.game;
    host::WebOptions web;
    web.camera = startup.options.camera;
    web.profile = startup.options.profile;
    game.runner->Start(*game.engine, web);
    host::WebTestHook::Install(*game.engine, *game.runner, kPlayerTag);
    TheGame() = std::move(startup.game);
    return Outcome::Done;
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
    Startup& steps = *startup;
    for (Outcome (*step)(Startup&) : {&OpenCanvas, &BuildIconMeshes, &OpenRenderer, &MakeEngine,
                                      &ReadTemplates, &LoadScene, &BakeFirstText, &StartGame}) {
        steps.chain.Then([&steps, step] { return step(steps); });
    }
    // Kept for the page's life: the chain runs from it, and is done after its last step.
    TheStartup() = std::move(startup);
    steps.chain.Run();
    return 0;
}
