#include "indicators/indicator_fixture.h"

#include <filesystem>
#include <fstream>

#include "framework/bootstrap/bootstrap.h"
#include "game/world/bubble_ui_update_signal.h"
#include "game/world/indicator_follow.h"
#include "game/world/progress_ui_update_signal.h"
#include "host/scene/node.h"
#include "host/view/camera.h"
#include "support/test_engine.h"

namespace indicators_test {

// Publishes the values loaded from the scene into the shared game data, where the tests also reach
// them through Game().
void TestWorldSystem::OnInit() {
    game->player = playerNode;
    game->playerCapacity = capacity;
    game->itemData = itemData;
}

namespace {

Json Component(const std::string& className, Json fields = Json::object()) {
    return {{"class", className}, {"fields", std::move(fields)}};
}

Json Stretched() {
    return Component("UiRect", {{"stretch", true}, {"size", {0, 0}}});
}

Json ScreenNode(const std::string& name, const std::string& className, int type) {
    // Starts inactive, so bubbles placed under it are not active in the hierarchy until the screen
    // has been opened.
    Json content = {{"name", "Content"}, {"active", false}};
    content["components"] = Json::array({Stretched()});
    Json node = {{"name", name}};
    node["components"] = Json::array({Stretched(), Component(className, {{"type", type}})});
    node["children"] = Json::array({content});
    return node;
}

// Reads the part from the real assets, so the tests run with the shipped tuning. That is why they
// take values such as reach and speed from the system.
Json ShippedSystems() {
    const std::filesystem::path part =
        std::filesystem::path(LAPIDARY_ASSETS_DIR) / "scenes/parts/indicator_systems.json";
    std::ifstream in(part);
    return Json::parse(in)["nodes"];
}

Json Scene(Json systems) {
    Json world = {{"name", "TestWorld"}};
    world["components"] = Json::array(
        {Component("TestWorldSystem",
                   {{"playerNode", "Player"},
                    {"capacity", 3},
                    {"itemData", Json::array({{{"Type", static_cast<int>(ItemType::RingJewelry)},
                                               {"Icon", "icon:RingJewelry"}},
                                              {{"Type", static_cast<int>(ItemType::CrownJewelry)},
                                               {"Icon", "icon:CrownJewelry"}}})}})});
    Json gameplay = {{"name", "Gameplay"}};
    // These numbers tie separate pieces together: 2 is the state named in gameStatesOrder below,
    // and 101 and 102 are the types given to the two screen nodes. Change them in both places.
    gameplay["components"] = Json::array({Component(
        "GameStateSetuper",
        {{"type", 2}, {"useAdditionalScreens", true}, {"additionalScreens", {101, 102}}})});
    // The world node is listed ahead of the indicator systems, which are appended after it.
    gameplay["children"] = Json::array({world});
    for (auto& system : systems) {
        gameplay["children"].push_back(system);
    }

    Json installers = {{"name", "Installers"}, {"children", Json::array()}};
    const std::pair<const char*, Json> parts[] = {
        {"GameStateInstaller",
         {{"useArray", true}, {"getFromScene", true}, {"gameStatesOrder", {2}}}},
        {"PlayerDataInstaller", Json::object()},
        {"PoolInstaller", Json::object()},
        {"InjectionsInstaller", Json::object()},
    };
    for (const auto& [className, fields] : parts) {
        Json node = {{"name", className}};
        node["components"] = Json::array({Component(className, fields)});
        installers["children"].push_back(node);
    }

    Json background = {{"name", "Background"}};
    background["components"] = Json::array({Stretched(), Component("UiImage")});
    Json canvas = {{"name", "Canvas"}};
    canvas["components"] = Json::array({Component("UiCanvas"), Stretched()});
    canvas["children"] = Json::array({background, ScreenNode("BubbleScreen", "BubbleUIScreen", 101),
                                      ScreenNode("ProgressScreen", "ProgressUIScreen", 102)});

    Json bootstrap = {{"name", "Bootstrap"}};
    bootstrap["components"] = Json::array({Component(
        "Bootstrap", {{"config", {{"class", "GameConfig"}}}, {"game", {{"class", "GameData"}}}})});
    Json manager = {{"name", "UIManager"}};
    // This path has to match the names of the canvas and background nodes built above.
    manager["components"] =
        Json::array({Component("UIManager", {{"backgroundScreen", "Canvas/Background"}})});
    // From a height of 24 with a pitch of 55 degrees, the view's centre meets the floor 24 / tan
    // 55 = 16.8 units ahead, at about z = -0.2, close to the player. The node has nothing but a
    // camera on it, so it stays put when the player moves.
    Json camera = {{"name", "MainCamera"}, {"position", {0, 24, -17}}, {"rotation", {55, 0, 0}}};
    camera["components"] = Json::array({Component(
        "Camera", {{"fieldOfView", 40}, {"nearClipPlane", 0.5}, {"farClipPlane", 150}})});
    Json player = {{"name", "Player"}};
    player["children"] = Json::array({{{"name", "anchorPoint"}, {"position", {0, 2.2, 0}}}});
    Json states = {{"name", "States"}, {"children", Json::array({gameplay})}};
    return {
        {"nodes", Json::array({bootstrap, installers, canvas, manager, camera, player, states})}};
}

}  // namespace

// Does nothing because each test chooses its own scene, and some need other systems or the
// workshop.
void IndicatorTest::SetUp() {}

void IndicatorTest::TearDown() {
    engine.reset();
}

void IndicatorTest::Start(std::optional<Json> systems) {
    const std::filesystem::path dir = testing_support::FreshDataDir("indicators-scene");
    const std::filesystem::path file = dir / "scene.json";
    // The stream is a temporary, so it is flushed and closed at the end of this statement. A named
    // stream still open at the load below could leave the engine reading an incomplete file.
    std::ofstream(file) << Scene(systems ? *systems : ShippedSystems()).dump(2);
    engine = testing_support::MakeEngine("indicators");
    engine->LoadSceneFile(file);
    // The systems' first update comes the frame after their init.
    Frames(2);
}

void IndicatorTest::StartWorkshop() {
    engine = testing_support::MakeEngine("indicators-workshop");
    engine->LoadSceneFile(std::filesystem::path(LAPIDARY_ASSETS_DIR) / "scenes/workshop.json");
    Frames(10);
}

void IndicatorTest::Frames(int count) {
    for (int i = 0; i < count; ++i) {
        engine->Frame();
    }
}

BubbleUISystem& IndicatorTest::Bubbles() const {
    // The result is dereferenced unchecked, so the loaded scene must contain the system.
    return *engine->GetScene().FindComponent<BubbleUISystem>(true);
}

ProgressUISystem& IndicatorTest::Progress() const {
    return *engine->GetScene().FindComponent<ProgressUISystem>(true);
}

Ravlo::GameData& IndicatorTest::Game() const {
    return engine->GetScene().FindComponent<TestWorldSystem>(true)->Game();
}

host::Node& IndicatorTest::Player() const {
    return *engine->GetScene().FindByPath("Player");
}

host::Node& IndicatorTest::AddTarget(const std::string& name, glm::vec3 position) const {
    host::Node& node = engine->GetScene().CreateNode(name);
    node.SetPosition(position);
    return node;
}

host::Node* IndicatorTest::Find(const std::string& path) const {
    return engine->GetScene().FindByPath(path);
}

void IndicatorTest::RequestBubble(BubbleUIType type, host::Node& target, ItemType item,
                                  int amount) const {
    // The handlers have run by the time this returns, which lets tests check the outcome without a
    // frame.
    engine->Signals().Get<BubbleUIUpdateSignal>().Dispatch(
        BubbleUITransferData{type, target.Ref(), item, amount});
}

void IndicatorTest::RequestProgress(host::Node& target, float start, float duration) const {
    engine->Signals().Get<ProgressUIUpdateSignal>().Dispatch(
        ProgressUITransferData{target.Ref(), start, duration});
}

glm::vec2 IndicatorTest::Projected(const host::Node& target, glm::vec3 adjust) const {
    const host::Camera* camera = host::Camera::Main(engine->GetScene());
    // There may be no screen point to return, and value() then throws, so use this for targets the
    // camera can project.
    return camera->WorldToScreenPoint(target.Position() + adjust).value();
}

glm::vec2 IndicatorTest::ScreenPointOf(const host::Node& indicator) const {
    return IndicatorFollow::ScreenPoint(indicator, engine->Screen().size);
}

}  // namespace indicators_test

// Scene refers to the class by this string, so the two must stay the same.
LAPIDARY_REGISTER_COMPONENT(indicators_test::TestWorldSystem, "TestWorldSystem")
