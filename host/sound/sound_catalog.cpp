#include "host/sound/sound_catalog.h"

#include <utility>

namespace host {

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
    return static_cast<int>(id) >= 0 && index < effects.size() ? &effects[index] : nullptr;
}

const char* SoundCatalog::Name(SoundId id) const {
    const Effect* effect = Find(id);
    return effect != nullptr ? effect->name.c_str() : "unknown";
}

std::vector<float> SoundCatalog::Make(SoundId id, int rate) const {
    const Effect* effect = Find(id);
    return effect != nullptr && effect->make ? effect->make(rate) : std::vector<float>{};
}

std::vector<float> SoundCatalog::MakeMusic(int rate) const {
    if (!music.start) {
        return {};
    }
    std::vector<float> out = music.start(rate);
    for (int step = 0; step < music.count; ++step) {
        music.add(out, rate, step);
    }
    if (music.finish) {
        music.finish(out, rate);
    }
    return out;
}

}  // namespace host
