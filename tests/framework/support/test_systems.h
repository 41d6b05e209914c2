#pragma once
#include <memory>
#include <string>
#include <vector>

#include "framework/systems/game_system.h"
#include "framework/systems/game_system_with_screen.h"
#include "framework/systems/i_disposing.h"
#include "framework/systems/i_fixed_updating.h"
#include "framework/systems/i_initing.h"
#include "framework/systems/i_updating.h"
#include "game/world/game_data.h"
#include "game/world/resource_ui_screen.h"
#include "host/scene/asset.h"

namespace framework_test {

// One callback a test system received: which node, which callback, in which frame, and
// whether it came inside a physics step.
struct Call {
    std::string node;
    std::string hook;
    std::int64_t frame = 0;
    bool inFixedStep = false;
};

// Every call of every test system, in order; emptied by the fixture.
std::vector<Call>& Journal();
void Note(const host::Component& system, const std::string& hook);

// The shared objects a system holds, for checking injection.
struct Received {
    std::shared_ptr<Ravlo::PlayerData> player;
    std::shared_ptr<Ravlo::GameConfig> config;
    std::shared_ptr<Ravlo::GameData> game;
};

// A system with all four callbacks. Several classes of it exist (LoggedSystem<1> ...),
// because a scene may hold one system per class.
template <int N>
class LoggedSystem : public Ravlo::GameSystem,
                     public Ravlo::IIniting,
                     public Ravlo::IUpdating,
                     public Ravlo::IFixedUpdating,
                     public Ravlo::IDisposing {
public:
    void OnInit() override {
        atInit = Held();
        Note(*this, "init");
    }
    void OnUpdate() override { Note(*this, "update"); }
    void OnFixedUpdate() override { Note(*this, "fixed"); }
    void OnDispose() override { Note(*this, "dispose"); }

    Received Held() const { return {player, config, game}; }
    Received atInit;
};

// Only an init callback.
class InitOnlySystem : public Ravlo::GameSystem, public Ravlo::IIniting {
public:
    void OnInit() override { Note(*this, "init"); }
};

// A configuration asset the scene may hand out through InjectionsInstaller.
class TestSettings : public host::Asset {
public:
    int value = 0;
    static void Describe(host::Fields<TestSettings>& fields) {
        fields.Add("value", &TestSettings::value);
    }
};

class OtherSettings : public host::Asset {};

// Fields of several injectable types besides the three of every system.
class ProbeSystem : public Ravlo::GameSystem, public Ravlo::IIniting {
public:
    static void Describe(host::Fields<ProbeSystem>& fields) {
        Ravlo::GameSystem::Describe(fields);
        fields.Add("extraGame", &ProbeSystem::extraGame);
        fields.Add("settings", &ProbeSystem::settings);
        fields.Add("anyAsset", &ProbeSystem::anyAsset);
    }
    void OnInit() override { Note(*this, "init"); }
    Received Held() const { return {player, config, game}; }

    std::shared_ptr<Ravlo::GameData> extraGame;
    std::shared_ptr<TestSettings> settings;
    std::shared_ptr<host::Asset> anyAsset;
};

// A station-like system that filters the scene's nodes by a tag the scene sets.
class TaggedSystem : public Ravlo::GameSystem, public Ravlo::IIniting {
public:
    static void Describe(host::Fields<TaggedSystem>& fields) {
        Ravlo::GameSystem::Describe(fields);
        fields.AddTag("zoneTag", &TaggedSystem::zoneTag);
    }
    void OnInit() override { Note(*this, "init"); }

    std::string zoneTag;
};

// A system that owns the balance screen: what it held when its state was initialised.
class ScreenOwnerSystem : public Ravlo::GameSystemWithScreen<Ravlo::ResourceUIScreen>,
                          public Ravlo::IIniting {
public:
    void OnInit() override {
        screenAtInit = screen.Get();
        Note(*this, "init");
    }
    Ravlo::ResourceUIScreen* screenAtInit = nullptr;
};

}  // namespace framework_test
