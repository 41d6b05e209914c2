/*
 * Builds timelines from tweens, intervals and callbacks and steps them with the fixture's frames
 * to see when pieces start, end and report. A sequence takes over the tweens put into it: they
 * leave the engine's count and from then on play, loop, rewind and end with the sequence. The
 * tests cover the placing of pieces, the order of callbacks, sequences inside sequences, the loss
 * of a target or an owner, and the pieces that a sequence must refuse.
 */
#include "host/tween/tween_sequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tween_fixture.h"

namespace {

using host::Ease;
using host::TweenHandle;
using tween_testing::TweenTest;

// SetEase does not give the handle back, so this wrapper lets a piece be made and set to linear
// inside an Append call. Linear pieces are on round numbers at quarter-second frames.
TweenHandle Linear(TweenHandle tween) {
    tween->SetEase(Ease::Linear);
    return tween;
}

// The first move and the scale run from 0 to 1, the second move from 1 to 2, the interval to 2.5,
// where the callback sits. Join adds no length, so the duration is 1 + 1 + 0.5.
TEST_F(TweenTest, SequencePlaysAppendedAndJoinedPiecesOnItsTimeline) {
    host::Node& owner = MakeNode("owner");
    std::vector<std::string> log;
    const auto sequence = tweens->Sequence(owner);
    EXPECT_EQ(sequence->GetEase(), Ease::Linear);
    const TweenHandle first = Linear(tweens->LocalMoveX(*node, 1, 1));
    sequence->Append(first)
        .Join(Linear(tweens->Scale(*node, 2.0f, 1)))
        // Reads its start (x = 1) only when the timeline reaches it.
        .Append(Linear(tweens->LocalMoveX(*node, 3, 1)))
        .AppendInterval(0.5f)
        .AppendCallback([&] { log.push_back("callback"); })
        .OnComplete([&] { log.push_back("complete"); });
    // A completion may still be set on a piece after the sequence has taken it.
    first->OnComplete([&] { log.push_back("first"); });
    EXPECT_EQ(sequence->Duration(), 2.5f);
    // The pieces are the sequence's now: only the sequence runs on its own.
    EXPECT_EQ(tweens->ActiveCount(), 1);
    EXPECT_EQ(tweens->CountOf(*node), 0);
    EXPECT_EQ(tweens->CountOf(owner), 1);
    EXPECT_TRUE(first->IsNested());

    Frames(2);
    EXPECT_FLOAT_EQ(node->LocalPosition().x, 0.5f);
    EXPECT_FLOAT_EQ(node->LocalScale().x, 1.5f);
    Frames(2);
    EXPECT_EQ(log, std::vector<std::string>{"first"});
    EXPECT_EQ(node->LocalPosition().x, 1.0f);
    // At 1.5 s the second move is halfway from 1 to 3.
    Frames(2);
    EXPECT_FLOAT_EQ(node->LocalPosition().x, 2.0f);
    EXPECT_EQ(node->LocalScale(), glm::vec3(2));
    // 2.25 s lies inside the interval: the moves are done and the callback is still to come.
    Frames(3);
    EXPECT_EQ(node->LocalPosition().x, 3.0f);
    EXPECT_EQ(log, std::vector<std::string>{"first"});
    // The callback shares the time 2.5 with the end of the sequence and must run before its
    // completion.
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "callback", "complete"}));
    EXPECT_FALSE(sequence->IsActive());
    EXPECT_FALSE(first->IsActive());
}

// A delay shifts the piece on the timeline, so the first move takes 0.5 to 1.5. Insert works with
// an absolute time, here 0 to 0.5, and adds no length because it ends before the others.
TEST_F(TweenTest, SequencePlacesPiecesByInsertAndByTheirOwnDelay) {
    const auto sequence = tweens->Sequence(*node);
    TweenHandle delayed = Linear(tweens->LocalMoveX(*node, 1, 1));
    delayed->SetDelay(0.5f);
    sequence->Append(delayed)
        .Join(Linear(tweens->LocalMoveY(*node, 1, 1)))  // joins at 0.5, with the delayed one
        .Insert(0, Linear(tweens->LocalMoveZ(*node, 1, 0.5f)));
    EXPECT_EQ(sequence->Duration(), 1.5f);
    Frames(2);
    EXPECT_EQ(node->LocalPosition(), glm::vec3(0, 0, 1));
    Frames(2);
    EXPECT_EQ(node->LocalPosition(), glm::vec3(0.5f, 0.5f, 1));
}

