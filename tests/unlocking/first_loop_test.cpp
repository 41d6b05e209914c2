/*
 * Replays a recorded script of play on a real engine and checks what it leaves behind: the
 * balance, the saved record and the sounds requested. Launch has to come before Play, which drives
 * the engine that Launch sets up. The first test then launches a second time, so its later checks
 * read state restored from the stored record. The second test stays within one launch and looks at
 * the order of the sound requests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/production/place_component.h"
#include "game/production/table_component.h"
#include "game/sales/cashbox_component.h"
#include "game/sales/start_pack_component.h"
#include "game/world/sound_kind.h"
#include "game/world/unlock_zone_component.h"
#include "host/app/run_report.h"
#include "host/app/script_player.h"
#include "host/sound/sounds.h"
#include "host/store/haptics.h"
#include "support/test_engine.h"
#include "support/workshop_fixture.h"

namespace unlock_test {
namespace {

const std::filesystem::path kScript = testing_support::FirstLoopScript();

// In the order of purchase, since the test compares it with the saved buildings index by index.
const std::vector<std::string> kBought = {"CashDesk1", "RingTable", "StoneSource", "GoldSource"};

class FirstLoopTest : public testing_support::WorkshopTest {
protected:
    // Each pass gives the script its tick before the engine runs a frame, until the script is
    // finished. The ASSERT macros return from the function they stand in, so this has to return
    // void.
    void Play() {
        host::ScriptPlayer script = host::ScriptPlayer::FromFile(kScript);
        ASSERT_FALSE(script.Validate(*engine));
        while (!script.Finished()) {
            script.Tick(*engine);
            engine->Frame();
        }
        // The streamed message is evaluated only when the check fails, so front() is not called on
        // an empty error list after a good run.
        ASSERT_FALSE(script.Failed()) << script.Errors().front();
    }
};

// A new player collects the start pack, buys the first four objects in order, makes a ring
// from stone and gold, sells it and collects the money; the next launch finds it all again.
TEST_F(FirstLoopTest, TheFirstLoopOfPlayAndTheLaunchAfterIt) {
    Launch();
    Play();
    EXPECT_EQ(Balance(), 250 - 180 + 20);
    const Ravlo::PlayerData& record = Player();
    EXPECT_EQ(record.startPack, 50);
    EXPECT_EQ(record.openObjectNumber, 4);
    // ASSERT, not EXPECT: with fewer buildings saved, the loop would index past the end.
    ASSERT_EQ(record.buildings.size(), kBought.size());
    for (std::size_t i = 0; i < kBought.size(); ++i) {
        EXPECT_EQ(record.buildings[i].Name, kBought[i]);
        EXPECT_EQ(record.buildings[i].Price, 0);
    }
    const std::string stored = StoredRecord();
    EXPECT_NE(stored.find(R"("startPack":50)"), std::string::npos) << stored;
    EXPECT_NE(stored.find(R"("openObjectNumber":4)"), std::string::npos) << stored;
    std::vector<std::string> unlocked;
    for (const std::string& name : DesignEvents()) {
        // The suffix has 9 characters, so CashDesk1_unlocked, 18 long, is compared from index 9.
        // The size test comes first because size() - 9 would wrap around for a shorter name.
        if (name.size() > 9 && name.compare(name.size() - 9, 9, "_unlocked") == 0) {
            unlocked.push_back(name);
        }
    }
    EXPECT_EQ(unlocked, (std::vector<std::string>{"CashDesk1_unlocked", "RingTable_unlocked",
                                                  "StoneSource_unlocked", "GoldSource_unlocked"}));

    Launch(10);
    EXPECT_TRUE(At<CashboxComponent>("CashDesk1").GetStatus());
    EXPECT_TRUE(At<TableComponent>("RingTable").GetStatus());
    EXPECT_TRUE(At<PlaceComponent>("StoneSource").GetStatus());
    EXPECT_TRUE(At<PlaceComponent>("GoldSource").GetStatus());
    EXPECT_EQ(At<CashboxComponent>("CashDesk1").itemSellList,
              std::vector<ItemType>{ItemType::RingJewelry});
    EXPECT_EQ(Player().openObjectNumber, 4);
    EXPECT_EQ(Balance(), 90);
    EXPECT_EQ(heard.openings, 0);
    EXPECT_EQ(heard.vibrations, 0);
    EXPECT_TRUE(engine->GetHaptics().Pulses().empty());
    for (const std::string& entry : heard.log) {
        // A search with rfind from position 0 can match only at the start, so npos means the entry
        // does not begin with effect.
        EXPECT_EQ(entry.rfind("effect", 0), std::string::npos) << entry;
    }
    EXPECT_TRUE(DesignEvents().empty());
    // No start pack is laid out again.
    for (const StartPackComponent* pack : StartPackComponent::Hashset(*engine).Snapshot()) {
        EXPECT_EQ(pack->GetMoneyCount(), 0);
    }
    EXPECT_TRUE(Zone("SilverSource").GetStatus());
    EXPECT_EQ(PriceBubble("SilverSource"), "100");
    EXPECT_FALSE(Zone("EarringsTable").GetStatus());
    EXPECT_EQ(PriceBubble("EarringsTable"), "");
}

// What the player hears of that loop, each run of one effect told once: the start pack's
// coins, the payment ticks and purchase of each object, the ring made and sold, its money.
TEST_F(FirstLoopTest, TheFirstLoopSoundsInOrder) {
    Launch();
    Play();
    std::vector<std::string> runs;
    std::size_t coins = 0;
    for (const host::SoundRequest& request : engine->GetSounds().Requests()) {
        const std::string kind = host::SoundCatalog::Instance().Name(request.kind);
        coins += request.kind == SoundIdOf(SoundKind::CoinCollect) ? 1 : 0;
        // Repeats next to each other collapse into one entry: coinCollect, coinCollect,
        // paymentTick gives two. The number of payment ticks can therefore change without breaking
        // the expected list.
        if (runs.empty() || runs.back() != kind) {
            runs.push_back(kind);
        }
    }
    const std::vector<std::string> expected = {
        "coinCollect", "paymentTick", "purchase", "paymentTick", "purchase",   "paymentTick",
        "purchase",    "paymentTick", "purchase", "pickUp",      "drop",       "pickUp",
        "drop",        "craftDone",   "pickUp",   "sale",        "coinCollect"};
    EXPECT_EQ(runs, expected);
    EXPECT_EQ(coins, 50u + 4u) << "one sound per collected pack of money";
    EXPECT_TRUE(engine->GetSounds().MusicPlaying());
    const auto report = host::RunReport::Build(*engine, {});
    ASSERT_EQ(report["sounds"].size(), engine->GetSounds().Requests().size());
    EXPECT_EQ(report["sounds"].back()["kind"], "coinCollect");
    EXPECT_EQ(report["music"], true);
}

}  // namespace
}  // namespace unlock_test
