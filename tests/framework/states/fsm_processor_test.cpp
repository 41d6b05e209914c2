/*
 * Exercises a state machine with int keys and string states, covering registration, the transition
 * lists and delayed changes. A key's list decides where it may go: an empty list refuses every
 * change, while a missing list allows any. Delayed changes run on a routine scheduler whose clock
 * the test moves by hand.
 */
#include "framework/states/fsm_processor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/core/game_time.h"
#include "host/routines/routine_scheduler.h"

namespace {

using Machine = Ravlo::FSMProcessor<int, std::string>;

std::shared_ptr<std::string> Named(const char* name) {
    return std::make_shared<std::string>(name);
}

TEST(FSMProcessorTest, KeysAreAddedOnceAndUnknownOnesHaveNoState) {
    Machine fsm;
    EXPECT_TRUE(fsm.AddState(1, Named("one"), {2}));
    EXPECT_FALSE(fsm.AddState(1, Named("again"), {}));
    // AddState has already stored a list for key 1, so a second one is refused and {2} stays.
    EXPECT_FALSE(fsm.AddTransition(1, {}));
    EXPECT_TRUE(fsm.AddState(2, Named("two"), {}));
    EXPECT_EQ(fsm.GetState(3), nullptr);
    ASSERT_EQ(fsm.GetAllStates().size(), 2u);
    EXPECT_EQ(*fsm.GetAllStates()[0], "one");
    EXPECT_EQ(*fsm.GetState(1), "one");
}

TEST(FSMProcessorTest, OnlyTheFirstSetStateCountsAndChangesFollowTheTransitionList) {
    Machine fsm;
    fsm.AddState(1, Named("one"), {2});
    fsm.AddState(2, Named("two"), {});
    fsm.AddState(3, Named("three"), {1});
    fsm.SetState(1);
    // Ignored because a state is already set; from here on only ChangeState moves the machine.
    fsm.SetState(3);
    EXPECT_EQ(fsm.CurrentStateKey(), 1);

    EXPECT_FALSE(fsm.ChangeState(3));  // not in 1's list
    EXPECT_EQ(*fsm.State(), "one");
    EXPECT_TRUE(fsm.ChangeState(2));
    EXPECT_EQ(*fsm.State(), "two");
    EXPECT_FALSE(fsm.ChangeState(1));  // an empty list refuses everything
    EXPECT_FALSE(fsm.ChangeState(2));
    EXPECT_EQ(fsm.CurrentStateKey(), 2);
}

TEST(FSMProcessorTest, AKeyWithoutATransitionListMayGoAnywhere) {
    Machine fsm(5, Named("five"));  // registered with an empty list
    EXPECT_FALSE(fsm.ChangeState(5));
    // Writing to the map directly goes round AddState, which would have stored a list as well.
    fsm.states[6] = Named("six");  // a state whose key has no list
    fsm.allowedTransition.erase(5);
    EXPECT_TRUE(fsm.ChangeState(6));
    EXPECT_EQ(*fsm.State(), "six");
}

TEST(FSMProcessorTest, ADelayedChangeWaitsOnTheMainLoopAndIsDroppedWithItsMachine) {
    host::GameTime time;
    host::RoutineScheduler routines(time);
    auto fsm = std::make_unique<Machine>();
    fsm->AddState(1, Named("one"), {2});
    fsm->AddState(2, Named("two"), {});
    fsm->SetState(1);
    fsm->ChangeState(2, 0.5f, routines);
    // One turn of the main loop: the frame begins, the clock moves, then due routines resume. A
    // wait of 0.5 ends in the pass at exactly 0.5.
    auto pass = [&](double at) {
        routines.BeginFrame();
        time.time = at;
        routines.ResumeDue();
    };
    pass(0.4);
    EXPECT_EQ(fsm->CurrentStateKey(), 1);
    pass(0.5);
    EXPECT_EQ(fsm->CurrentStateKey(), 2);

    auto gone = std::make_unique<Machine>();
    gone->ChangeState(2, 0.1f, routines);
    // The machine goes while its change is still waiting in the scheduler, so the routine must
    // notice this when it comes due.
    gone.reset();
    pass(1.0);  // nothing to change, nothing touched
    SUCCEED();
}

}  // namespace
