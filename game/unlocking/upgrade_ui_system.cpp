/*
 * Opens, fills and closes the upgrade panels and carries out the purchases made on them. Entering
 * a tagged spot leads through OpenPanel to UpdateInformation, leaving it or pressing exit leads to
 * ClosePanel, and a button press leads to BuyUpgrade. These steps share upgradeData, the record
 * they work on, while the list also keeps panels that are still popping out. The price label is
 * the link between showing and charging: UpdateInformation writes it, and both the per-frame
 * availability check and the purchase read it back. OnUpdate also finds the Money entry, without
 * which no purchase goes through.
 */
#include "game/unlocking/upgrade_ui_system.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "framework/data/player_data.h"
#include "framework/data/player_data_range.h"
#include "framework/utilities/math_extensions.h"
#include "game/unlocking/price_text.h"
#include "game/unlocking/upgrade_component.h"
#include "game/world/bubble_ui_type.h"
#include "game/world/character_component.h"
#include "game/world/extensions.h"
#include "game/world/money_place.h"
#include "game/world/panel_tweens.h"
#include "game/world/player_movement_system.h"
#include "game/world/resource_change_signal.h"
#include "game/world/sound_signal.h"
#include "game/world/upgrade_signal.h"
#include "game/world/vibration_signal.h"
#include "host/app/engine.h"
#include "host/scene/node.h"
#include "host/scene/scene.h"
#include "host/store/analytics.h"
#include "host/store/haptic_kind.h"

namespace {

// Indexed by upgrade slot, with the new level appended: the first speed upgrade reports
// "upgrade_player_speed_1".
const char* const kEventPrefix[UpgradeUISystem::upgradeCount] = {
    "upgrade_player_capacity_", "upgrade_player_speed_", "upgrade_player_production_"};

// Null both for an index past the end and for a reference that no longer resolves, so a template
// may leave out parts and callers need just one check.
template <class T>
T* Entry(const std::vector<host::ComponentRef<T>>& list, std::size_t index) {
    return index < list.size() ? list[index].Get() : nullptr;
}

}  // namespace

// Nothing is subscribed unless a template exists, which is why TriggerEnterCheck can take
// upgradePrefab.front() without checking the list again.
void UpgradeUISystem::OnInit() {
    if (upgradePrefab.empty() || !upgradePrefab.front()) {
        GetEngine().Fail(GetNode().Path() +
                         ": UpgradeUISystem: field 'upgradePrefab' names no panel template");
        return;
    }
    if (game == nullptr) {
        return;
    }
    subscription.Subscribe(*game, ZoneSubscription::To(*this, &UpgradeUISystem::TriggerEnterCheck),
                           nullptr,
                           ZoneSubscription::To(*this, &UpgradeUISystem::TriggerExitCheck));
}

void UpgradeUISystem::OnUpdate() {
    // Nothing in the walk adds or drops a panel, so the list itself serves as its snapshot.
    for (const std::shared_ptr<UpgradeUIData>& panel : upgrades) {
        // Null when the panel's node is gone or its template carried no component; the record
        // still stays listed until its spot is closed.
        const UpgradeUIComponent* component = panel->Component.Get();
        if (component == nullptr) {
            continue;
        }
        // No known entry yet: the buttons show as not affordable, and the place found here serves
        // from the next panel or frame on. The search repeats while MoneyEntry gives null.
        if (MoneyEntry() == nullptr) {
            ShowAvailability(*component, nullptr);
            moneyData = FindMoney();
            continue;
        }
        ShowAvailability(*component, MoneyEntry());
    }
}

// Works in two passes: every button is first set to not affordable, then those within the balance
// are lifted. Without the reset a button would keep its affordable look after the money is spent.
// With prices 50 and 100 and a balance of 70, the first gets sprites[1] and the second stays on
// sprites[0].
void UpgradeUISystem::ShowAvailability(const UpgradeUIComponent& component,
                                       const Ravlo::ResourceAmountData* money) const {
    const UpgradeUIComponent::Pictures& sprites = component.ButtonSprite();
    if (sprites.size() < 2) {
        return;
    }
    const UpgradeUIComponent::Images& images = component.UpgradeButtonImage();
    for (const host::ComponentRef<host::UiImage>& image : images) {
        if (host::UiImage* shown = image.Get()) {
            sprites[0].ShowOn(*shown);
        }
    }
    if (money == nullptr) {
        return;
    }
    const UpgradeUIComponent::Texts& prices = component.PriceTexts();
    for (std::size_t i = 0; i < prices.size(); ++i) {
        // A missing or unreadable price label gives no value, which leaves its button looking
        // unaffordable.
        const std::optional<int> price = PriceText::Read(prices[i].Get());
        host::UiImage* shown = Entry(images, i);
        if (price && *price <= money->Amount && shown != nullptr) {
            sprites[1].ShowOn(*shown);
        }
    }
}