TEST_F(TweenTest, SequenceRunsCallbacksInOrderIncludingOneAtTheStart) {
    std::vector<std::string> log;
    const auto sequence = tweens->Sequence(*node);
    sequence->AppendCallback([&] { log.push_back("start"); })
        .Append(tweens->LocalMoveX(*node, 1, 0.5f))
        .AppendCallback([&] { log.push_back("middle"); })
        .Append(tweens->LocalMoveX(*node, 2, 0.5f))
        .AppendCallback([&] { log.push_back("end"); });
    // The first callback sits at time 0 and must not be missed for having no time before it.
    Frames(1);
    EXPECT_EQ(log, std::vector<std::string>{"start"});
    // One long frame crosses everything left, still in timeline order.
    engine->Frame(5);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "middle", "end"}));
    // The second move starts and ends within that one frame and still lands on its end value.
    EXPECT_EQ(node->LocalPosition().x, 2.0f);
}

TEST_F(TweenTest, SequenceInsideASequencePlaysOnTheOuterTimeline) {
    std::vector<std::string> log;
    const auto inner = tweens->Sequence(*node);
    // Filled before it is appended, since a nested sequence takes no more pieces.
    inner->Append(Linear(tweens->LocalMoveX(*node, 1, 0.5f)))
        .AppendCallback([&] { log.push_back("inner"); })
        .OnComplete([&] { log.push_back("inner complete"); });
    const auto outer = tweens->Sequence(*node);
    outer->AppendInterval(0.5f).Append(inner).Append(Linear(tweens->LocalMoveX(*node, 2, 0.5f)));
    EXPECT_EQ(outer->Duration(), 1.5f);
    // The outer timeline is 0.5 s of waiting, 0.5 s for `inner` and 0.5 s for the last move. At
    // 0.75 s `inner` is half over, so x is 0.5.
    Frames(3);
    EXPECT_FLOAT_EQ(node->LocalPosition().x, 0.5f);
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"inner", "inner complete"}));
    Frames(2);
    EXPECT_EQ(node->LocalPosition().x, 2.0f);
    EXPECT_FALSE(outer->IsActive());
    EXPECT_FALSE(inner->IsActive());
}

// The lost piece goes without its completion. The move that shares its time, the callback after
// them and the sequence's own completion must all still happen.
TEST_F(TweenTest, SequenceDropsAPieceWhoseTargetIsDestroyedAndPlaysOn) {
    host::Node& doomed = MakeNode("doomed");
    std::vector<std::string> log;
    const auto sequence = tweens->Sequence(*node);
    const TweenHandle lost = tweens->LocalMoveX(doomed, 1, 1);
    lost->OnComplete([&] { log.push_back("lost"); });
    sequence->Append(lost)
        .Join(tweens->LocalMoveX(*node, 1, 1))
        .AppendCallback([&] { log.push_back("callback"); })
        .OnComplete([&] { log.push_back("complete"); });
    Frames(1);
    engine->GetScene().Destroy(doomed);
    Frames(4);
    EXPECT_FALSE(lost->IsActive());
    EXPECT_EQ(node->LocalPosition().x, 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"callback", "complete"}));
}

// The owner decides, not the target of the piece: the moved node survives, yet its move stops
// after a quarter of a second, short of 1.
TEST_F(TweenTest, SequenceEndsSilentlyWithItsOwner) {
    host::Node& owner = MakeNode("owner");
    int calls = 0;
    const auto sequence = tweens->Sequence(owner);
    const TweenHandle piece = tweens->LocalMoveX(*node, 1, 1);
    piece->OnComplete([&] { ++calls; });
    sequence->Append(piece).AppendCallback([&] { ++calls; }).OnComplete([&] { ++calls; });
    Frames(1);
    engine->GetScene().Destroy(owner);
    Frames(8);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(sequence->IsActive());
    EXPECT_FALSE(piece->IsActive());
    EXPECT_LT(node->LocalPosition().x, 1.0f);
}

