/*
 * Keeps the registered effects in a vector whose index is the sound's number, and builds samples
 * on request by calling the stored makers. Name and Make both go through Find, which turns an
 * unknown number into null.
 */
#include "host/sound/sound_catalog.h"

#include <utility>

namespace host {

// Built on the first call, so static initialisers in other source files can register whatever
// order they run in.
SoundCatalog& SoundCatalog::Instance() {
    static SoundCatalog catalog;
    return catalog;
}

SoundId SoundCatalog::Register(std::string name, Maker make) {
    effects.push_back(Effect{std::move(name), std::move(make)});
    return static_cast<SoundId>(effects.size() - 1);
}

const SoundCatalog::Effect* SoundCatalog::Find(SoundId id) const {
    const auto index = static_cast<std::size_t>(id);
    // The sign is tested on the int, because a negative number cast to size_t becomes a huge
    // index.
    return static_cast<int>(id) >= 0 && index < effects.size() ? &effects[index] : nullptr;
}

const char* SoundCatalog::Name(SoundId id) const {
    const Effect* effect = Find(id);
    return effect != nullptr ? effect->name.c_str() : "unknown";
}

std::vector<float> SoundCatalog::Make(SoundId id, int rate) const {
    const Effect* effect = Find(id);
    // An effect registered with an empty maker gives no samples; calling an empty std::function
    // would throw.
    return effect != nullptr && effect->make ? effect->make(rate) : std::vector<float>{};
}

std::vector<float> SoundCatalog::MusicSteps::Mix(int rate) const {
    if (!start) {
        return {};
    }
    std::vector<float> out = start(rate);
    // With a count above 0, add must be set: unlike start and finish it is called unchecked.
    for (int step = 0; step < count; ++step) {
        add(out, rate, step);
    }
    if (finish) {
        finish(out, rate);
    }
    return out;
}

std::vector<float> SoundCatalog::MakeMusic(int rate) const {
    return music.Mix(rate);
}

}  // namespace host
