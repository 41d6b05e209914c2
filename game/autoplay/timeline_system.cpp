/*
 * Records a run's economy frame by frame and writes its chart at the end. At start it notes which
 * objects are open, the upgrade levels and the tutorial step; each update compares the game with
 * those notes, marks what changed as an event and moves the notes on. Income is counted on every
 * update, while balance and supply are sampled at intervals. The report sections and the chart
 * read the same record, and a run that asks for none of it registers nothing.
 */
#include "game/autoplay/timeline_system.h"

#include <algorithm>
#include <cstdio>

#include "game/assistants/assistant_assembler_system.h"
#include "game/assistants/assistant_component.h"
#include "game/autoplay/run_tools.h"
#include "game/production/table_component.h"
#include "game/sales/cashbox_component.h"
#include "game/unlocking/unlock_assistant_component.h"
#include "game/unlocking/upgrade_ui_system.h"
#include "game/world/money_place.h"
#include "game/world/unlockable_object.h"
#include "host/app/engine.h"
#include "host/app/exit_code.h"
#include "host/files/file_layer.h"

namespace {

const char* UpgradeName(std::size_t index) {
    switch (index) {
        case 0:
            return "capacity";
        case 1:
            return "speed";
        case 2:
            return "production";
        default:
            return "upgrade";
    }
}

}  // namespace

void TimelineSystem::OnInit() {
    host::Engine& engine = GetEngine();
    // Bot runs and runs that ask for the chart or a report record; others carry nothing extra.
    const RunTools& tools = RunTools::Of(engine);
    // Also tells OnDestroy whether there is a listener to remove.
    enabled = tools.autoplay || !tools.timeline.empty() || tools.report;
    if (!enabled) {
        return;
    }
    // Objects open already are noted as such and never become events. The price is noted now
    // because the later Opening event reports this figure.
    for (UnlockableObject* object : engine.GetScene().FindComponents<UnlockableObject>(true)) {
        purchases.push_back({object, object->GetStatus(), object->GetPrice()});
    }
    // Taken as the baseline, so levels and steps reached before the run are not marked as new.
    if (player != nullptr) {
        tutorialStep = player->tutorial;
        upgrades = player->playerUpgrades;
    }
    // The callbacks hold a reference they look up on each call, not a bare pointer, so one that
    // outlives the system finds null and gives an empty object or does nothing.
    const host::ComponentRef<TimelineSystem> self(this);
    engine.SetReportSection("timeline", [self] {
        const TimelineSystem* system = self.Get();
        return system != nullptr ? system->timeline.ToJson() : nlohmann::ordered_json::object();
    });
    // The time is read when the report is made; it cuts short the "after" windows of late events.
    engine.SetReportSection("economy", [self] {
        const TimelineSystem* system = self.Get();
        return system != nullptr
                   ? system->timeline.EconomyJson(system->GetEngine().Time().frameTime)
                   : nlohmann::ordered_json::object();
    });
    endListener = engine.RunEnding().AddListener([self] {
        if (TimelineSystem* system = self.Get()) {
            system->Write();
        }
    });
}

void TimelineSystem::OnDestroy() {
    if (!enabled) {
        return;
    }
    GetEngine().RunEnding().RemoveListener(endListener);
}

int TimelineSystem::Balance() const {
    return MoneyPlace::Balance(player.get());
}

// Desks count money items, and the pack turns them into money: at 5 each, desks at 12 and 8 give
// 100. With no game the pack, and so the total, is 0.
int TimelineSystem::Paid() const {
    const int pack = game != nullptr ? game->moneyPack : 0;
    int paid = 0;
    for (const CashboxComponent* desk : CashboxComponent::Hashset(GetEngine()).Snapshot()) {
        paid += desk->moneyPaid * pack;
    }
    return paid;
}

void TimelineSystem::Sample(double now) {
    timeline.balance.push_back({now, Balance(), Paid()});
}

void TimelineSystem::CountIncome(double now) {
    const int paid = Paid();
    if (paid == counted) {
        return;
    }
    // The whole rise since the last count goes to the current minute: from 100 to 130 at second
    // 125 adds 30 to minute 2. Minutes passed without income are filled with 0.
    const auto minute = static_cast<std::size_t>(std::max(0.0, now) / 60);
    if (timeline.incomePerMinute.size() <= minute) {
        timeline.incomePerMinute.resize(minute + 1, 0);
    }
    timeline.incomePerMinute[minute] += paid - counted;
    counted = paid;
    const int pack = game != nullptr ? game->moneyPack : 0;
    // Rebuilt from the desks' running totals, so nothing is added twice.
    timeline.paidAt.clear();
    for (const CashboxComponent* desk : CashboxComponent::Hashset(GetEngine()).Snapshot()) {
        timeline.paidAt.emplace_back(desk->GetNode().Name(), desk->moneyPaid * pack);
    }
}

const AssistantAssemblerSystem* TimelineSystem::Assembler() {
    if (!assembler) {
        assembler = GetEngine().GetScene().FindComponent<AssistantAssemblerSystem>(true);
    }
    // An inactive or disabled assembler counts as none, and WatchSupply then takes 10 as a full
    // pile.
    const AssistantAssemblerSystem* found = assembler.Get();
    return found != nullptr && found->IsActiveAndEnabled() ? found : nullptr;
}

