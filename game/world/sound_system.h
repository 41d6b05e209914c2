#pragma once
#include "framework/systems/game_system.h"
#include "framework/systems/i_initing.h"
#include "game/world/game_data.h"
#include "game/world/sound_kind.h"
#include "game/world/sound_signal.h"
#include "host/signals/signal_subscription.h"

// Turns sound requests into the engine's sounds and starts the background loop with the
// gameplay; the engine merges requests of one effect that come together.
class SoundSystem : public Ravlo::GameSystem, public Ravlo::IIniting {
public:
    void OnInit() override;

    void Sound(SoundKind kind);

    static void Describe(host::Fields<SoundSystem>& fields) {
        Ravlo::GameSystem::Describe(fields);
        fields.Add("music", &SoundSystem::music);
    }

    bool music = true;

private:
    host::SignalSubscription<SoundSignal> subscription;
};
