#pragma once
#include <functional>
#include <glm/glm.hpp>

#include "framework/data/item_type.h"
#include "game/world/game_data.h"
#include "game/world/item_component.h"
#include "game/world/sound_kind.h"
#include "host/scene/node.h"
#include "host/store/haptic_kind.h"

namespace host {
class Engine;
}

// The steps every production system takes with an item: making one from the kind's template,
// flying it to the parent it was just given, and the player's feedback when one lands.
class ItemFlight {
public:
    using Completion = std::function<void()>;

    // A new item of the kind at a world position, or null when the scene lists no template
    // for the kind or the template holds no item (a scene fault; the step is skipped).
    static ItemComponent* Create(host::Engine& engine, const Ravlo::GameData& game, ItemType type,
                                 glm::vec3 position);

    // Extensions::MoveItem onto the item's new parent, with `landed` run when it arrives.
    // Whatever still moves the item (an earlier flight, a closing gap) is stopped first: two
    // arcs on one node would fight, and the earlier one's end would cut the new one short.
    static void Fly(ItemComponent& item, int count, float time, float scaleIncrease,
                    float scaleDecrease, Completion landed);
    // Stops every tween on the node without completing it.
    static void StopTweens(host::Node& node);

    // The player's bubble over its anchor (it reads "MAX" while the stack is full).
    static void PlayerBubble(const host::NodeRef& anchor);
    static void Vibrate(host::Engine& engine, host::HapticKind kind);
    static void Sound(host::Engine& engine, SoundKind kind);

    // The player's anchor and stack base, or null before the player is published.
    static host::Node* PlayerAnchor(const Ravlo::GameData& game);
    static host::Node* PlayerStackPoint(const Ravlo::GameData& game);
};
