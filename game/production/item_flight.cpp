/*
 * Turns an item kind into a node in the scene, moves it with tweens and sends the feedback for its
 * landing. Create hands back an item with a position but no new parent; the caller parents it and
 * then calls Fly, which clears the node's tweens before it starts the next sequence. No state is
 * kept between calls, so the engine, game data or node comes in as an argument each time.
 */
#include "game/production/item_flight.h"

#include "game/world/bubble_ui_type.h"
#include "game/world/character_component.h"
#include "game/world/extensions.h"
#include "game/world/sound_signal.h"
#include "game/world/vibration_signal.h"
#include "host/app/engine.h"
#include "host/tween/tween_engine.h"

ItemComponent* ItemFlight::Create(host::Engine& engine, const Ravlo::GameData& game, ItemType type,
                                  glm::vec3 position) {
    const ItemLoadingData* data = Extensions::ItemData(game, type);
    if (data == nullptr || !data->Prefab) {
        return nullptr;
    }
    const host::Instantiated node = engine.TryInstantiate(data->Prefab);
    if (!node) {
        return nullptr;
    }
    auto* item = node->GetComponent<ItemComponent>();
    // The node is already in the scene by now, so it has to be destroyed here or it would stay
    // behind with no one holding it.
    if (item == nullptr) {
        engine.Fail("the item template '" + data->Prefab.Name() + "' has no ItemComponent");
        engine.Destroy(*node);
        return nullptr;
    }
    node->SetPosition(position);
    return item;
}

void ItemFlight::Fly(ItemComponent& item, int count, float time, float scaleIncrease,
                     float scaleDecrease, Completion landed) {
    StopTweens(item.GetNode());
    auto sequence = Extensions::MoveItem(item, count, time, scaleIncrease, scaleDecrease);
    // An empty Completion means a flight with nothing to run at its end; it is not attached, since
    // calling an empty std::function throws.
    if (landed) {
        sequence->OnComplete(std::move(landed));
    }
}

void ItemFlight::StopTweens(host::Node& node) {
    node.GetScene().GetEngine().Tweens().Kill(node);
}

void ItemFlight::PlayerBubble(const host::NodeRef& anchor) {
    // Landing callbacks hold the anchor across a whole flight, so it may be gone by now; the
    // bubble is then skipped.
    if (host::Node* target = anchor.Get()) {
        Extensions::BubbleUIUpdate(BubbleUIType::Player, *target, ItemType::None, 0);
    }
}

void ItemFlight::Vibrate(host::Engine& engine, host::HapticKind kind) {
    engine.Signals().Get<VibrationSignal>().Dispatch(kind);
}

void ItemFlight::Sound(host::Engine& engine, SoundKind kind) {
    engine.Signals().Get<SoundSignal>().Dispatch(kind);
}

host::Node* ItemFlight::PlayerAnchor(const Ravlo::GameData& game) {
    const CharacterComponent* character = game.playerComponent.Get();
    return character != nullptr ? character->AnchorPoint() : nullptr;
}

host::Node* ItemFlight::PlayerStackPoint(const Ravlo::GameData& game) {
    const CharacterComponent* character = game.playerComponent.Get();
    return character != nullptr ? character->StackPoint() : nullptr;
}
