/*
 * Follows single tweens through their life: when the start value is read, how delay, loops and
 * pausing use up time, and what completing or killing leaves behind. Most cases use linear easing
 * on the x of one node, so that the expected position is start plus distance times the share of
 * the duration passed. The last test feeds in durations, delays and frame times that are not
 * usable numbers.
 */
#include "host/tween/tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tween_fixture.h"

namespace {

using host::Ease;
using tween_testing::TweenTest;

float X(const host::Node& node) {
    return node.LocalPosition().x;
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndTheFirstPassMovesAWholeFrame) {
    const host::TweenHandle tween = tweens->LocalMoveX(*node, 1, 1);
    EXPECT_EQ(tween->GetEase(), Ease::OutQuad);
    Frames(1);
    EXPECT_FLOAT_EQ(X(*node), 0.4375f);  // out-quad at a quarter
}

TEST_F(TweenTest, ReadsItsStartValueWhenItStartsNotWhenItIsMade) {
    const host::TweenHandle tween = tweens->LocalMoveX(*node, 4, 1);
    tween->SetEase(Ease::Linear);
    // Moved after the tween was made but before its first pass, so a quarter of the way is 2 + (4
    // - 2) * 0.25 = 2.5. A start read on making would give 1.
    node->SetLocalPosition({2, 0, 0});
    Frames(1);
    EXPECT_FLOAT_EQ(X(*node), 2.5f);
}

TEST_F(TweenTest, WaitsOutItsDelayAndCarriesTheRestOfTheFrameOver) {
    const host::TweenHandle tween = tweens->LocalMoveX(*node, 4, 1);
    tween->SetEase(Ease::Linear).SetDelay(0.375f);
    Frames(1);
    EXPECT_EQ(X(*node), 0.0f);
    node->SetLocalPosition({2, 0, 0});  // moved while the tween waits: that is its start
    Frames(1);                          // 0.125 s of this frame is past the delay
    EXPECT_FLOAT_EQ(X(*node), 2.25f);
    // 1.25 s in all, still short of delay plus duration at 1.375; the next frame goes past it.
    Frames(3);
    EXPECT_TRUE(tween->IsActive());
    Frames(1);
    EXPECT_EQ(X(*node), 4.0f);
    EXPECT_FALSE(tween->IsActive());
}

TEST_F(TweenTest, CompletesOnceExactlyOnTheEndValue) {
    int completions = 0;
    // A frame length that does not divide the duration: the last step overshoots in time.
    const host::TweenHandle tween = tweens->LocalMoveX(*node, 0.3f, 0.7f);
    tween->SetEase(Ease::OutBounce).OnComplete([&] { ++completions; });
    // 0.7 s is over after about 42 frames; the rest show that nothing happens twice.
    for (int i = 0; i < 60; ++i) {
        engine->Frame(1.0f / 60);
    }
    // Compared exactly: the last step must give the end value itself and not a blend that rounds
    // near it.
    EXPECT_EQ(X(*node), 0.3f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween->IsActive());
    EXPECT_FALSE(tween->IsPlaying());
    tween->Kill(true);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tweens->CountOf(*node), 0);
}

TEST_F(TweenTest, KillWithOrWithoutCompletion) {
    struct Case {
        bool complete;
        float value;
        int completions;
    };
    // Two frames bring x to 0.5. A plain kill leaves it there, while one with completion sends it
    // on to 1.
    for (const Case c : {Case{false, 0.5f, 0}, Case{true, 1.0f, 1}}) {
        SCOPED_TRACE(c.complete);
        node->SetLocalPosition({0, 0, 0});
        int completions = 0;
        const host::TweenHandle tween = tweens->LocalMoveX(*node, 1, 1);
        tween->SetEase(Ease::Linear).OnComplete([&] { ++completions; });
        Frames(2);
        tween->Kill(c.complete);
        // The tween is already over here, so a second kill must not complete it again.
        tween->Kill(c.complete);
        Frames(2);
        EXPECT_EQ(X(*node), c.value);
        EXPECT_EQ(completions, c.completions);
        EXPECT_FALSE(tween->IsActive());
    }
}

