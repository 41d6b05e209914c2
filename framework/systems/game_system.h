#pragma once
#include <memory>

#include "framework/data/game_config.h"
#include "framework/data/player_data.h"
#include "framework/systems/i_game_system.h"
#include "host/scene/component.h"
#include "host/scene/field_codec.h"

namespace Ravlo {

// What the game's systems share at run time: the game's own (game/world/game_data.h), which
// the scene names for Bootstrap to inject. The framework only carries it.
class GameData;

// The base of every system. The three shared objects arrive by injection before the first
// init; no system assigns them. A subclass that describes its fields sees GameData whole.
class GameSystem : public host::Component, public virtual IGameSystem {
public:
    // Subclasses that add fields call this first.
    template <class T>
    static void Describe(host::Fields<T>& fields) {
        fields.Add("player", &GameSystem::player);
        fields.Add("config", &GameSystem::config);
        fields.Add("game", &GameSystem::game);
    }

protected:
    std::shared_ptr<PlayerData> player;
    std::shared_ptr<GameConfig> config;
    std::shared_ptr<GameData> game;
};

}  // namespace Ravlo
