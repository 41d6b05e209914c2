#pragma once
#include <vector>
#include "game/world/resource_change_signal.h"
#include "host/signals/signal_subscription.h"

#include "framework/data/resource_data.h"
#include "framework/systems/game_system_with_screen.h"
#include "framework/systems/i_initing.h"
#include "game/world/game_data.h"
#include "game/world/resource_ui_screen.h"

// The one place a balance changes: applies each signed change, saves, and shows the new
// balance with a short punch of its counter.
class ResourceLoadingSystem : public Ravlo::GameSystemWithScreen<Ravlo::ResourceUIScreen>,
                              public Ravlo::IIniting {
public:
    void OnInit() override;

    void ResourceAmountChange(ResourceType type, int amount);
    void ResourceAmountUpdate(ResourceType type, int amount, bool isTweening);
    // For a button bound in the scene: applies the configured change.
    void ButtonAction();
    // The saved balance of a kind; 0 before its first change.
    int Balance(ResourceType type) const;
    // What changes lost to the balance's int limits this run (positive past the top): a balance
    // pinned there plus this is what it would have been.
    long long LostAtLimit() const { return lostAtLimit; }

    static void Describe(host::Fields<ResourceLoadingSystem>& fields) {
        Ravlo::GameSystem::Describe(fields);
        fields.Add("resourceData", &ResourceLoadingSystem::resourceData);
        fields.Add("resourceType", &ResourceLoadingSystem::resourceType);
        fields.Add("resourceAmount", &ResourceLoadingSystem::resourceAmount);
    }

    std::vector<ResourceData> resourceData;
    ResourceType resourceType = ResourceType::Money;
    int resourceAmount = 0;

private:
    host::SignalSubscription<ResourceChangeSignal> subscription;
    long long lostAtLimit = 0;
};
