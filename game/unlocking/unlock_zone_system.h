#pragma once
#include <string>

#include "framework/systems/game_system.h"
#include "framework/systems/i_initing.h"
#include "game/production/table_opened_signal.h"
#include "game/unlocking/sequential_opening_signal.h"
#include "game/world/editor_visibility.h"
#include "game/world/game_data.h"
#include "game/world/zone_subscription.h"
#include "host/scene/field_codec.h"
#include "host/scene/node_ref.h"
#include "host/signals/signal_subscription.h"

class CashboxComponent;
class TableComponent;
class UnlockableObject;
namespace Ravlo {
struct ResourceAmountData;
}

// Sells the locked objects (tables, sources, cash desks, any UnlockableObject with an unlock
// zone): shows the zones whose turn in the opening
// order has come, takes the balance into the zone the player stands in, a tenth of what is
// left at a time, and opens the object once nothing is left.
class UnlockZoneSystem : public Ravlo::GameSystem, public Ravlo::IIniting {
public:
    void OnInit() override;

    // Applies the saved remaining prices, opens what is paid for and shows the zones whose
    // opening number the counter has reached. The flag is not used.
    void LoadingInformation(bool isLoading);
    void TriggerEnterCheck(host::Node& other);
    void TriggerStayCheck(host::Node& other);
    // One payment into the object of the zone last entered.
    void ZoneCheck();
    // Keeps what is left to pay under the object's node name, then saves.
    void SaveInformation(const std::string& name, int price);
    // The registered cash desk nearest to the node (the first visited among equals); null when
    // none is nearer than 99999.
    static CashboxComponent* SearchComponent(const host::Node& node);
    // An opened table's jewelry goes on sale at the nearest desk, which then checks its queue.
    void SellAtNearestDesk(TableComponent& table);

    static void Describe(host::Fields<UnlockZoneSystem>& fields) {
        Ravlo::GameSystem::Describe(fields);
        fields.Add("visibility", &UnlockZoneSystem::visibility);
        fields.Add("cooldown", &UnlockZoneSystem::cooldown);
        fields.AddTag("zoneTag", &UnlockZoneSystem::zoneTag);
    }

    InspectorType visibility = InspectorType::User;
    float cooldown = 1.0f;  // seconds; the pace of a payment is cooldown / remaining price
    std::string zoneTag;
    double nextUpdate = 0;  // game time; double so that long sessions keep the pace
    // The Money entry found on entering a zone, kept by its place in PlayerData.resources (-1:
    // none): a pointer into the list would dangle once the list grows.
    int resourceAmountData = -1;
    host::ComponentRef<UnlockableObject> unlockComponent;  // the object of the zone last entered

private:
    void LoadObject(UnlockableObject& object);
    // Opens it and lets it tell the rest of the game.
    void Open(UnlockableObject& object);
    Ravlo::ResourceAmountData* MoneyEntry() const;
    void AddReportSection();

    host::SignalSubscription<SequentialOpeningSignal> opening;
    host::SignalSubscription<TableOpenedSignal> tableOpening;
    ZoneSubscription zones;
};
