/*
 * Builds the host services, then drives them frame by frame: Frame guards Step, and Step moves the
 * clock, scene, modules and routines along in a fixed order. Modules are kept in the order they
 * were added, which is also the order each hook is called in. Fail, RequestExit and LoadScene only
 * note a wish during the frame. Step carries out the pending load at its end, while failures and
 * exits are left for the caller to read.
 */
#include "host/app/engine.h"

#include "host/app/full_screen_choice.h"
#include "host/core/assert.h"
#include "host/input/input_module.h"
#include "host/navigation_scene/navigation_module.h"
#include "host/physics_scene/physics_module.h"
#include "host/scene/load_error.h"
#include "host/scene/parsed_file_cache.h"
#include "host/scene/scene_loader.h"
#include "host/sound/sounds.h"
#include "host/store/analytics.h"
#include "host/store/browser_storage.h"
#include "host/store/data_dir.h"
#include "host/store/haptics.h"
#include "host/store/key_value_store.h"
#include "host/tween/tween_engine.h"
#include "host/view/view_module.h"

namespace host {

// The argument is moved into the member here, so the body must go through this->options; the bare
// name would be the moved-from parameter.
Engine::Engine(EngineOptions options)
    : options(std::move(options)),
      random(this->options.seed),
      routines(time),
      context(*this),
      scene(*this) {
    if (this->options.dataDir.empty()) {
        this->options.dataDir = DefaultDataDir();
    }
    templates.SetDirectory(this->options.assetsDir / "templates");
    store = std::make_unique<KeyValueStore>(this->options.dataDir);
    // Beside the walkable meshes; a folder the store cannot write keeps none either, and a
    // page, whose records are its storage's items, has no folder to keep them in.
    const bool keepsCaches = store->Saving() && !BrowserStorage::InPage();
    if (keepsCaches) {
        templates.SetParsedCache(std::make_shared<ParsedFileCache>(this->options.dataDir / "cache" /
                                                                   ParsedFileCache::kFileName));
    }
    // Reads the time when called, not when made: within a fixed step that is the step's time,
    // elsewhere the frame's.
    auto gameClock = [this] { return time.time; };
    analytics = std::make_unique<Analytics>(gameClock);
    // A folder the store found unwritable has been reported once already; the events stay in
    // memory rather than repeating that failure.
    if (this->options.writeAnalyticsFile && store->Saving()) {
        analytics->OpenFile(this->options.dataDir / "analytics.jsonl");
    }
    haptics = std::make_unique<Haptics>(gameClock);
    sounds = std::make_unique<Sounds>(gameClock);
    fullScreenChoice = std::make_unique<FullScreenChoice>();
    // In frame order: input before updates, physics in the fixed steps, agents after updates.
    input = &AddModule<InputModule>(*this);
    physics = &AddModule<PhysicsModule>(*this);
    navigation = &AddModule<NavigationModule>(*this);
    tweens = &AddModule<TweenEngine>(this->options.seed);
    views = &AddModule<ViewModule>();
    if (keepsCaches) {
        views->SetMeshBoundsFolder(this->options.dataDir / "cache");
    }
    // Routines end with their owner's activity: a deactivated or destroyed node stops them.
    scene.SetDisableListener([this](Component& component) {
        // A component disabled while its node stays active and undestroyed keeps its routines.
        if (!component.GetNode().ActiveInHierarchy() || component.GetNode().IsDestroyed()) {
            routines.StopAll(component);
        }
    });
}

Engine::~Engine() {
    // Modules hear of the unloading while the nodes still exist, and are freed only after the
    // scene is emptied, because component teardown may still reach them. An exception leaving a
    // destructor would end the program, hence the clearing call that does not throw.
    for (auto& [type, module] : modules) {
        module->SceneUnloading();
    }
    routines.Clear();
    scene.ClearNoThrow();
    modules.clear();
}

void Engine::LoadSceneFile(const std::filesystem::path& file) {
    for (auto& [type, module] : modules) {
        module->SceneUnloading();
    }
    routines.Clear();
    scene.Clear();
    clock.RestartSteps();
    // Copied straight after the restart, so that code run by the load below does not read the
    // fixed time left by the previous scene's last step.
    time.fixedTime = clock.StepTime();
    // A check failing in a creation hook is as much a fault of the scene as a bad field.
    try {
        SceneLoader::LoadFile(scene, templates, file);
    } catch (const AssertionError& error) {
        throw LoadError(error.what());
    }
    // Reached only after a successful load, since a throw above skips the save. The pointer is
    // null for an engine that keeps no cache.
    if (ParsedFileCache* parsed = templates.ParsedCache()) {
        parsed->Save();
    }
}

// A second section under the same name replaces the first in its old place, so the order of the
// report does not change.
void Engine::SetReportSection(const std::string& name, ReportSection section) {
    for (auto& [existing, value] : reportSections) {
        if (existing == name) {
            value = std::move(section);
            return;
        }
    }
    reportSections.emplace_back(name, std::move(section));
}

void Engine::SetFullScreenChoice(std::unique_ptr<FullScreenChoice> choice) {
    // Null brings back the default choice, so GetFullScreenChoice can dereference the pointer
    // without a test.
    fullScreenChoice = choice ? std::move(choice) : std::make_unique<FullScreenChoice>();
}

void Engine::Fail(std::string message) {
    if (!failure) {
        failure = std::move(message);
    }
}

void Engine::LoadScene(int buildIndex) {
    // The last request in a frame wins, unlike Fail and RequestExit, which keep the first.
    pendingLoad = buildIndex;
}

std::optional<std::filesystem::path> Engine::ScenePath(int buildIndex) const {
    // With three scenes listed, 0 to 2 give a path, while -1 and 3 give nullopt.
    if (buildIndex < 0 || static_cast<std::size_t>(buildIndex) >= options.sceneList.size()) {
        return std::nullopt;
    }
    return options.sceneList[static_cast<std::size_t>(buildIndex)];
}

Node& Engine::Instantiate(const TemplateRef& source, Node* parent) {
    if (!source) {
        throw LoadError("instantiate: no template given");
    }
    return SceneLoader::Instantiate(scene, templates, *source.Get(), parent);
}

Node& Engine::Instantiate(const TemplateRef& source, glm::vec3 position, glm::quat rotation,
                          Node* parent) {
    // The node is built first and placed afterwards, so whatever runs during the build sees it
    // where the template and parent put it.
    Node& node = Instantiate(source, parent);
    node.SetPosition(position);
    node.SetRotation(rotation);
    return node;
}

Instantiated Engine::TryInstantiate(const TemplateRef& source, Node* parent) {
    // Only a LoadError becomes an empty result here; other exceptions carry on up to the caller.
    try {
        return Instantiated::Made(Instantiate(source, parent));
    } catch (const LoadError& error) {
        Fail(error.what());
        return Instantiated::Failed(error.what());
    }
}

Instantiated Engine::TryInstantiate(const TemplateRef& source, glm::vec3 position,
                                    glm::quat rotation, Node* parent) {
    Instantiated made = TryInstantiate(source, parent);
    if (made) {
        made->SetPosition(position);
        made->SetRotation(rotation);
    }
    return made;
}

void Engine::Destroy(Node& node, float delay) {
    if (delay <= 0) {
        scene.Destroy(node);
        return;
    }
    // Holds a reference to look up later rather than the node itself, which may be gone before the
    // delay ends; the lookup then gives null and nothing is destroyed.
    routines.After(delay, [this, ref = node.Ref()] {
        if (Node* target = ref.Get()) {
            scene.Destroy(*target);
        }
    });
}

void Engine::Frame(float dt) {
    // Unwinding past the runner would skip the end of the run (its report, the last saves):
    // a broken check stops the run the way the faults the game reports itself do.
    try {
        Step(dt > 0 ? dt : static_cast<float>(options.fixedFrameTime));
    } catch (const AssertionError& error) {
        Fail(error.what());
    }
}

void Engine::Step(float dt) {
    routines.BeginFrame();
    ++time.frameCount;
    clock.AdvanceFrame(dt);
    time.frameTime = clock.FrameTime();
    time.time = time.frameTime;
    time.deltaTime = dt;
    // Starts what was created since the last frame before its first fixed update. The second call,
    // after the steps, does the same for what the steps created, before its first update.
    scene.RunStarts();

    // Runs zero, one or several steps, depending on how much time the clock has gathered. Time and
    // delta hold the step's values inside the loop, so shared code reads the right ones in either
    // phase.
    while (clock.StepDue()) {
        clock.AdvanceStep();
        time.fixedTime = clock.StepTime();
        time.time = time.fixedTime;
        time.deltaTime = time.fixedDeltaTime;
        time.inFixedStep = true;
        scene.RunFixedUpdates();
        for (auto& [type, module] : modules) {
            module->FixedStep(time.fixedDeltaTime);
        }
        time.inFixedStep = false;
    }
    // Puts back the frame's values; without this, updates after a step would run on the step's
    // time and delta.
    time.time = time.frameTime;
    time.deltaTime = dt;

    for (auto& [type, module] : modules) {
        module->BeforeUpdates(dt);
    }
    scene.RunStarts();
    scene.RunUpdates();
    for (auto& [type, module] : modules) {
        module->AfterUpdates(dt);
    }
    routines.ResumeDue();
    for (auto& [type, module] : modules) {
        module->Animate(dt);
    }
    scene.RunLateUpdates();
    scene.FlushDestroys();
    views->MeshBounds().Save();  // what this frame's starts measured, for the next start
    frameEnded.Dispatch();
    // Comes last because loading clears the scene, which the passes above are still walking until
    // they return.
    ApplyPendingLoad();
}

void Engine::RequestExit(int code, std::string message) {
    if (!exitRequest) {
        exitRequest = ExitRequest{code, std::move(message)};
    }
}

void Engine::ApplyPendingLoad() {
    if (!pendingLoad) {
        return;
    }
    const int index = *pendingLoad;
    // Cleared before the load, so a LoadScene call made while loading stays pending for the next
    // frame instead of being wiped.
    pendingLoad.reset();
    if (auto path = ScenePath(index)) {
        LoadSceneFile(*path);
    }
}

}  // namespace host
