/*
 * Builds scene descriptions as JSON and runs the engine on them for the framework tests. The free
 * functions assemble nodes that StartScene combines into a complete scene; the fixture writes such
 * scenes to files, creates an engine, loads the first and advances frames. Test systems report
 * their callbacks to the shared journal, which Hooks and FirstFrame read back, so SetUp and
 * TearDown both empty it.
 */
#include "framework/support/framework_fixture.h"

#include <fstream>

#include "framework/bootstrap/bootstrap.h"
#include "host/scene/scene.h"
#include "support/test_engine.h"

namespace framework_test {

Json System(const std::string& name, const std::string& className, bool active, Json fields) {
    Json node = {{"name", name}, {"active", active}};
    node["components"] = Json::array({{{"class", className}, {"fields", std::move(fields)}}});
    return node;
}

Json Setuper(const std::string& name, int type, Json fields, std::vector<Json> children) {
    // Callers may pass {} for the fields: the assignment turns an empty value into an object. It
    // also overrides a type already given there.
    fields["type"] = type;
    Json node = {{"name", name}};
    node["components"] = Json::array({{{"class", "GameStateSetuper"}, {"fields", fields}}});
    node["children"] = Json::array();
    for (auto& child : children) {
        node["children"].push_back(std::move(child));
    }
    return node;
}

Json Screen(const std::string& name, const std::string& className, int type, Json fields) {
    fields["type"] = type;
    Json node = {{"name", name}};
    node["components"] = Json::array({{{"class", className}, {"fields", fields}}});
    // Content is the only child and the one Shown looks up; starting inactive, it lets a test tell
    // an opened screen from an untouched one.
    node["children"] = Json::array({{{"name", "Content"}, {"active", false}}});
    return node;
}

Json StartScene(Json stateInstallerFields, std::vector<Json> nodes, std::vector<Json> screens) {
    auto component = [](const std::string& className, Json fields = Json::object()) {
        return Json::array({{{"class", className}, {"fields", std::move(fields)}}});
    };
    Json bootstrap = {{"name", "Bootstrap"}};
    bootstrap["components"] = component(
        "Bootstrap", {{"config", {{"class", "GameConfig"}}}, {"game", {{"class", "GameData"}}}});
    Json installers = {{"name", "Installers"}, {"children", Json::array()}};
    // The order fixes the children's indexes, which ProbeScene relies on: InjectionsInstaller has
    // to stay at 3.
    const std::pair<const char*, Json> parts[] = {
        {"GameStateInstaller", std::move(stateInstallerFields)},
        {"PlayerDataInstaller", Json::object()},
        {"PoolInstaller", Json::object()},
        {"InjectionsInstaller", Json::object()},
    };
    for (const auto& [className, fields] : parts) {
        Json node = {{"name", className}};
        node["components"] = component(className, fields);
        installers["children"].push_back(node);
    }
    Json canvas = {{"name", "Canvas"}, {"children", Json::array()}};
    Json background = {{"name", "Background"}};
    background["components"] = component("UiImage");
    canvas["children"].push_back(background);
    for (auto& screen : screens) {
        canvas["children"].push_back(std::move(screen));
    }
    Json manager = {{"name", "UIManager"}};
    manager["components"] = component("UIManager", {{"backgroundScreen", "Canvas/Background"}});
    // Bootstrap, Installers, Canvas and UIManager take indexes 0 to 3, so the caller's nodes begin
    // at 4.
    Json scene = {{"nodes", Json::array({bootstrap, installers, canvas, manager})}};
    for (auto& node : nodes) {
        scene["nodes"].push_back(std::move(node));
    }
    return scene;
}

void FrameworkTest::SetUp() {
    Journal().clear();
    dataDir = testing_support::FreshDataDir("framework");
}

void FrameworkTest::TearDown() {
    // The engine goes first, so anything its destruction notes is cleared with the rest of the
    // journal. Some tests call TearDown and SetUp themselves between cases, which also drops
    // beforeLoad.
    engine.reset();
    beforeLoad = nullptr;
    Journal().clear();
}

// At least one scene is required, since the first is loaded unconditionally.
void FrameworkTest::StartScenes(const std::vector<Json>& scenes, int frames) {
    const std::filesystem::path sceneDir = testing_support::FreshDataDir("framework-scenes");
    host::EngineOptions options;
    options.dataDir = dataDir;
    options.assetsDir = LAPIDARY_ASSETS_DIR;
    options.writeAnalyticsFile = false;
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        const std::filesystem::path file = sceneDir / ("scene" + std::to_string(i) + ".json");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the engine reads it.
        std::ofstream(file) << scenes[i].dump(2);
        options.sceneList.push_back(file);
    }
    engine = std::make_unique<host::Engine>(options);
    if (beforeLoad) {
        beforeLoad(*engine);
    }
    engine->LoadSceneFile(options.sceneList.front());
    Frames(frames);
}

void FrameworkTest::Frames(int count) {
    for (int i = 0; i < count; ++i) {
        engine->Frame();
    }
}

std::vector<std::string> FrameworkTest::Hooks(const std::string& node) const {
    std::vector<std::string> hooks;
    // Nodes are matched by name, not path, so calls of two nodes sharing a name are merged.
    for (const Call& call : Journal()) {
        if (call.node == node) {
            hooks.push_back(call.hook);
        }
    }
    return hooks;
}

std::int64_t FrameworkTest::FirstFrame(const std::string& node, const std::string& hook) const {
    for (const Call& call : Journal()) {
        if (call.node == node && call.hook == hook) {
            return call.frame;
        }
    }
    return -1;
}

host::Node* FrameworkTest::Find(const std::string& path) const {
    host::Node* node = engine->GetScene().FindByPath(path);
    // A miss is recorded without ending the test, as ASSERT macros need a void function; callers
    // have to handle the null.
    EXPECT_NE(node, nullptr) << "no node " << path;
    return node;
}

bool FrameworkTest::Shown(const std::string& screen) const {
    host::Node* content = Find(screen + "/Content");
    return content != nullptr && content->ActiveSelf();
}

}  // namespace framework_test
