#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/support/test_systems.h"
#include "host/app/engine.h"
#include "host/scene/field_codec.h"

namespace framework_test {

using host::Json;

// A child of a setuper carrying one component.
Json System(const std::string& name, const std::string& className, bool active = true,
            Json fields = Json::object());
Json Setuper(const std::string& name, int type, Json fields, std::vector<Json> children = {});
// A screen node with its content child "Content" (inactive, as scenes ship them).
Json Screen(const std::string& name, const std::string& className, int type,
            Json fields = Json::object());
// Bootstrap (with a GameConfig), the four installers, a UIManager with a background image
// under "Canvas/Background", the given screens under "Canvas", and the given other nodes.
// The state installer's fields for states entered in this order.
inline Json Ordered(Json order) {
    return {{"useArray", true}, {"getFromScene", true}, {"gameStatesOrder", std::move(order)}};
}

Json StartScene(Json stateInstallerFields, std::vector<Json> nodes, std::vector<Json> screens = {});

// Runs the real engine headless on scenes written to files (build indexes 0, 1, ...); each
// engine starts with a game context of its own.
class FrameworkTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the engine with these scenes, loads the first and runs `frames` frames.
    void StartScenes(const std::vector<Json>& scenes, int frames = 1);
    void Start(const Json& scene, int frames = 1) { StartScenes({scene}, frames); }
    void Frames(int count);
    // The callbacks the node's system received, in order.
    std::vector<std::string> Hooks(const std::string& node) const;
    // The frame of the node's first such callback, or -1.
    std::int64_t FirstFrame(const std::string& node, const std::string& hook) const;
    host::Node* Find(const std::string& path) const;
    // Whether the "Content" child of the screen node is switched on.
    bool Shown(const std::string& screen) const;
    // The component of class T on the node at path (null, with a failure, if there is none).
    template <class T>
    T* At(const std::string& path) const {
        host::Node* node = Find(path);
        T* found = node != nullptr ? node->GetComponent<T>() : nullptr;
        EXPECT_NE(found, nullptr) << "no such component at " << path;
        return found;
    }

    // Runs on the new engine before the first scene is loaded (templates given as data).
    std::function<void(host::Engine&)> beforeLoad;
    std::unique_ptr<host::Engine> engine;
    // Fresh for every test; files put here before Start are what the store finds.
    std::filesystem::path dataDir;
};

}  // namespace framework_test
