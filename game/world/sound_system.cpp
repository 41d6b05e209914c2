/*
 * Listens for sound signals from init on and plays each by its catalogue number; the music starts
 * only if the flag is set.
 */
#include "game/world/sound_system.h"

#include "host/app/engine.h"
#include "host/sound/sounds.h"

void SoundSystem::OnInit() {
    subscription.Subscribe(GetEngine().Signals(), *this, &SoundSystem::Sound);
    if (music) {
        GetEngine().GetSounds().StartMusic();
    }
}

void SoundSystem::Sound(SoundKind kind) {
    GetEngine().GetSounds().Play(SoundIdOf(kind));
}

LAPIDARY_REGISTER_COMPONENT(SoundSystem, "SoundSystem")
