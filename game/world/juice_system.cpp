/*
 * Turns sound and purchase signals, and the player's movement, into brief visual effects. OnInit
 * subscribes the two handlers; they start a squash, a particle template or a flash at once, and
 * OnUpdate puts expired flashes back and spawns dust. Game-time stamps limit how often squashes,
 * coins and dust may start, so requests that come too early are dropped, not queued.
 */
#include "world/juice_system.h"

#include <algorithm>

#include "host/app/engine.h"
#include "host/scene/load_error.h"
#include "host/scene/node.h"
#include "host/tween/tween_engine.h"

void JuiceSystem::OnInit() {
    sounds.Subscribe(GetEngine().Signals(), *this, &JuiceSystem::Sound);
    purchases.Subscribe(GetEngine().Signals(), *this, &JuiceSystem::Purchase);
}

void JuiceSystem::Sound(host::SoundKind kind) {
    if (game == nullptr) {
        return;
    }
    // These sounds are the player's own hands at work: its pick-ups, its drops, its money.
    switch (kind) {
        case host::SoundKind::PickUp:
        case host::SoundKind::Drop:
            Squash();
            break;
        case host::SoundKind::CoinCollect: {
            const double now = GetEngine().Time().time;
            const host::Node* player = game->player.Get();
            // A missing player leaves nextCoin untouched, so the wait starts only when a burst is
            // really asked for.
            if (player == nullptr || now < nextCoin) {
                return;
            }
            nextCoin = now + coinInterval;
            Burst(coinPrefab, player->Position() + glm::vec3(0, coinHeight, 0));
            break;
        }
        default:
            break;
    }
}

void JuiceSystem::Purchase(const host::NodeRef& bought) {
    if (host::Node* object = bought.Get()) {
        FlashBought(*object);
    }
}

void JuiceSystem::OnUpdate() {
    host::Engine& engine = GetEngine();
    const double now = engine.Time().time;
    // This runs before the early returns below, so brightened objects get their tints back even
    // with no player or while it stands still.
    EndFlashes(now);
    if (game == nullptr) {
        return;
    }
    const host::Node* player = game->player.Get();
    const bool running = glm::length(game->direction) >= runThreshold;
    if (player == nullptr || !running || now < nextDust) {
        return;
    }
    // Dust at the default 0.2 seconds comes at most five times a second, however high the frame
    // rate.
    nextDust = now + dustInterval;
    Burst(dustPrefab, player->Position());
}

// Relies on the caller having checked game, as Sound does.
void JuiceSystem::Squash() {
    host::Engine& engine = GetEngine();
    host::Node* player = game->player.Get();
    const double now = engine.Time().time;
    if (player == nullptr || now < squashEnd) {
        return;
    }
    // Set to the punch's own length, so the next squash can start only once this one's time is up.
    squashEnd = now + squashTime;
    engine.Tweens().PunchScale(*player, squash, squashTime, 1, 0.5f);
}

void JuiceSystem::Burst(const host::TemplateRef& prefab, glm::vec3 position) {
    // An unset template simply turns that effect off.
    if (!prefab) {
        return;
    }
    host::Engine& engine = GetEngine();
    host::Node* burst = nullptr;
    try {
        burst = &engine.Instantiate(prefab);
    } catch (const host::LoadError& error) {
        engine.Fail(error.what());
        return;
    }
    burst->SetPosition(position);
    // Removal is delayed by effectLifetime seconds, so no list of live bursts is needed.
    engine.Destroy(*burst, effectLifetime);
}

void JuiceSystem::FlashBought(host::Node& object) {
    Flash flash;
    flash.end = GetEngine().Time().time + flashTime;
    for (host::Visual* visual : object.GetComponentsInChildren<host::Visual>()) {
        flash.visuals.emplace_back(visual);
        // The tint is stored before it is multiplied; both lists grow together, so one index
        // serves a visual and its tint.
        flash.tints.push_back(visual->tint);
        visual->tint *= flashTint;
    }
    if (!flash.visuals.empty()) {
        flashes.push_back(std::move(flash));
    }
}

void JuiceSystem::EndFlashes(double now) {
    for (Flash& flash : flashes) {
        if (now < flash.end) {
            continue;
        }
        for (std::size_t i = 0; i < flash.visuals.size(); ++i) {
            // A visual may have been destroyed during the flash; its reference then gives null and
            // is skipped.
            if (host::Visual* visual = flash.visuals[i].Get()) {
                visual->tint = flash.tints[i];
            }
        }
    }
    // Uses the same time test as the loop above, so exactly the flashes just restored are dropped.
    std::erase_if(flashes, [now](const Flash& flash) { return now >= flash.end; });
}

LAPIDARY_REGISTER_COMPONENT(JuiceSystem, "JuiceSystem")