void UpgradeUISystem::TriggerEnterCheck(host::Node& other) {
    if (!other.CompareTag(upgradeTag)) {
        return;
    }
    const UpgradeComponent* upgrade = other.GetComponent<UpgradeComponent>();
    if (upgrade == nullptr || upgrade->GetUpgradeType() != UpgradeType::Player) {
        return;
    }
    OpenPanel(UpgradeType::Player, other, upgradePrefab.front(), true);
    // OpenPanel hands its panel over through upgradeData, which is null if none was ever opened. A
    // panel that was already showing is refreshed here too.
    UpgradeUIComponent* component = upgradeData != nullptr ? upgradeData->Component.Get() : nullptr;
    if (component != nullptr && player != nullptr) {
        UpdateInformation(*component, player->playerUpgrades);
    }
}

// The upgrade type is not checked here: for a spot that has no panel, ClosePanel finds nothing and
// returns.
void UpgradeUISystem::TriggerExitCheck(host::Node& other) {
    if (!other.CompareTag(upgradeTag)) {
        return;
    }
    ClosePanel(other);
}

// Matches by node identity and skips closing panels, so one spot can have a live panel and older
// ones still popping out in the list at the same time.
std::shared_ptr<UpgradeUIData> UpgradeUISystem::LivePanelOf(const host::Node& target) const {
    for (const std::shared_ptr<UpgradeUIData>& panel : upgrades) {
        if (!panel->Closing && panel->Target.Get() == &target) {
            return panel;
        }
    }
    return nullptr;
}

void UpgradeUISystem::OpenPanel(UpgradeType type, host::Node& target,
                                const host::TemplateRef& prefab, bool wireExit) {
    // A panel that is popping out no longer counts: a player back on the spot gets a new one.
    if (std::shared_ptr<UpgradeUIData> open = LivePanelOf(target)) {
        // Button presses buy on whatever upgradeData holds, so it has to be pointed at this panel
        // even though nothing new is made.
        upgradeData = open;
        return;
    }
    Ravlo::UpgradeUIScreen* owner = screen.Get();
    host::Node* parent = owner != nullptr ? owner->Screen() : nullptr;
    if (parent == nullptr || !prefab) {
        return;
    }
    host::Engine& engine = GetEngine();
    const host::Instantiated made = engine.TryInstantiate(prefab, parent);
    if (!made) {
        return;
    }
    host::Node& node = *made;
    auto panel = std::make_shared<UpgradeUIData>();
    panel->Type = type;
    panel->Transform = node.Ref();
    panel->Component = node.GetComponent<UpgradeUIComponent>();
    panel->Target = target.Ref();
    // The record is stored before the component is checked, so a panel from a template without one
    // can still be found and removed by ClosePanel.
    upgradeData = panel;
    upgrades.push_back(panel);
    UpgradeUIComponent* component = panel->Component.Get();
    if (component == nullptr) {
        engine.Fail(node.Path() + ": the upgrade panel template has no UpgradeUIComponent");
        return;
    }
    // The listeners hold references instead of raw pointers and resolve them at the press, since a
    // button may outlive the system or the spot.
    const host::ComponentRef<UpgradeUISystem> self(this);
    if (host::UiButton* exit = component->ExitButton().Get(); exit != nullptr && wireExit) {
        // Clearing first leaves this listener as the only one, so one press makes one call. It
        // looks the panel up again by its spot, so a second press during the pop-out finds no live
        // panel and does nothing.
        exit->onClick.Clear();
        exit->onClick.AddListener([self, spot = target.Ref()] {
            UpgradeUISystem* system = self.Get();
            if (system != nullptr && spot) {
                system->ClosePanel(*spot);
            }
        });
    }
    for (const host::ComponentRef<host::UiButton>& buttonRef : component->UpgradeButtons()) {
        host::UiButton* button = buttonRef.Get();
        if (button == nullptr) {
            continue;
        }
        button->onClick.Clear();
        // The button's node goes along because its name gives the slot. The panel is read from
        // upgradeData at the time of the press, not captured here.
        button->onClick.AddListener([self, pressed = button->GetNode().Ref()] {
            UpgradeUISystem* system = self.Get();
            if (system != nullptr && pressed) {
                system->BuyUpgrade(system->upgradeData, *pressed);
            }
        });
    }
    PanelTweens::PopIn(engine, node);
}

