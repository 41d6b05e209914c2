#pragma once
#include <string>

#include "framework/systems/game_system.h"
#include "framework/systems/i_initing.h"
#include "game/unlocking/sequential_opening_signal.h"
#include "game/world/editor_visibility.h"
#include "game/world/game_data.h"
#include "game/world/zone_subscription.h"
#include "host/scene/field_codec.h"
#include "host/scene/node_ref.h"
#include "host/signals/signal_subscription.h"

class UnlockLocationComponent;
namespace Ravlo {
struct ResourceAmountData;
}

// Sells the locations: shows a location's zone once its turn in the opening order has come,
// takes the balance into it a tenth of what is left at a time, and when nothing is left sinks
// the cover and drops the content in.
class UnlockLocationSystem : public Ravlo::GameSystem, public Ravlo::IIniting {
public:
    void OnInit() override;

    // Applies the saved remaining prices, opens what is paid for (animated as the flag says)
    // and shows the zones whose opening number the counter has reached.
    void LoadingInformation(bool isTweening);
    void TriggerEnterCheck(host::Node& other);
    void TriggerStayCheck(host::Node& other);
    // One payment into the location of the zone last entered.
    void ZoneCheck();
    // Keeps what is left to pay under the location's node name, then saves.
    void SaveInformation(const std::string& name, int price);
    void LocationOpen(UnlockLocationComponent& location, bool isTweening);

    static void Describe(host::Fields<UnlockLocationSystem>& fields) {
        Ravlo::GameSystem::Describe(fields);
        fields.Add("visibility", &UnlockLocationSystem::visibility);
        fields.Add("cooldown", &UnlockLocationSystem::cooldown);
        fields.AddTag("zoneTag", &UnlockLocationSystem::zoneTag);
    }

    InspectorType visibility = InspectorType::User;
    float cooldown = 0.25f;  // seconds; the pace of a payment is cooldown / remaining price
    std::string zoneTag;
    double nextUpdate = 0;  // game time; double so that long sessions keep the pace
    // The Money entry found on entering a zone, kept by its place in PlayerData.resources (-1:
    // none): a pointer into the list would dangle once the list grows.
    int resourceAmountData = -1;
    host::ComponentRef<UnlockLocationComponent> unlockComponent;

    static constexpr float sinkHeight = -10;  // where the cover goes
    static constexpr float sinkTime = 1;
    static constexpr float dropHeight = 5;  // where the content falls from
    static constexpr float dropTime = 2.0f / 3.0f;

private:
    Ravlo::ResourceAmountData* MoneyEntry() const;
    void AddReportSection();

    host::SignalSubscription<SequentialOpeningSignal> opening;
    ZoneSubscription zones;
};
