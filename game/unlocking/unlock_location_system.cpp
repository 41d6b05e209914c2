/*
 * Carries the sale of locations from saved state to opened floor. At start and on a
 * SequentialOpeningSignal, a pass copies the saved remaining prices into the components, opens
 * what is paid for and offers the zones whose turn has come. Entering a zone stores the target and
 * the Money index; staying in it calls ZoneCheck when nextUpdate is due, and every payment is
 * saved at once. The payment that reaches zero opens the location, raises the opening counter and
 * dispatches the signal, which runs the pass again.
 */
#include "game/unlocking/unlock_location_system.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "framework/bootstrap/bootstrap.h"
#include "framework/data/player_data.h"
#include "framework/utilities/math_extensions.h"
#include "game/unlocking/unlock_location_component.h"
#include "game/world/extensions.h"
#include "game/world/money_place.h"
#include "game/world/purchase_signal.h"
#include "game/world/resource_change_signal.h"
#include "game/world/sound_signal.h"
#include "game/world/vibration_signal.h"
#include "host/app/engine.h"
#include "host/scene/node.h"
#include "host/scene/scene.h"
#include "host/store/analytics.h"
#include "host/store/haptic_kind.h"
#include "host/tween/tween_engine.h"

namespace {

void ShowPrice(const UnlockLocationComponent& location, int amount) {
    if (host::Node* point = location.UnlockPoint()) {
        Extensions::BubbleUIUpdate(BubbleUIType::Unlock, *point, ItemType::None, amount);
    }
}

}  // namespace

void UnlockLocationSystem::OnInit() {
    opening.Subscribe(GetEngine().Signals(), *this, &UnlockLocationSystem::LoadingInformation);
    if (game != nullptr) {
        // Only enter and stay handlers are given: the target of the last enter is kept until
        // another replaces it, and payments stop on leaving because they come from stay events
        // alone.
        zones.Subscribe(
            *game, ZoneSubscription::To(*this, &UnlockLocationSystem::TriggerEnterCheck),
            ZoneSubscription::To(*this, &UnlockLocationSystem::TriggerStayCheck), nullptr);
    }
    AddReportSection();
    // False makes locations already paid for stand open at once on start; the dispatch in
    // ZoneCheck passes true, so later openings animate.
    LoadingInformation(false);
}

void UnlockLocationSystem::LoadingInformation(bool isTweening) {
    if (player == nullptr) {
        return;
    }
    for (UnlockLocationComponent* location :
         UnlockLocationComponent::Hashset(GetEngine()).Snapshot()) {
        // Passing over open locations keeps a repeated pass from dropping their content again.
        if (location->GetStatus()) {
            continue;
        }
        const std::string& name = location->GetName();
        std::vector<Ravlo::BuildingData>& buildings = player->buildings;
        for (std::size_t i = 0; i < buildings.size(); ++i) {
            if (buildings[i].Name != name) {
                continue;
            }
            // Still to pay can never be more than the whole price.
            if (buildings[i].Price > location->ScenePrice() && location->ScenePrice() >= 0) {
                // With a scene price of 300, a saved 500 becomes 300. The scene price is the
                // ceiling because the component's own price may already be partly paid.
                buildings[i].Price = location->ScenePrice();
                player->ReportOutOfRange("buildings[" + std::to_string(i) + "].Price");
                Ravlo::Bootstrap::Of(GetEngine()).SaveGame();
            }
            location->SetLocationPrice(buildings[i].Price);
            break;
        }
        if (location->GetLocationPrice() <= 0) {
            LocationOpen(*location, isTweening);
            continue;
        }
        if (host::Node* content = location->LocationOpen()) {
            content->SetActive(false);
        }
        // Closing and then reopening would drop and re-add the trigger volume, which raises a
        // fresh enter for a player standing in it; setting the end state once looks the same.
        const bool offered = player->openObjectNumber >= location->GetOpeningNumber();
        location->SetZoneOpen(offered);
        if (offered) {
            ShowPrice(*location, location->GetLocationPrice());
        }
    }
}

void UnlockLocationSystem::TriggerEnterCheck(host::Node& other) {
    if (!other.CompareTag(zoneTag)) {
        return;
    }
    // Makes the first payment due at once and clears the infinity left by a completed purchase.
    nextUpdate = 0;
    unlockComponent = other.GetComponentInParent<UnlockLocationComponent>();
    resourceAmountData = MoneyPlace::Find(player.get());
}

void UnlockLocationSystem::TriggerStayCheck(host::Node& other) {
    if (!other.CompareTag(zoneTag)) {
        return;
    }
    // The wait after a payment is cooldown / remaining: at 0.25, 100 left gives 0.0025 s and 1
    // left gives 0.25 s, so the ticks slow down towards the end.
    if (!GetEngine().Time().Due(nextUpdate)) {
        return;
    }
    ZoneCheck();
}

Ravlo::ResourceAmountData* UnlockLocationSystem::MoneyEntry() const {
    return MoneyPlace::At(player.get(), resourceAmountData);
}