void UpgradeUISystem::ClosePanel(const host::Node& target) {
    upgradeData = LivePanelOf(target);
    if (upgradeData == nullptr) {
        return;
    }
    host::Node* node = upgradeData->Transform.Get();
    // With the node gone there is nothing to animate, and no completion would come to drop the
    // record, so it leaves the list at once.
    if (node == nullptr) {
        std::erase(upgrades, upgradeData);
        return;
    }
    // Set before the tween starts: a repeated close for this spot then finds no live panel and
    // cannot start a second pop-out.
    upgradeData->Closing = true;
    PanelTweens::PopOut(GetEngine(), *node,
                        [self = host::ComponentRef<UpgradeUISystem>(this), panel = upgradeData] {
                            // The captured shared pointer keeps the record alive after it leaves
                            // the list, so its node can still be looked up and destroyed, even if
                            // the system itself is gone.
                            if (UpgradeUISystem* system = self.Get()) {
                                std::erase(system->upgrades, panel);
                            }
                            if (host::Node* gone = panel->Transform.Get()) {
                                gone->GetScene().Destroy(*gone);
                            }
                        });
}

// Example with the default prices: level 7 is tier 1, step 2, so the back bar takes colour 1, the
// front bar colour 2 filled to 0.4, and the price is 50 + 7 × 50 = 400.
void UpgradeUISystem::UpdateInformation(UpgradeUIComponent& component,
                                        const std::vector<int>& levels) const {
    const UpgradeUIComponent::Pictures& colours = component.ProgressSprite();
    // Searched for over the whole scene, so once for the panel, and only if it shows effects.
    std::optional<const PlayerMovementSystem*> stats;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        // A level below 0 can only come from an edited record; it shows as none taken.
        const int level = std::max(levels[i], 0);
        const int tier = level / levelsPerTier;
        // Stays within 0 to 4, the range of fillSteps, only because the level was raised to at
        // least 0; a negative level would give a negative index.
        const int step = level % levelsPerTier;
        host::UiImage* back = Entry(component.ProgressBackImage(), i);
        host::UiImage* front = Entry(component.ProgressImage(), i);
        if (!colours.empty()) {
            const std::size_t n = colours.size();
            if (back != nullptr) {
                // The front bar uses the colour of the next tier, so a full tier turns into the
                // new background. The remainder wraps the list: with three colours, tier 2 has
                // colour 2 behind and colour 0 in front.
                colours[static_cast<std::size_t>(tier) % n].ShowOn(*back);
            }
            if (front != nullptr) {
                colours[static_cast<std::size_t>(tier + 1) % n].ShowOn(*front);
            }
        }
        if (front != nullptr) {
            front->fillAmount = fillSteps[step];
        }
        if (host::UiLabel* price = Entry(component.PriceTexts(), i)) {
            PriceText::Write(*price, Ravlo::MathExtensions::SaturatingStep(
                                         upgradePriceStart, upgradePricePlus, level));
        }
        if (host::UiLabel* shown = Entry(component.LevelTexts(), i)) {
            shown->text = "Lv " + std::to_string(level);
        }
        if (host::UiLabel* effect = Entry(component.EffectTexts(), i)) {
            // An empty optional means not searched yet, while a null inside it means searched and
            // not found, so a failed search is not repeated for each slot.
            if (!stats) {
                stats = GetScene().FindComponent<PlayerMovementSystem>();
            }
            effect->text = EffectText(*stats, i, level);
        }
    }
}

