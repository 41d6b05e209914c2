#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "framework/data/item_type.h"
#include "game/autoplay/invariant_check_system.h"
#include "game/production/item_flight.h"
#include "game/sales/cashbox_component.h"
#include "host/ui/ui_button.h"
#include "support/workshop_fixture.h"

namespace {

class InvariantCheckSystemTest : public testing_support::WorkshopTest {
protected:
    void SetUp() override {
        WorkshopTest::SetUp();
        checkInvariants = true;
    }

    InvariantCheckSystem& Checker() const { return System<InvariantCheckSystem>(); }
    CashboxComponent& Desk() const { return At<CashboxComponent>("CashDesk1"); }
    // Money in the record that nothing paid for.
    void Conjure(int amount) const {
        for (Ravlo::ResourceAmountData& entry : Player().resources) {
            if (entry.Type == ResourceType::Money) {
                entry.Amount += amount;
                return;
            }
        }
        Ravlo::ResourceAmountData entry;
        entry.Type = ResourceType::Money;
        entry.Amount = amount;
        Player().resources.push_back(entry);
    }
};

// A new save taken through a minute of play holds both laws at every frame, the start pack's
// 250 counted as money there at launch.
TEST_F(InvariantCheckSystemTest, HoldsOverTheStartOfANewGame) {
    autoplay = true;
    Launch();
    RunFor(60);
    EXPECT_FALSE(Checker().Broken()) << *Checker().Broken();
    EXPECT_GE(Player().openObjectNumber, 4);  // money was paid into zones meanwhile
    EXPECT_FALSE(engine->PendingExit());
}

// Each fault, made by hand after launch, stops the run with exit code 3 and one line that
// names the frame, the law and the object.
TEST_F(InvariantCheckSystemTest, EachBrokenLawIsNamed) {
    struct Case {
        const char* name;
        std::function<void()> fault;
        std::string law;
        std::string object;
    };
    const Case cases[] = {
        {"an item in two lists",
         [this] {
             ItemComponent& item = Carry(ItemType::Ring);
             Desk().MoneyList().emplace_back(&item);
         },
         "items: ", "is in 2 places (the player's stack, CashDesk1's money)"},
        {"a list that holds a destroyed item",
         [this] {
             ItemComponent& item = Carry(ItemType::Gold);
             engine->Destroy(item.GetNode());
         },
         "items: ", "the player's stack holds a destroyed item"},
        {"an item in no place and still",
         [this] { ItemFlight::Create(*engine, Game(), ItemType::Stone, glm::vec3(0)); },
         "items: ", "is in no place and not flying"},
        {"money from nowhere", [this] { Conjure(5); }, "money: ", "balance 5 + 250 uncollected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Launch();
        StandAside();
        Frames(2);
        ASSERT_FALSE(Checker().Broken()) << *Checker().Broken();
        c.fault();
        engine->Frame();
        ASSERT_TRUE(Checker().Broken());
        const std::string& line = *Checker().Broken();
        EXPECT_EQ(line.rfind("invariant broken at frame " + std::to_string(engine->FrameCount()) +
                                 ": " + c.law,
                             0),
                  0u)
            << line;
        EXPECT_NE(line.find(c.object), std::string::npos) << line;
        ASSERT_TRUE(engine->PendingExit());
        EXPECT_EQ(engine->PendingExit()->code, 3);
        EXPECT_EQ(engine->PendingExit()->message, line);
    }
}

// The debug panel's grant is money from nowhere on purpose: it is counted, not reported.
TEST_F(InvariantCheckSystemTest, ADebugGrantIsCounted) {
    debug = true;
    Launch();
    StandAside();
    Frames(2);
    host::Node* button = Find("DebugScreen/Content/DebugPanel/AddMoney");
    ASSERT_NE(button, nullptr);
    button->GetComponent<host::UiButton>()->onClick.Dispatch();
    Frames(2);
    EXPECT_EQ(Balance(), 1000);
    EXPECT_FALSE(Checker().Broken()) << *Checker().Broken();
}

// Without the flag the checker looks at nothing, so a broken law goes by.
TEST_F(InvariantCheckSystemTest, InertWithoutTheFlag) {
    checkInvariants = false;
    Launch();
    Conjure(5);
    Frames(2);
    EXPECT_FALSE(Checker().Broken());
    EXPECT_FALSE(engine->PendingExit());
}

}  // namespace
