/*
 * Drives TweenEngine frame by frame in a headless engine and checks what its tweens do to nodes. A
 * table of operations pairs each tween with a setter that writes the same end value directly, so
 * one test can run them all and compare a tweened node with a twin. The other tests cover work
 * across several tweens: killing, counting and rewinding by target, targets destroyed under a
 * running tween, and callbacks that make, kill or drop tweens while the pass is still going on.
 */
#include "host/tween/tween_engine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tween_fixture.h"

namespace {

using host::Ease;
using host::Node;
using host::TweenEngine;
using host::TweenHandle;
using tween_testing::TweenTest;

glm::quat Yaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
}

// Quaternions compared as rotations: q and -q are the same turn.
glm::vec4 AsVec(glm::quat q) {
    // Flipping to a w that is not negative gives both forms of a turn the same four numbers.
    const float sign = q.w < 0 ? -1.0f : 1.0f;
    return glm::vec4(q.x, q.y, q.z, q.w) * sign;
}

// One row of the table: `make` starts the tween, `setEnd` puts a second node straight on the same
// end value, and `read` picks out the property to compare. `middle` is the value expected at half
// time with linear easing. Positions and scales carry a fourth component of 0, so that they share
// one comparison with quaternions.
struct OperationCase {
    std::string name;
    std::function<TweenHandle(TweenEngine&, Node&)> make;  // a 1 s tween
    std::function<void(Node&)> setEnd;                     // the end value, set directly
    std::function<glm::vec4(const Node&)> read;
    glm::vec4 middle;
    // World single-axis moves go through the parent's transform each step, so the other axes
    // may drift by rounding; only the animated axis is then exact.
    int exactAxis = -1;
};

glm::vec4 LocalPosition(const Node& n) {
    return glm::vec4(n.LocalPosition(), 0);
}
glm::vec4 WorldPosition(const Node& n) {
    return glm::vec4(n.Position(), 0);
}
glm::vec4 LocalScale(const Node& n) {
    return glm::vec4(n.LocalScale(), 0);
}

