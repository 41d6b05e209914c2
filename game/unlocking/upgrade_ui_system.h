#pragma once
#include <memory>
#include <string>
#include <vector>

#include "framework/systems/game_system_with_screen.h"
#include "framework/systems/i_initing.h"
#include "framework/systems/i_updating.h"
#include "game/unlocking/upgrade_ui_data.h"
#include "game/unlocking/upgrade_ui_screen.h"
#include "game/world/editor_visibility.h"
#include "game/world/game_data.h"
#include "game/world/upgrade_type.h"
#include "game/world/zone_subscription.h"
#include "host/scene/field_codec.h"

namespace Ravlo {
struct ResourceAmountData;
}
class PlayerMovementSystem;

// Sells the player's upgrades: a panel pops up while the player stands on an upgrade spot,
// one button per upgrade with the next level's price and a level bar; a press with enough
// money raises the level, takes the price and has the player's stats recomputed.

class UpgradeUISystem : public Ravlo::GameSystemWithScreen<Ravlo::UpgradeUIScreen>,
                        public Ravlo::IIniting,
                        public Ravlo::IUpdating {
public:
    void OnInit() override;
    // Availability: each button of each panel looks affordable or not by the balance.
    void OnUpdate() override;

    void TriggerEnterCheck(host::Node& other);
    void TriggerExitCheck(host::Node& other);
    // The spot's panel: the one already showing, or a new one popping in.
    void OpenPanel(UpgradeType type, host::Node& target, const host::TemplateRef& prefab,
                   bool wireExit);
    // The spot's panel pops out and goes; upgradeData is left on it (none if there is none).
    void ClosePanel(const host::Node& target);
    // Shows each level's bar and the price of the level after it.
    void UpdateInformation(UpgradeUIComponent& component, const std::vector<int>& levels) const;
    void BuyUpgrade(const std::shared_ptr<UpgradeUIData>& panel, host::Node& button);
    // What upgrade `slot` does at `level` and at the next one, as the player reads it
    // ("3 → 4", "6.0 → 6.1", "2.00 s → 1.95 s"); at the last level what it stays at.
    // `stats` is the scene's player movement system, found once for all the panel's slots.
    std::string EffectText(const PlayerMovementSystem* stats, std::size_t slot, int level) const;

    const std::vector<std::shared_ptr<UpgradeUIData>>& Upgrades() const { return upgrades; }
    const std::shared_ptr<UpgradeUIData>& UpgradeData() const { return upgradeData; }

    static void Describe(host::Fields<UpgradeUISystem>& fields) {
        Ravlo::GameSystem::Describe(fields);
        fields.Add("visibility", &UpgradeUISystem::visibility);
        fields.Add("upgradePriceStart", &UpgradeUISystem::upgradePriceStart);
        fields.Add("upgradePricePlus", &UpgradeUISystem::upgradePricePlus);
        fields.AddTag("upgradeTag", &UpgradeUISystem::upgradeTag);
        fields.Add("upgradePrefab", &UpgradeUISystem::upgradePrefab);
    }

    InspectorType visibility = InspectorType::User;
    int upgradePriceStart = 50;  // level 0 -> 1
    int upgradePricePlus = 50;   // more for each level
    std::string upgradeTag;
    std::vector<host::TemplateRef> upgradePrefab;  // the first is used

    // Bar fill after 0..4 levels of the current tier of five.
    static constexpr float fillSteps[5] = {0.0f, 0.22f, 0.4f, 0.6f, 0.78f};
    static constexpr int levelsPerTier = 5;
    static constexpr int upgradeCount = 3;  // capacity, speed, production

private:
    std::shared_ptr<UpgradeUIData> LivePanelOf(const host::Node& target) const;
    Ravlo::ResourceAmountData* MoneyEntry() const;
    int FindMoney() const;
    void ShowAvailability(const UpgradeUIComponent& component,
                          const Ravlo::ResourceAmountData* money) const;

    std::vector<std::shared_ptr<UpgradeUIData>> upgrades;  // open and closing panels
    std::shared_ptr<UpgradeUIData> upgradeData;            // the panel last opened, found or closed
    // The Money entry of PlayerData.resources, kept by its place in the list (-1: none yet):
    // a pointer into the list would dangle once the list grows.
    int moneyData = -1;
    ZoneSubscription subscription;
};