void UnlockLocationSystem::ZoneCheck() {
    const Ravlo::ResourceAmountData* money = MoneyEntry();
    UnlockLocationComponent* location = unlockComponent.Get();
    // The balance must be at least 1 from here on, because the clamp below needs an upper bound no
    // smaller than its lower one. An open location takes no money even while its zone is occupied.
    if (money == nullptr || money->Amount <= 0 || location == nullptr || location->GetStatus()) {
        return;
    }
    host::Engine& engine = GetEngine();
    // A tenth rounded down, but at least 1 and at most the balance: 250 left with 1000 in hand
    // pays 25, 7 left pays 1, and 250 left with 3 in hand pays 3. Below 20 each payment is 1, so
    // the price lands exactly on zero.
    const int payment = std::clamp(location->GetLocationPrice() / 10, 1, money->Amount);
    engine.Signals().Get<ResourceChangeSignal>().Dispatch(ResourceType::Money, -payment);
    engine.Signals().Get<SoundSignal>().Dispatch(SoundKind::PaymentTick);
    const int remaining = location->GetLocationPrice() - payment;
    ShowPrice(*location, remaining);
    location->SetLocationPrice(remaining);
    const std::string name = location->GetName();
    SaveInformation(name, remaining);
    if (remaining <= 0) {
        // Sets the open status before the signal goes out, so the pass it starts skips this
        // location instead of opening it a second time.
        LocationOpen(*location, true);
        const host::NodeRef room(location->LocationOpen());
        // Raised and saved before the dispatch, because LoadingInformation compares this counter
        // with the opening numbers; SaveInformation above stored the zero price with the old
        // counter.
        player->openObjectNumber =
            Ravlo::MathExtensions::SaturatingAdd(player->openObjectNumber, 1);
        Ravlo::Bootstrap::Of(GetEngine()).SaveGame();
        engine.Signals().Get<SequentialOpeningSignal>().Dispatch(true);
        engine.Signals().Get<SoundSignal>().Dispatch(SoundKind::Purchase);
        engine.Signals().Get<PurchaseSignal>().Dispatch(room);
        engine.GetAnalytics().DesignEvent(name, 0);
    }
    engine.Signals().Get<VibrationSignal>().Dispatch(host::HapticKind::LightImpact);
    // Once nothing is left the next payment is never due; only entering a zone again resets.
    nextUpdate = remaining > 0 ? engine.Time().time + cooldown / static_cast<float>(remaining)
                               : std::numeric_limits<double>::infinity();
}

void UnlockLocationSystem::SaveInformation(const std::string& name, int price) {
    if (player == nullptr) {
        return;
    }
    std::vector<Ravlo::BuildingData>& buildings = player->buildings;
    auto found =
        std::find_if(buildings.begin(), buildings.end(),
                     [&name](const Ravlo::BuildingData& data) { return data.Name == name; });
    if (found == buildings.end()) {
        buildings.push_back({name, 0});
        // push_back may move the vector's storage, so the iterator is taken again rather than
        // reused.
        found = buildings.end() - 1;
    }
    found->Price = price;
    Ravlo::Bootstrap::Of(GetEngine()).SaveGame();
}

void UnlockLocationSystem::LocationOpen(UnlockLocationComponent& location, bool isTweening) {
    location.SetStatus(true);
    host::Node* content = location.LocationOpen();
    host::Node* cover = location.LocationClose();
    if (content != nullptr) {
        content->SetActive(true);
    }
    if (!isTweening) {
        if (cover != nullptr) {
            cover->SetActive(false);
        }
        return;
    }
    // The cover stays up while it sinks (hiding it and showing it again at once would only
    // drop and re-add its volumes); it goes, with its blocking colliders, once it is down.
    host::TweenEngine& tweens = GetEngine().Tweens();
    if (cover != nullptr) {
        // The callback runs when the tween ends, and the cover may be destroyed by then; the
        // reference is resolved at that moment and a missing node is skipped.
        const host::NodeRef sunk = *cover;
        tweens.MoveY(*cover, sinkHeight, sinkTime)->SetEase(host::Ease::Linear).OnComplete([sunk] {
            if (host::Node* node = sunk.Get()) {
                node->SetActive(false);
            }
        });
    }
    if (content != nullptr) {
        const glm::vec3 at = content->Position();
        // Only the height changes: the content starts at 5 and bounces down to 0 in two thirds of
        // a second, landing before the cover finishes its one-second sinking.
        content->SetPosition(glm::vec3(at.x, dropHeight, at.z));
        tweens.MoveY(*content, 0, dropTime)->SetEase(host::Ease::OutBounce);
    }
}

void UnlockLocationSystem::AddReportSection() {
    // Every location by node name: its state in the opening order and what is left to pay.
    GetEngine().SetReportSection("locations", [self =
                                                   host::ComponentRef<UnlockLocationSystem>(this)] {
        host::Json section = host::Json::object();
        const UnlockLocationSystem* system = self.Get();
        if (system == nullptr) {
            return section;
        }
        const int counter = system->player != nullptr ? system->player->openObjectNumber : 0;
        for (const UnlockLocationComponent* location :
             system->GetScene().FindComponents<UnlockLocationComponent>(true)) {
            // Open is tested first, whatever the counter says. With the counter at 2, an unopened
            // location numbered 2 is offered and one numbered 3 is locked.
            const char* state = location->GetStatus()                     ? "open"
                                : counter >= location->GetOpeningNumber() ? "offered"
                                                                          : "locked";
            // A negative remainder counts as zero. A scene price of 300 with 120 left reports 180
            // paid.
            const int remaining = std::max(location->GetLocationPrice(), 0);
            // A saved price above the scene's (a scene made cheaper since) is nothing paid.
            section[location->GetName()] = {
                {"state", state},
                {"paid",
                 std::max(Ravlo::MathExtensions::SaturatingAdd(location->ScenePrice(), -remaining),
                          0)},
                {"remaining", remaining},
            };
        }
        return section;
    });
}

LAPIDARY_REGISTER_COMPONENT(UnlockLocationSystem, "UnlockLocationSystem")