// A table starves while a slot of it holds no stock and the shop's assemblers have stopped
// at another table whose pile is full: supply went where it was not needed.
void TimelineSystem::WatchSupply(double seconds) {
    const AssistantAssemblerSystem* assemblers = Assembler();
    const int fullPile = assemblers != nullptr ? assemblers->tableAmount : 10;
    std::vector<const TableComponent*> open;
    // Closed tables neither starve nor count as the full one elsewhere.
    for (const TableComponent* table : TableComponent::Hashset(GetEngine()).Snapshot()) {
        if (table->GetStatus()) {
            open.push_back(table);
        }
    }
    for (const TableComponent* table : open) {
        bool empty = false;
        for (const TableItemData& slot : table->ItemList()) {
            empty = empty || slot.ItemCount() == 0;
        }
        bool otherFull = false;
        for (const TableComponent* other : open) {
            otherFull = otherFull || (other != table && other->GetJewelryCount() >= fullPile);
        }
        const std::string& name = table->GetNode().Name();
        auto entry =
            std::find_if(timeline.supply.begin(), timeline.supply.end(),
                         [&name](const Timeline::TableSupply& s) { return s.table == name; });
        if (entry == timeline.supply.end()) {
            timeline.supply.push_back({name, 0, 0});
            // Adding to the vector may move its elements, so the iterator is taken afresh.
            entry = timeline.supply.end() - 1;
        }
        // The state seen now is credited with all the seconds since the last check; a table can
        // gain both figures at once.
        entry->starved += empty && otherFull ? seconds : 0;
        entry->full += table->GetJewelryCount() >= fullPile ? seconds : 0;
    }
}

void TimelineSystem::OnUpdate() {
    if (!enabled || player == nullptr) {
        return;
    }
    const double now = GetEngine().Time().frameTime;
    // Compared at the end of the update to learn whether this frame marked anything.
    const std::size_t before = timeline.events.size();
    const auto mark = [&](Timeline::Kind kind, std::string what, int price) {
        timeline.events.push_back({now, kind, std::move(what), Balance(), price});
    };
    for (Purchase& purchase : purchases) {
        const UnlockableObject* object = purchase.object.Get();
        // The open flag makes each object an event once, on the first update that finds it open.
        if (object == nullptr || !object->GetStatus() || purchase.open) {
            continue;
        }
        purchase.open = true;
        // A hire is named by its post: "RingTable/Loader".
        const auto* spot = dynamic_cast<const UnlockAssistantComponent*>(object);
        const AssistantComponent* post = spot != nullptr ? spot->Post() : nullptr;
        if (post == nullptr) {
            mark(Timeline::Kind::Opening, object->GetName(), purchase.price);
            continue;
        }
        const host::Node* station = post->GetNode().Parent();
        mark(Timeline::Kind::Hire,
             (station != nullptr ? station->Name() + "/" : std::string()) + post->GetNode().Name(),
             post->GetAssistantPrice());
    }
    const std::vector<int>& levels = player->playerUpgrades;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        // A level with no earlier note counts as risen from 0.
        const int was = i < upgrades.size() ? upgrades[i] : 0;
        if (levels[i] > was) {
            // Looked up only now: a walk of the whole scene every frame was a fifth of a
            // whole-game run.
            const auto* shop = GetEngine().GetScene().FindComponent<UpgradeUISystem>();
            // The price follows from the level before: with a start of 100 and 50 more per level,
            // going from 2 to 3 costs 200.
            const int price =
                shop != nullptr ? shop->upgradePriceStart + shop->upgradePricePlus * was : 0;
            mark(Timeline::Kind::Upgrade,
                 std::string(UpgradeName(i)) + " " + std::to_string(levels[i]), price);
        }
    }
    upgrades = levels;
    if (player->tutorial != tutorialStep) {
        tutorialStep = player->tutorial;
        mark(Timeline::Kind::Tutorial, "tutorial step " + std::to_string(tutorialStep), 0);
    }
    CountIncome(now);
    // An event's sample below moves nextSample without a supply check. Since lastSupply moves only
    // here, the next check covers the whole gap and no time is lost.
    if (now >= nextSample) {
        WatchSupply(now - lastSupply);
        lastSupply = now;
    }
    // An event forces a sample, so the balance line has a point at the moment of its dot.
    if (now >= nextSample || timeline.events.size() != before) {
        Sample(now);
        nextSample = now + sampleInterval;
    }
}

void TimelineSystem::Write() {
    host::Engine& engine = GetEngine();
    const std::filesystem::path& file = RunTools::Of(engine).timeline;
    if (written || file.empty()) {
        return;
    }
    // Set before writing, so a failed write is not tried again. The outcome declared below hides
    // this member for the rest of the function.
    written = true;
    // Carries the balance line to the run's last moment, between two regular samples.
    Sample(engine.Time().frameTime);
    const host::FileLayer::Outcome written = host::FileLayer::Write(file, timeline.ToSvg());
    // A chart that cannot be written fails the run, with the path and the cause in the message.
    if (!written.Ok()) {
        engine.RequestExit(host::ExitCode::kFailed,
                           "cannot write the timeline " + file.string() + ": " + written.fault);
    }
}

LAPIDARY_REGISTER_COMPONENT(TimelineSystem, "TimelineSystem")