// Gives an empty text when there is no movement system or the slot has no known effect; that check
// also leaves slot 2 as the only one to reach the default case below.
std::string UpgradeUISystem::EffectText(const PlayerMovementSystem* stats, std::size_t slot,
                                        int level) const {
    if (stats == nullptr || slot >= static_cast<std::size_t>(upgradeCount)) {
        return "";
    }
    const bool last = level >= Ravlo::PlayerDataRange::kMaxUpgradeLevel;
    const auto shown = [&](int at) -> std::string {
        char text[32];
        switch (slot) {
            case 0:
                return std::to_string(Ravlo::MathExtensions::SaturatingStep(
                    stats->playerCapacityStart, stats->playerCapacityPlus, at));
            case 1:
                std::snprintf(
                    text, sizeof(text), "%.1f",
                    stats->playerSpeedStart + stats->playerSpeedPlus * static_cast<float>(at));
                return text;
            default:
                // Production time falls with the level but is held between 0.1 and its starting
                // value: a computed 0.05 is shown as "0.10 s".
                std::snprintf(text, sizeof(text), "%.2f s",
                              std::max(0.1f, std::min(stats->playerProductionStart -
                                                          stats->playerProductionPlus *
                                                              static_cast<float>(at),
                                                      stats->playerProductionStart)));
                return text;
        }
    };
    // The last level has no next value to compare with, so only the current one is shown, marked
    // as the maximum.
    return last ? shown(level) + " (max)" : shown(level) + " \u2192 " + shown(level + 1);
}

// Every press shakes the button, including one that is then refused. The checks come before any
// change, so a refused press leaves level and money alone.
void UpgradeUISystem::BuyUpgrade(const std::shared_ptr<UpgradeUIData>& panel, host::Node& button) {
    host::Engine& engine = GetEngine();
    PanelTweens::Shake(engine, button);
    const Ravlo::ResourceAmountData* money = MoneyEntry();
    UpgradeUIComponent* component = panel != nullptr ? panel->Component.Get() : nullptr;
    if (money == nullptr || component == nullptr || player == nullptr) {
        return;
    }
    // The button's node name is its slot number: a button named "1" buys the second upgrade and is
    // charged the second price label. Any other kind of name buys nothing.
    const std::optional<int> index = PriceText::Parse(button.Name());
    if (!index || *index < 0) {
        return;
    }
    const auto slot = static_cast<std::size_t>(*index);
    const std::optional<int> price = PriceText::Read(Entry(component->PriceTexts(), slot));
    // A balance equal to the price is enough.
    if (!price || *price > money->Amount) {
        return;
    }
    if (panel->Type == UpgradeType::Player) {
        std::vector<int>& levels = player->playerUpgrades;
        if (slot >= levels.size()) {
            return;  // a button beyond the saved levels buys nothing
        }
        // The highest level a record may hold: past it a press only shakes the button.
        if (levels[slot] >= Ravlo::PlayerDataRange::kMaxUpgradeLevel) {
            return;
        }
        // Changes the player's own list in place, ahead of the signals, so that listeners already
        // find the new level. The balance is not touched here; the cost goes out as a negative
        // change, -50 for a price of 50.
        levels[slot] += 1;
        engine.Signals().Get<ResourceChangeSignal>().Dispatch(ResourceType::Money, -*price);
        engine.Signals().Get<UpgradeSignal>().Dispatch(panel->Type);
        engine.Signals().Get<SoundSignal>().Dispatch(SoundKind::Upgrade);
        const CharacterComponent* character =
            game != nullptr ? game->playerComponent.Get() : nullptr;
        if (host::Node* anchor = character != nullptr ? character->AnchorPoint() : nullptr) {
            Extensions::BubbleUIUpdate(BubbleUIType::Player, *anchor, ItemType::None, 0);
        }
        // Must follow the purchase, since it replaces the price just charged with that of the next
        // level, which the next press will read: from 50 to 100 after the first one by default.
        UpdateInformation(*component, levels);
        // The saved list may hold more levels than there are event prefixes; such an upgrade is
        // sold but not reported.
        if (slot < static_cast<std::size_t>(upgradeCount)) {
            engine.GetAnalytics().DesignEvent(kEventPrefix[slot] + std::to_string(levels[slot]), 0);
        }
    }
    // Refused presses have returned by now, so they shake without vibrating.
    engine.Signals().Get<VibrationSignal>().Dispatch(host::HapticKind::RigidImpact);
}

int UpgradeUISystem::FindMoney() const {
    return MoneyPlace::Find(player.get());
}

// Resolved anew on each call; the pointer should be used at once and not kept across anything that
// may grow the list.
Ravlo::ResourceAmountData* UpgradeUISystem::MoneyEntry() const {
    return MoneyPlace::At(player.get(), moneyData);
}

LAPIDARY_REGISTER_COMPONENT(UpgradeUISystem, "UpgradeUISystem")
