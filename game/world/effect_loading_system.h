#pragma once
#include <vector>
#include "game/world/effect_signal.h"
#include "host/signals/signal_subscription.h"

#include "framework/systems/game_system.h"
#include "framework/systems/i_initing.h"
#include "game/world/effect_type.h"
#include "game/world/game_data.h"

// Plays a short effect at a node on request: an instance of the kind's template, left where it
// was made and removed a second later.
class EffectLoadingSystem : public Ravlo::GameSystem, public Ravlo::IIniting {
public:
    void OnInit() override;

    void EffectCreate(const host::NodeRef& target, EffectType type);

    static void Describe(host::Fields<EffectLoadingSystem>& fields) {
        Ravlo::GameSystem::Describe(fields);
        fields.Add("effects", &EffectLoadingSystem::effects);
    }

    std::vector<host::TemplateRef> effects;  // indexed by EffectType

private:
    bool CheckEffects();

    host::SignalSubscription<EffectSignal> subscription;
};