std::vector<OperationCase> Operations() {
    // Every target starts at local (1, 1, 1) under a parent at (10, 0, 0) turned 90 degrees
    // about y, so world (11, 1, -1): world and local tweens give different answers.
    return {
        {"LocalMove",
         [](TweenEngine& t, Node& n) {
             // Halfway from (1, 1, 1) to (3, 5, -1) is (2, 3, 0).
             return t.LocalMove(n, {3, 5, -1}, 1);
         },
         [](Node& n) {
             n.SetLocalPosition({3, 5, -1});
         },
         LocalPosition,
         {2, 3, 0, 0}},
        {"LocalMoveX",
         [](TweenEngine& t, Node& n) { return t.LocalMoveX(n, 3, 1); },
         [](Node& n) {
             n.SetLocalPosition({3, 1, 1});
         },
         LocalPosition,
         {2, 1, 1, 0}},
        {"LocalMoveY",
         [](TweenEngine& t, Node& n) { return t.LocalMoveY(n, 3, 1); },
         [](Node& n) {
             n.SetLocalPosition({1, 3, 1});
         },
         LocalPosition,
         {1, 2, 1, 0}},
        {"LocalMoveZ",
         [](TweenEngine& t, Node& n) { return t.LocalMoveZ(n, -1, 1); },
         [](Node& n) {
             n.SetLocalPosition({1, 1, -1});
         },
         LocalPosition,
         {1, 1, 0, 0}},
        {"Move",
         [](TweenEngine& t, Node& n) {
             // In world space the path runs from (11, 1, -1) to (11, 5, 3) and passes (11, 3, 1).
             return t.Move(n, {11, 5, 3}, 1);
         },
         [](Node& n) {
             n.SetPosition({11, 5, 3});
         },
         WorldPosition,
         {11, 3, 1, 0}},
        {"MoveX",
         [](TweenEngine& t, Node& n) { return t.MoveX(n, 15, 1); },
         [](Node& n) {
             // The setter writes all three axes, so it has to repeat the world y and z of the
             // start, 1 and -1, which MoveX leaves alone.
             n.SetPosition({15, 1, -1});
         },
         WorldPosition,
         {13, 1, -1, 0},
         0},
        {"MoveY",
         [](TweenEngine& t, Node& n) { return t.MoveY(n, 3, 1); },
         [](Node& n) {
             n.SetPosition({11, 3, -1});
         },
         WorldPosition,
         {11, 2, -1, 0},
         1},
        {"MoveZ",
         [](TweenEngine& t, Node& n) { return t.MoveZ(n, 1, 1); },
         [](Node& n) {
             n.SetPosition({11, 1, 1});
         },
         WorldPosition,
         {11, 1, 0, 0},
         2},
        {"ScaleUniform",
         [](TweenEngine& t, Node& n) { return t.Scale(n, 3.0f, 1); },
         [](Node& n) { n.SetLocalScale(glm::vec3(3)); },
         LocalScale,
         {2, 2, 2, 0}},
        {"ScaleVector",
         [](TweenEngine& t, Node& n) { return t.Scale(n, glm::vec3(2, 3, 5), 1); },
         [](Node& n) {
             // Each axis covers its own distance from a scale of 1: to 2, 3 and 5, which is 1.5, 2
             // and 3 at half time.
             n.SetLocalScale({2, 3, 5});
         },
         LocalScale,
         {1.5f, 2, 3, 0}},
        {"LocalRotate",
         [](TweenEngine& t, Node& n) {
             return t.LocalRotate(n, {0, 90, 0}, 1);
         },
         [](Node& n) {
             n.SetLocalEulerAngles({0, 90, 0});
         },
         [](const Node& n) { return AsVec(n.LocalRotation()); }, AsVec(Yaw(45))},
        // The short way round: -90 rather than +270.
        {"LocalRotateWraps",
         [](TweenEngine& t, Node& n) {
             return t.LocalRotate(n, {0, 270, 0}, 1);
         },
         [](Node& n) {
             n.SetLocalEulerAngles({0, 270, 0});
         },
         [](const Node& n) { return AsVec(n.LocalRotation()); }, AsVec(Yaw(-45))},
        {"LocalRotateQuaternion",
         [](TweenEngine& t, Node& n) { return t.LocalRotateQuaternion(n, Yaw(90), 1); },
         [](Node& n) { n.SetLocalRotation(Yaw(90)); },
         [](const Node& n) { return AsVec(n.LocalRotation()); }, AsVec(Yaw(45))},
        {"Rotate", [](TweenEngine& t, Node& n) { return t.Rotate(n, Yaw(180), 1); },
         [](Node& n) { n.SetRotation(Yaw(180)); },
         [](const Node& n) { return AsVec(n.Rotation()); }, AsVec(Yaw(135))},
        {"Float",
         [](TweenEngine& t, Node& n) {
             // Float takes its start from the call and not from the node: 10 to 20 passes 15,
             // although x was 1 before. The callback holds a reference to the node, so the node
             // must be alive whenever it is called.
             return t.Float(n, 10, 20, 1, [&n](float v) { n.SetLocalPosition({v, 1, 1}); });
         },
         [](Node& n) {
             n.SetLocalPosition({20, 1, 1});
         },
         LocalPosition,
         {15, 1, 1, 0}},
    };
}

