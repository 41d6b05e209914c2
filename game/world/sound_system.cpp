#include "game/world/sound_system.h"

#include "host/app/engine.h"
#include "host/sound/sounds.h"

void SoundSystem::OnInit() {
    subscription.Subscribe(GetEngine().Signals(), *this, &SoundSystem::Sound);
    if (music) {
        GetEngine().GetSounds().StartMusic();
    }
}

void SoundSystem::Sound(host::SoundKind kind) {
    GetEngine().GetSounds().Play(kind);
}

LAPIDARY_REGISTER_COMPONENT(SoundSystem, "SoundSystem")
