#include "game/sales/money_pick_up.h"

#include <utility>

#include "game/production/item_flight.h"
#include "game/world/resource_change_signal.h"
#include "host/app/engine.h"
#include "host/store/haptic_kind.h"

namespace {

// The items rise a little as they go, like every pick-up.
constexpr int kArcs = 5;

}  // namespace

void MoneyPickUp::TakeTop(Money& money, host::Node& taker, host::Component& owner, float time,
                          float scale, std::function<int()> worth, std::function<void()> landed) {
    if (money.empty()) {
        return;
    }
    const host::ComponentRef<ItemComponent> taken = money.back();
    money.pop_back();
    ItemComponent* item = taken.Get();
    if (item == nullptr) {
        return;
    }
    item->GetNode().SetParent(&taker, true);
    // Flying stops whatever still moves the item: a landing on the desk would fight the flight
    // to the player, and its end would stop that flight and lose the money.
    const host::ComponentRef<host::Component> self(&owner);
    const host::NodeRef flying = item->GetNode();
    ItemFlight::Fly(*item, kArcs, time, 1, scale,
                    [self, flying, worth = std::move(worth), landed = std::move(landed)] {
                        const host::Component* system = self.Get();
                        if (system == nullptr) {
                            return;
                        }
                        host::Engine& engine = system->GetEngine();
                        if (host::Node* node = flying.Get()) {
                            engine.Destroy(*node);
                        }
                        engine.Signals().Get<ResourceChangeSignal>().Dispatch(ResourceType::Money,
                                                                              worth());
                        ItemFlight::Vibrate(engine, host::HapticKind::LightImpact);
                        ItemFlight::Sound(engine, SoundKind::CoinCollect);
                        if (landed) {
                            landed();
                        }
                    });
}
