/*
 * Checks that each engine's context creates a state object on first request, keeps it separate
 * from other engines' and destroys its objects in reverse order of creation. Destructors write to
 * a shared list, which the test reads after each teardown.
 */
#include "host/app/game_context.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/app/engine.h"
#include "support/test_engine.h"

namespace host_test {
namespace {

std::vector<std::string>& TakenDown() {
    static std::vector<std::string> order;
    return order;
}

struct MadeFirst {
    ~MadeFirst() { TakenDown().push_back("first"); }
    int value = 0;
};

// A layer's state that needs its engine; it may lean on state made before it.
struct MadeSecond {
    // Asking for MadeFirst here creates it if need be, so it is older than this object and still
    // alive in its destructor.
    explicit MadeSecond(host::Engine& engine)
        : engine(engine), earlier(engine.GetContext().Get<MadeFirst>()) {}
    ~MadeSecond() { TakenDown().push_back("second"); }
    host::Engine& engine;
    MadeFirst& earlier;
};

TEST(GameContextTest, EachEngineMakesItsOwnStateOnceAndTakesItDownInReverse) {
    TakenDown().clear();
    {
        auto one = testing_support::MakeEngine("context-one");
        auto two = testing_support::MakeEngine("context-two");
        one->GetContext().Get<MadeFirst>().value = 7;
        EXPECT_EQ(&one->GetContext().Get<MadeFirst>(), &one->GetContext().Get<MadeFirst>());
        EXPECT_EQ(one->GetContext().Get<MadeFirst>().value, 7);
        EXPECT_EQ(two->GetContext().Get<MadeFirst>().value, 0);
        // The previous check already made MadeFirst in two, so MadeSecond is created after it and
        // goes first.
        EXPECT_EQ(&two->GetContext().Get<MadeSecond>().engine, two.get());
        two.reset();
        EXPECT_EQ(TakenDown(), (std::vector<std::string>{"second", "first"}));
        EXPECT_EQ(one->GetContext().Get<MadeFirst>().value, 7);
    }
    // No MadeSecond was made in one, so its end adds just one more "first".
    EXPECT_EQ(TakenDown(), (std::vector<std::string>{"second", "first", "first"}));
}

}  // namespace
}  // namespace host_test