// No pass has read a start yet, but the kill must still keep the y of 7 and change only x.
TEST_F(TweenTest, KillWithCompletionBeforeItStartedStillLandsOnTheEnd) {
    node->SetLocalPosition({0, 7, 0});
    const host::TweenHandle tween = tweens->LocalMoveX(*node, 3, 1);
    tween->Kill(true);
    EXPECT_EQ(node->LocalPosition(), glm::vec3(3, 7, 0));
}

TEST_F(TweenTest, LoopsRestartOrGoBackAndForth) {
    struct Case {
        bool yoyo;
        float atOneAndAQuarter;
        float atEnd;
    };
    for (const Case c : {Case{false, 0.25f, 1.0f}, Case{true, 0.75f, 0.0f}}) {
        SCOPED_TRACE(c.yoyo);
        node->SetLocalPosition({0, 0, 0});
        int completions = 0;
        const host::TweenHandle tween = tweens->LocalMoveX(*node, 1, 1);
        tween->SetEase(Ease::Linear).SetLoops(2, c.yoyo).OnComplete([&] { ++completions; });
        EXPECT_EQ(tween->Duration(), 2.0f);
        Frames(5);
        EXPECT_FLOAT_EQ(X(*node), c.atOneAndAQuarter);
        Frames(3);
        EXPECT_EQ(X(*node), c.atEnd);
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(tween->IsActive());
    }
}

TEST_F(TweenTest, LoopingForeverRunsUntilKilledAndCompletesAtTheEndOfItsLoop) {
    int completions = 0;
    const host::TweenHandle tween = tweens->LocalMoveX(*node, 1, 1);
    tween->SetEase(Ease::Linear).SetLoops(-1).OnComplete([&] { ++completions; });
    EXPECT_TRUE(std::isinf(tween->Duration()));
    Frames(41);  // ten loops and a quarter
    EXPECT_TRUE(tween->IsPlaying());
    EXPECT_FLOAT_EQ(X(*node), 0.25f);
    // With no last loop to land on, the tween goes to the end of a loop, x = 1, and not to where
    // it stands at 0.25.
    tween->Kill(true);
    EXPECT_EQ(X(*node), 1.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, PauseHoldsAndPlayResumes) {
    const host::TweenHandle tween = tweens->LocalMoveX(*node, 1, 1);
    tween->SetEase(Ease::Linear);
    Frames(1);
    tween->Pause();
    Frames(4);
    EXPECT_TRUE(tween->IsActive());
    EXPECT_FALSE(tween->IsPlaying());
    EXPECT_FLOAT_EQ(X(*node), 0.25f);
    tween->Play();
    // The paused second does not count, so this frame carries x from 0.25 to 0.5.
    Frames(1);
    EXPECT_FLOAT_EQ(X(*node), 0.5f);
}

// A duration of zero, below zero or NaN finishes in one frame, even with endless loops, which
// would otherwise never use up any time. A NaN delay does not hold the tween back.
TEST_F(TweenTest, DegenerateDurationsAndFrameTimesDoNotStall) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const float duration : {0.0f, -1.0f, nan}) {
        SCOPED_TRACE(duration);
        node->SetLocalPosition({0, 0, 0});
        int completions = 0;
        const host::TweenHandle tween = tweens->LocalMoveX(*node, 5, duration);
        tween->SetLoops(-1).SetDelay(nan).OnComplete([&] { ++completions; });
        Frames(1);
        EXPECT_EQ(X(*node), 5.0f);
        EXPECT_EQ(completions, 1);
    }
    node->SetLocalPosition({0, 0, 0});
    const host::TweenHandle tween = tweens->LocalMoveX(*node, 1, 1);
    tween->SetEase(Ease::Linear);
    // Such frame times are ignored altogether: the tween neither moves nor jumps to its end, and
    // the next real frame gives 0.25 as if it were the first.
    tweens->Animate(nan);
    tweens->Animate(-1);
    tweens->Animate(std::numeric_limits<float>::infinity());
    EXPECT_EQ(X(*node), 0.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(X(*node), 0.25f);
}

}  // namespace
