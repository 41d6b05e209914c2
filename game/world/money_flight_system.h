#pragma once
#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "framework/data/resource_type.h"
#include "framework/systems/game_system.h"
#include "framework/systems/i_initing.h"
#include "game/world/game_data.h"
#include "game/world/resource_change_signal.h"
#include "host/scene/node_ref.h"
#include "host/scene/template.h"
#include "host/signals/signal_subscription.h"
#include "host/ui/ui_label.h"

// Money the character collects is seen to go into the counter: a coin flies from the character
// up to the money counter for each run of landings, and the counter counts up to the balance
// as the coins arrive instead of jumping. It is how the counter shows the money, nothing more:
// the balance, its saving and the counter's own refresh happen when they always did; this only
// writes the number the counter shows until it has caught up.
class MoneyFlightSystem : public Ravlo::GameSystem, public Ravlo::IIniting {
public:
    void OnInit() override;
    void LateUpdate() override;

    void ResourceChange(ResourceType type, int amount);

    static void Describe(host::Fields<MoneyFlightSystem>& fields) {
        Ravlo::GameSystem::Describe(fields);
        fields.Add("coinPrefab", &MoneyFlightSystem::coinPrefab);
        fields.Add("coinInterval", &MoneyFlightSystem::coinInterval);
        fields.Add("flightTime", &MoneyFlightSystem::flightTime);
        fields.Add("coinHeight", &MoneyFlightSystem::coinHeight);
        fields.Add("arc", &MoneyFlightSystem::arc);
        fields.Add("countRate", &MoneyFlightSystem::countRate);
    }

    host::TemplateRef coinPrefab;  // a screen element: the coin that flies to the counter
    float coinInterval = 0.12f;    // one coin per run of landings this close together
    float flightTime = 0.55f;
    float coinHeight = 1.6f;  // above the character's feet, where the coin sets off
    float arc = 120;          // pixels the flight bows out sideways
    float countRate = 10;     // share of the gap per second the counter closes

    // A coin on its way and the money it brings.
    struct Coin {
        host::NodeRef node;
        glm::vec2 from{0};
        double start = 0;
        int value = 0;
    };
    const std::vector<Coin>& Coins() const { return coins; }
    // The number the counter shows now (none before the first frame).
    std::optional<double> Shown() const { return shown; }

private:
    host::UiLabel* Counter() const;
    int Balance() const;
    void Launch(int value);
    void Fly(double now, glm::vec2 screenSize);
    void Count(float frameTime);

    std::vector<Coin> coins;
    std::optional<double> shown;
    double nextCoin = 0;
    host::SignalSubscription<ResourceChangeSignal> changes;
};
