/*
 * Applies balance changes to the saved player record, whether they come from the signal, a bound
 * button or a direct call. Each one updates or adds the entry of its kind, saves the game and then
 * refreshes the counter on the screen. OnInit takes the same display path without the punch, to
 * show the balances already held. Changes are saved even when there is no screen to show them.
 */
#include "game/world/resource_loading_system.h"

#include "game/world/fit_to_text.h"

#include <algorithm>
#include <limits>
#include <string>

#include "framework/bootstrap/bootstrap.h"
#include "game/world/resource_change_signal.h"
#include "host/app/engine.h"
#include "host/tween/tween_engine.h"

namespace {

const glm::vec3 kPunch{0.15f, 0.15f, 0.15f};
constexpr float kPunchDuration = 1;
constexpr int kPunchVibrato = 4;
constexpr float kPunchElasticity = 1;

// A balance pinned at the int range instead of wrapping round to the other sign.
int SaturatingAdd(int balance, int change) {
    // Widened before adding, because the int sum itself could overflow: 2147483600 + 100 becomes
    // 2147483700 and is then cut to 2147483647.
    const long long sum = static_cast<long long>(balance) + change;
    return static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

}  // namespace

void ResourceLoadingSystem::OnInit() {
    host::Engine& engine = GetEngine();
    subscription.Subscribe(GetEngine().Signals(), *this,
                           &ResourceLoadingSystem::ResourceAmountChange);
    if (game != nullptr) {
        for (const ResourceData& entry : resourceData) {
            game->resourceData.push_back(entry);
        }
    }
    if (player != nullptr) {
        // These balances are merely shown, not changed, so nothing is saved and no counter
        // punches.
        for (const Ravlo::ResourceAmountData& entry : player->resources) {
            ResourceAmountUpdate(entry.Type, entry.Amount, false);
        }
    }
    engine.SetReportSection("balance", [self = host::ComponentRef<ResourceLoadingSystem>(this)] {
        const ResourceLoadingSystem* system = self.Get();
        return host::Json(system != nullptr ? system->Balance(ResourceType::Money) : 0);
    });
}

// Without a player record the change is dropped: nothing is saved, shown or counted as lost.
void ResourceLoadingSystem::ResourceAmountChange(ResourceType type, int amount) {
    if (player == nullptr) {
        return;
    }
    std::vector<Ravlo::ResourceAmountData>& resources = player->resources;
    Ravlo::ResourceAmountData* found = nullptr;
    for (Ravlo::ResourceAmountData& entry : resources) {
        if (entry.Type == type) {
            found = &entry;
            break;
        }
    }
    if (found != nullptr) {
        const int before = found->Amount;
        found->Amount = SaturatingAdd(before, amount);
        // Adds what the clamp cut off: with 2147483600 before and a change of 100, the balance
        // stops at 2147483647 and 53 is recorded. An ordinary change adds 0, and a cut at the
        // lower limit adds a negative amount.
        lostAtLimit += static_cast<long long>(before) + amount - found->Amount;
    } else {
        // The first change of a kind becomes its balance as it is, negative included; it already
        // fits an int, so nothing can be lost.
        resources.push_back({type, amount});
        // Taken after the push, which may move the vector's storage.
        found = &resources.back();
    }
    // Copied out, so the save and the display need no pointer into the vector.
    const int balance = found->Amount;
    Ravlo::Bootstrap::Of(GetEngine()).SaveGame();
    ResourceAmountUpdate(type, balance, true);
}

// Writes the given amount to the first entry of that kind and stops there, so a second counter for
// the same kind would not follow. It changes no balance, and a missing screen or label just ends
// it.
void ResourceLoadingSystem::ResourceAmountUpdate(ResourceType type, int amount, bool isTweening) {
    const Ravlo::ResourceUIScreen* owner = screen.Get();
    if (owner == nullptr) {
        return;
    }
    for (const ResourceData& entry : owner->resourcesUI) {
        if (entry.Type != type) {
            continue;
        }
        host::UiLabel* label = entry.Text.Get();
        if (label == nullptr) {
            return;
        }
        label->text = std::to_string(amount);
        FitToText::Refit(*label);
        if (isTweening) {
            host::TweenEngine& tweens = GetEngine().Tweens();
            host::Node& node = label->GetNode();
            // Back to the rest scale first, then gone: a rewound tween would otherwise wait,
            // paused, for the rest of the session, one more for every change.
            tweens.Rewind(node);
            tweens.Kill(node);
            tweens.PunchScale(node, kPunch, kPunchDuration, kPunchVibrato, kPunchElasticity);
        }
        return;
    }
}

// The configured amount is signed and goes through the same path as a signalled change, so it is
// clamped, saved and shown alike.
void ResourceLoadingSystem::ButtonAction() {
    ResourceAmountChange(resourceType, resourceAmount);
}

// Also 0 when there is no player record, so a 0 does not tell whether an entry exists.
int ResourceLoadingSystem::Balance(ResourceType type) const {
    if (player == nullptr) {
        return 0;
    }
    for (const Ravlo::ResourceAmountData& entry : player->resources) {
        if (entry.Type == type) {
            return entry.Amount;
        }
    }
    return 0;
}

LAPIDARY_REGISTER_COMPONENT(ResourceLoadingSystem, "ResourceLoadingSystem")