// Quarter-second frames put a 1 s tween at 0.5 after two, 0.75 after three and 1 after four. The
// completion must come with the fourth frame and not before, and the finished tween must no longer
// be counted for its target.
TEST_F(TweenTest, EveryOperationPassesTheMiddleAndEndsExactlyOnItsEndValue) {
    Node& parent = MakeNode("parent");
    parent.SetLocalPosition({10, 0, 0});
    // The children have no turn of their own, so this is also their world rotation at the start.
    // Rotate therefore goes from 90 to 180 degrees and passes 135.
    parent.SetLocalRotation(Yaw(90));
    for (const OperationCase& c : Operations()) {
        SCOPED_TRACE(c.name);
        Node& target = MakeNode("target");
        Node& twin = MakeNode("twin");
        for (Node* n : {&target, &twin}) {
            n->SetParent(&parent, false);
            n->SetLocalPosition({1, 1, 1});
        }
        // The twin has the same parent and start and goes through the node's own setters, so its
        // end value carries the same rounding and can be compared exactly.
        c.setEnd(twin);
        int completions = 0;
        const TweenHandle tween = c.make(*tweens, target);
        // The middles in the table are plain averages of start and end. The default out-quad
        // easing would already be at 0.75 of the way by half time.
        tween->SetEase(Ease::Linear).OnComplete([&] { ++completions; });
        EXPECT_EQ(tween->Target(), &target);
        EXPECT_EQ(tween->Duration(), 1.0f);
        Frames(2);
        const glm::vec4 middle = c.read(target);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(middle[i], c.middle[i], 1e-5f) << "component " << i;
        }
        Frames(1);
        EXPECT_EQ(completions, 0);
        Frames(1);
        const glm::vec4 end = c.read(target);
        const glm::vec4 expected = c.read(twin);
        for (int i = 0; i < 4; ++i) {
            // With `exactAxis` at -1 all four components must be equal; otherwise only that axis
            // must, and the others may be 1e-5 off.
            if (c.exactAxis < 0 || c.exactAxis == i) {
                EXPECT_EQ(end[i], expected[i]) << "component " << i;
            } else {
                EXPECT_NEAR(end[i], expected[i], 1e-5f) << "component " << i;
            }
        }
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(tweens->CountOf(target), 0);
    }
}

// The handles outlive the node and must stay usable. A tween whose target is gone becomes
// inactive, and even a later Kill(true) runs no completion.
TEST_F(TweenTest, DestroyedTargetKillsTheTweenWithoutItsCompletion) {
    // Destroyed but not yet freed (the frame has not ended), and freed altogether.
    for (const bool freed : {false, true}) {
        SCOPED_TRACE(freed);
        Node& doomed = MakeNode("doomed");
        int completions = 0;
        int applied = 0;
        const TweenHandle move = tweens->LocalMoveX(doomed, 1, 1);
        move->OnComplete([&] { ++completions; });
        const TweenHandle value = tweens->Float(doomed, 0, 1, 1, [&](float) { ++applied; });
        Frames(1);
        engine->GetScene().Destroy(doomed);
        if (freed) {
            engine->GetScene().FlushDestroys();
        }
        // Taken after the destroy, so that a single further call of the setter in the next pass
        // would show.
        const int appliedBefore = applied;
        Frames(1);
        EXPECT_FALSE(move->IsActive());
        EXPECT_FALSE(value->IsActive());
        EXPECT_EQ(applied, appliedBefore);
        move->Kill(true);
        // Two seconds is twice the length of the tweens, which leaves time for a late completion
        // to show up.
        Frames(8);
        EXPECT_EQ(completions, 0);
        EXPECT_EQ(tweens->ActiveCount(), 0);
    }
}

TEST_F(TweenTest, KillAndCountByTargetTouchOnlyThatTarget) {
    Node& other = MakeNode("other");
    int completions = 0;
    const auto count = [&] { ++completions; };
    tweens->LocalMoveX(*node, 1, 1)->OnComplete(count);
    tweens->Scale(*node, 2.0f, 1)->OnComplete(count);
    const TweenHandle kept = tweens->LocalMoveX(other, 1, 1);
    kept->OnComplete(count);
    Frames(1);
    EXPECT_EQ(tweens->CountOf(*node), 2);
    // Kill returns how many tweens it ended. With true it also lands each on its end value and
    // runs its completion, so x is 1 and the scale 2 after only a quarter of the time.
    EXPECT_EQ(tweens->Kill(*node, true), 2);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(node->LocalPosition().x, 1.0f);
    EXPECT_EQ(node->LocalScale(), glm::vec3(2));
    EXPECT_EQ(tweens->CountOf(*node), 0);
    EXPECT_EQ(tweens->Kill(*node), 0);
    EXPECT_TRUE(kept->IsActive());
    // Without the flag no completion runs, so the count stays at 2.
    EXPECT_EQ(tweens->Kill(other), 1);
    EXPECT_EQ(completions, 2);
}

