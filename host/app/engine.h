#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "host/app/engine_module.h"
#include "host/app/engine_options.h"
#include "host/app/game_context.h"
#include "host/core/game_clock.h"
#include "host/core/game_time.h"
#include "host/core/random.h"
#include "host/routines/routine_scheduler.h"
#include "host/scene/instantiated.h"
#include "host/scene/scene.h"
#include "host/scene/template_library.h"
#include "host/signals/event.h"
#include "host/signals/signal_hub.h"
#include "host/ui/screen_info.h"

namespace host {

class KeyValueStore;
class FullScreenChoice;
class Analytics;
class Haptics;
class Sounds;
class PhysicsModule;
class NavigationModule;
class InputModule;
class TweenEngine;
class ViewModule;

// Owns the scene and every host service, and runs one frame at a time in a fixed order:
// starts, physics steps (fixed updates, step, contact callbacks), input, updates, routines,
// tweens, late updates, destroys, then a pending scene load.
class Engine {
public:
    explicit Engine(EngineOptions options);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    const EngineOptions& Options() const { return options; }
    Scene& GetScene() { return scene; }
    GameTime& Time() { return time; }
    const GameTime& Time() const { return time; }
    Random& GetRandom() { return random; }
    SignalHub& Signals() { return signals; }
    RoutineScheduler& Routines() { return routines; }
    TemplateLibrary& Templates() { return templates; }
    KeyValueStore& Store() { return *store; }
    Analytics& GetAnalytics() { return *analytics; }
    Haptics& GetHaptics() { return *haptics; }
    Sounds& GetSounds() { return *sounds; }
    FullScreenChoice& GetFullScreenChoice() { return *fullScreenChoice; }
    // The program's own, set before the scene loads (the game's settings read it at init).
    void SetFullScreenChoice(std::unique_ptr<FullScreenChoice> choice);
    ScreenInfo& Screen() { return screen; }
    // Raised by the window when the screen's size in pixels changes (a resize, a rotation).
    Event<>& ScreenResized() { return screenResized; }
    PhysicsModule& Physics() { return *physics; }
    NavigationModule& Navigation() { return *navigation; }
    InputModule& Input() { return *input; }
    TweenEngine& Tweens() { return *tweens; }
    ViewModule& Views() { return *views; }
    // The game's own state for this engine (what the framework and the game would otherwise
    // keep in statics).
    GameContext& GetContext() { return context; }

    // Parts of the run report (--report) that the game adds: the carried stack, the balance...
    using ReportSection = std::function<nlohmann::ordered_json()>;
    void SetReportSection(const std::string& name, ReportSection section);
    const std::vector<std::pair<std::string, ReportSection>>& ReportSections() const {
        return reportSections;
    }

    // A configuration fault found at start-up (two systems of one class, a state named twice),
    // a template that cannot be built, a failed LAPIDARY_ASSERT: the program stops with this
    // message and exit code 2 after the current frame. The first failure stands.
    void Fail(std::string message);
    const std::optional<std::string>& Failure() const { return failure; }

    // The game asks the program to end after the current frame with this code; the message
    // (may be empty) is printed as one line. The first request stands.
    struct ExitRequest {
        int code = 0;
        std::string message;
    };
    void RequestExit(int code, std::string message);
    const std::optional<ExitRequest>& PendingExit() const { return exitRequest; }

    // Raised at the very end of every frame, once the frame's destroys have run: what it sees
    // is what the next frame starts from.
    Event<>& FrameEnded() { return frameEnded; }
    // Raised once by the program when the run ends (a limit, the end of a script, an exit the
    // game asked for, a closed window), before the report is written.
    Event<>& RunEnding() { return runEnding; }

    template <class T>
    T* Module() const;
    template <class T, class... Args>
    T& AddModule(Args&&... args);

    // Loads a scene file now, replacing the current content. Throws LoadError.
    void LoadSceneFile(const std::filesystem::path& file);
    // Loads the scene of a build index at the end of the current frame.
    void LoadScene(int buildIndex);
    std::optional<std::filesystem::path> ScenePath(int buildIndex) const;

    // Throws LoadError when the template cannot be built.
    Node& Instantiate(const TemplateRef& source, Node* parent = nullptr);
    Node& Instantiate(const TemplateRef& source, glm::vec3 position, glm::quat rotation,
                      Node* parent = nullptr);
    // The same, with a template that cannot be built reported through Fail (the run stops
    // after this frame) and an empty result: what the framework and the game call, so that no
    // fault is caught and dropped above the engine.
    Instantiated TryInstantiate(const TemplateRef& source, Node* parent = nullptr);
    Instantiated TryInstantiate(const TemplateRef& source, glm::vec3 position, glm::quat rotation,
                                Node* parent = nullptr);
    // Destroys at the end of this frame, or after `delay` seconds of game time.
    void Destroy(Node& node, float delay = 0);

    // One frame of `dt` seconds (dt <= 0: the fixed headless frame time). A failed
    // LAPIDARY_ASSERT ends the frame where it was raised, through Fail.
    void Frame(float dt = 0);
    std::int64_t FrameCount() const { return time.frameCount; }

private:
    void Step(float dt);
    void ApplyPendingLoad();

    EngineOptions options;
    GameTime time;
    Random random;
    SignalHub signals;
    RoutineScheduler routines;
    TemplateLibrary templates;
    std::unique_ptr<KeyValueStore> store;
    std::unique_ptr<Analytics> analytics;
    std::unique_ptr<Haptics> haptics;
    std::unique_ptr<Sounds> sounds;
    std::unique_ptr<FullScreenChoice> fullScreenChoice;
    std::vector<std::pair<std::type_index, std::unique_ptr<EngineModule>>> modules;
    InputModule* input = nullptr;
    PhysicsModule* physics = nullptr;
    NavigationModule* navigation = nullptr;
    TweenEngine* tweens = nullptr;
    ViewModule* views = nullptr;
    ScreenInfo screen;
    Event<> screenResized;
    std::vector<std::pair<std::string, ReportSection>> reportSections;
    std::optional<std::string> failure;
    std::optional<ExitRequest> exitRequest;
    Event<> frameEnded;
    Event<> runEnding;
    GameClock clock;
    std::optional<int> pendingLoad;
    GameContext context;  // before the scene: its teardown reaches the registries kept here
    Scene scene;          // last: its teardown may still reach the services above
};

template <class T>
T* Engine::Module() const {
    for (const auto& [type, module] : modules) {
        if (type == std::type_index(typeid(T))) {
            return static_cast<T*>(module.get());
        }
    }
    return nullptr;
}

template <class T, class... Args>
T& Engine::AddModule(Args&&... args) {
    auto module = std::make_unique<T>(std::forward<Args>(args)...);
    T& raw = *module;
    modules.emplace_back(std::type_index(typeid(T)), std::move(module));
    return raw;
}

}  // namespace host
