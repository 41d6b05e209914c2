#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "host/tween/tween_engine.h"
#include "support/test_engine.h"

namespace tween_testing {

// A headless engine with its tween module and one node to animate. Frames are a quarter of a
// second (exact in binary), so positions on a 1 s tween land on round numbers.
class TweenTest : public ::testing::Test {
protected:
    static constexpr float frame = 0.25f;

    void SetUp() override {
        engine = testing_support::MakeEngine("tween");
        tweens = &engine->Tweens();
        node = &engine->GetScene().CreateNode("target");
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine->Frame(frame);
        }
    }

    host::Node& MakeNode(const char* name) { return engine->GetScene().CreateNode(name); }

    std::unique_ptr<host::Engine> engine;
    host::TweenEngine* tweens = nullptr;
    host::Node* node = nullptr;
};

}  // namespace tween_testing