// A rewound tween stays with the engine: it is active and still counted, but it does not play, and
// once played it begins again with its delay.
TEST_F(TweenTest, RewindRestoresStartValuesAndPausesUntilPlayed) {
    node->SetLocalPosition({1, 0, 0});
    const TweenHandle move = tweens->LocalMoveX(*node, 3, 1);
    move->SetEase(Ease::Linear).SetDelay(0.25f);
    const TweenHandle grow = tweens->Scale(*node, 2.0f, 1);
    // At 0.75 s the move is 0.5 s past its delay, at x = 1 + 2 * 0.5 = 2, so the rewind has
    // something to undo.
    Frames(3);
    EXPECT_EQ(tweens->Rewind(*node), 2);
    EXPECT_EQ(node->LocalPosition().x, 1.0f);
    EXPECT_EQ(node->LocalScale(), glm::vec3(1));
    EXPECT_TRUE(move->IsActive());
    EXPECT_FALSE(move->IsPlaying());
    EXPECT_EQ(tweens->CountOf(*node), 2);
    Frames(4);
    EXPECT_EQ(node->LocalPosition().x, 1.0f);
    move->Play();
    Frames(1);  // the delay is waited again
    EXPECT_EQ(node->LocalPosition().x, 1.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(node->LocalPosition().x, 1.5f);
}

// Completions run in the middle of the engine's pass over its tweens, so making and killing tweens
// there must not disturb that pass. A tween made in a callback is counted at once but first moves
// in the next pass.
TEST_F(TweenTest, CallbacksMayMakeAndKillTweensOfTheSameTargetDuringThePass) {
    std::vector<std::string> log;
    TweenHandle back;
    const TweenHandle other = tweens->Scale(*node, 2.0f, 5);
    other->OnComplete([&] { log.push_back("other completed"); });
    const TweenHandle out = tweens->LocalMoveX(*node, 1, 0.5f);
    out->OnComplete([&] {
        log.push_back("out completed");
        // Kills `other`, and `out` itself, which has already completed.
        log.push_back("killed " + std::to_string(tweens->Kill(*node, false)));
        back = tweens->LocalMoveX(*node, -1, 0.5f);
        back->SetEase(Ease::Linear).OnComplete([&] {
            log.push_back("back completed");
            tweens->LocalMoveX(*node, 0, 0.25f)->OnComplete([&] { log.push_back("rest"); });
        });
    });
    Frames(2);
    // Only `other` is reported as killed: a tween that has completed no longer counts as one of
    // its target's.
    EXPECT_EQ(log, (std::vector<std::string>{"out completed", "killed 1"}));
    EXPECT_EQ(node->LocalPosition().x, 1.0f);  // the new tween waits for the next pass
    EXPECT_EQ(tweens->CountOf(*node), 1);
    Frames(1);
    EXPECT_FLOAT_EQ(node->LocalPosition().x, 0.0f);  // halfway from 1, read when it started
    // The first of these frames lands `back` on -1 and makes the last move, which needs the second
    // frame to reach 0.
    Frames(2);
    EXPECT_EQ(log,
              (std::vector<std::string>{"out completed", "killed 1", "back completed", "rest"}));
    EXPECT_EQ(node->LocalPosition().x, 0.0f);
    EXPECT_FALSE(other->IsActive());
}

// All three tweens are due in the first frame. The completion of the first one unloads the scene,
// so the other two must be dropped even though their time has come.
TEST_F(TweenTest, UnloadingDropsEveryTweenWithoutCallbacksEvenFromInsideThePass) {
    int completions = 0;
    const auto count = [&] { ++completions; };
    const TweenHandle first = tweens->LocalMoveX(*node, 1, 0.25f);
    first->OnComplete([&] {
        tweens->SceneUnloading();
        tweens->LocalMoveX(*node, 5, 1);  // made for the next scene: it runs on
    });
    const TweenHandle second = tweens->Scale(*node, 2.0f, 0.25f);
    second->OnComplete(count);
    const auto sequence = tweens->Sequence(*node);
    // With a callback as its only piece the sequence has no length, so it would be over within the
    // first frame.
    sequence->AppendCallback(count);
    Frames(1);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(second->IsActive());
    EXPECT_FALSE(sequence->IsActive());
    // The one left was made after SceneUnloading in the same callback; made before it, it would
    // have been dropped with the rest.
    EXPECT_EQ(tweens->ActiveCount(), 1);
    // The same call from outside a pass drops that last tween too.
    tweens->SceneUnloading();
    Frames(1);
    EXPECT_EQ(tweens->ActiveCount(), 0);
    EXPECT_EQ(completions, 0);
}

}  // namespace