// Refused pieces are passed over and the chain goes on, so the duration tells what was taken. A
// tween piece has to be fresh: not yet run, not killed and not in another sequence.
TEST_F(TweenTest, SequenceRefusesPiecesItCannotOwn) {
    const TweenHandle started = tweens->LocalMoveY(*node, 1, 1);
    Frames(1);
    const auto sequence = tweens->Sequence(*node);
    const auto other = tweens->Sequence(*node);
    const TweenHandle inOther = tweens->LocalMoveX(*node, 1, 1);
    other->Append(inOther);
    const TweenHandle killed = tweens->LocalMoveZ(*node, 1, 1);
    killed->Kill();
    sequence
        ->Append(started)  // has run on its own
        .Append(inOther)   // belongs to another sequence
        .Append(killed)    // is over
        .Append(sequence)  // itself
        .Append(nullptr);
    EXPECT_EQ(sequence->Duration(), 0.0f);
    // `other` is 1 s long because of `inOther`, which makes this sequence 1 s long as well.
    sequence->Append(other);
    other->Append(tweens->Scale(*node, 2.0f, 1));  // nested now: its length is fixed
    other->AppendInterval(1);
    EXPECT_EQ(sequence->Duration(), 1.0f);
    EXPECT_EQ(other->Duration(), 1.0f);
    // So no sequence can be put inside one of its own pieces.
    sequence->Join(tweens->Sequence(*node));
    // Refused because `other` is nested; accepting it would have each of the two inside the other.
    other->Append(sequence);
    EXPECT_FALSE(sequence->IsNested());
    Frames(1);
    sequence->Append(tweens->LocalMoveX(*node, 2, 1));  // it has started
    EXPECT_EQ(sequence->Duration(), 1.0f);
}

// Each loop puts x back to its start and runs both callbacks again. At 1.25 s the second loop is a
// quarter through, so `starts` is 2 while `ends` is still 1.
TEST_F(TweenTest, SequenceLoopsRestartTheirPiecesAndCallbacks) {
    int starts = 0;
    int ends = 0;
    const auto sequence = tweens->Sequence(*node);
    sequence->AppendCallback([&] { ++starts; })
        .Append(Linear(tweens->LocalMoveX(*node, 1, 1)))
        .AppendCallback([&] { ++ends; })
        .SetLoops(2);
    Frames(5);
    EXPECT_FLOAT_EQ(node->LocalPosition().x, 0.25f);  // back to the start, then on
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(ends, 1);
    Frames(3);
    EXPECT_EQ(ends, 2);
    EXPECT_FALSE(sequence->IsActive());
}

// Killed at 0.25 s, the sequence still takes the scale to its end, although that piece would have
// started only at 1 s.
TEST_F(TweenTest, SequenceKillWithCompletionLandsEveryPieceButSkipsInnerCallbacks) {
    std::vector<std::string> log;
    const auto sequence = tweens->Sequence(*node);
    sequence->Append(tweens->LocalMoveX(*node, 1, 1))
        .AppendCallback([&] { log.push_back("callback"); })
        .Append(tweens->Scale(*node, 3.0f, 1))
        .OnComplete([&] { log.push_back("complete"); });
    Frames(1);
    sequence->Kill(true);
    EXPECT_EQ(node->LocalPosition().x, 1.0f);
    EXPECT_EQ(node->LocalScale(), glm::vec3(3));
    EXPECT_EQ(log, std::vector<std::string>{"complete"});
}

// Both pieces animate x, the first from 0.5 and the second from 1. Undoing the second and then the
// first leaves 0.5; the other way round x would end at 1.
TEST_F(TweenTest, SequenceRewindRestoresPiecesInReverseOrder) {
    node->SetLocalPosition({0.5f, 0, 0});
    const auto sequence = tweens->Sequence(*node);
    sequence->Append(tweens->LocalMoveX(*node, 1, 1)).Append(tweens->LocalMoveX(*node, 3, 1));
    Frames(6);
    // The two moves count as one, the sequence that holds them.
    EXPECT_EQ(tweens->Rewind(*node), 1);
    EXPECT_EQ(node->LocalPosition().x, 0.5f);
    Frames(2);
    EXPECT_EQ(node->LocalPosition().x, 0.5f);
    sequence->Play();
    Frames(8);
    EXPECT_EQ(node->LocalPosition().x, 3.0f);
    EXPECT_FALSE(sequence->IsActive());
}

// The joined move shares time 0 with the callback that comes before it. The kill ends the sequence
// from inside its own step, so the move must not touch x even in that frame.
TEST_F(TweenTest, SequenceCallbackThatKillsItsSequenceStopsTheRest) {
    int later = 0;
    const auto sequence = tweens->Sequence(*node);
    sequence->AppendCallback([&] { tweens->Kill(*node); })
        .Join(tweens->LocalMoveX(*node, 1, 1))
        .AppendCallback([&] { ++later; });
    Frames(8);
    EXPECT_EQ(node->LocalPosition().x, 0.0f);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(tweens->ActiveCount(), 0);
}

}  // namespace
