/*
 * Plays short visual effects in answer to sound and purchase signals, and to the player's running.
 * Sounds act at once, while purchases wait in a queue that the next update empties. That update
 * starts flashes and pops for the queued nodes, then advances the running ones, and last considers
 * dust. Flashes and pops live in lists until their time is up, and each is put back to its resting
 * look in the same pass that drops it.
 */
#include "game/world/juice_system.h"

#include <algorithm>

#include "host/app/engine.h"
#include "host/render/meshes/mesh_data.h"
#include "host/scene/node.h"
#include "host/tween/tween_engine.h"

void JuiceSystem::OnInit() {
    sounds.Subscribe(GetEngine().Signals(), *this, &JuiceSystem::Sound);
    purchases.Subscribe(GetEngine().Signals(), *this, &JuiceSystem::Purchase);
}

void JuiceSystem::Sound(SoundKind kind) {
    if (game == nullptr) {
        return;
    }
    // These sounds are the player's own hands at work: its pick-ups, its drops, its money.
    switch (kind) {
        case SoundKind::PickUp:
        case SoundKind::Drop:
            Squash();
            break;
        case SoundKind::CoinCollect: {
            const double now = GetEngine().Time().time;
            const host::Node* player = game->player.Get();
            if (player == nullptr || !GetEngine().Time().Due(nextCoin)) {
                return;
            }
            // The interval restarts only when a burst is let through, so coins refused in between
            // do not push the next one back: a burst at 1.00 s sets 1.12 s, and a coin at 1.05 s
            // leaves that as it is.
            nextCoin = now + coinInterval;
            Burst(coinPrefab, player->Position() + glm::vec3(0, coinHeight, 0));
            break;
        }
        default:
            break;
    }
}

void JuiceSystem::Purchase(const host::NodeRef& bought) {
    // Dressed at the next update, once the bought thing has put on its open look (an unbought
    // station's outline gives way to the station itself in its own update).
    purchased.push_back(bought);
}

void JuiceSystem::Celebrate() {
    // The queue is moved out first, so a purchase that arrives while these are being dressed waits
    // for the next update. The clear that follows is needed because a moved-from vector has no
    // guaranteed content.
    const std::vector<host::NodeRef> bought = std::move(purchased);
    purchased.clear();
    for (const host::NodeRef& node : bought) {
        if (host::Node* object = node.Get()) {
            FlashBought(*object);
            PopIn(*object);
            Confetti(*object);
        }
    }
}

void JuiceSystem::OnUpdate() {
    host::Engine& engine = GetEngine();
    const double now = engine.Time().time;
    // These three steps come before the check of the game data because they do not use it: running
    // flashes and pops must still finish without it.
    Celebrate();
    EndFlashes(now);
    StepPops(now);
    if (game == nullptr) {
        return;
    }
    const host::Node* player = game->player.Get();
    const bool running = glm::length(game->direction) >= runThreshold;
    if (player == nullptr || !running || !engine.Time().Due(nextDust)) {
        return;
    }
    nextDust = now + dustInterval;
    Burst(dustPrefab, player->Position());
}

// Reads the game data without a check; its caller, Sound, has already returned when there is none.
void JuiceSystem::Squash() {
    host::Engine& engine = GetEngine();
    host::Node* player = game->player.Get();
    const double now = engine.Time().time;
    if (player == nullptr || !engine.Time().Due(squashEnd)) {
        return;
    }
    squashEnd = now + squashTime;
    engine.Tweens().PunchScale(*player, squash, squashTime, 1, 0.5f);
}

// An unset template or a failed instantiation just means no effect. A burst that does appear is
// handed to the engine to be destroyed after effectLifetime, so no list of bursts is kept here.
void JuiceSystem::Burst(const host::TemplateRef& prefab, glm::vec3 position) {
    if (!prefab) {
        return;
    }
    host::Engine& engine = GetEngine();
    const host::Instantiated burst = engine.TryInstantiate(prefab);
    if (!burst) {
        return;
    }
    burst->SetPosition(position);
    engine.Destroy(*burst, effectLifetime);
}

// Records each visual's tint before brightening it. The two lists run in parallel, so a visual and
// its tint must be added together for EndFlashes to pair them by index.
void JuiceSystem::FlashBought(host::Node& object) {
    Flash flash;
    flash.end = GetEngine().Time().time + flashTime;
    for (host::Visual* visual : object.GetComponentsInChildren<host::Visual>()) {
        flash.visuals.emplace_back(visual);
        flash.tints.push_back(visual->tint);
        visual->tint *= flashTint;
    }
    if (!flash.visuals.empty()) {
        flashes.push_back(std::move(flash));
    }
}

void JuiceSystem::EndFlashes(double now) {
    for (Flash& flash : flashes) {
        // Bright at once, then easing back to its own colours over the flash.
        const float share =
            flashTime > 0
                ? std::clamp(static_cast<float>(1 - (flash.end - now) / flashTime), 0.0f, 1.0f)
                : 1.0f;
        // Squaring keeps the flash bright for longer at the start: with the defaults, halfway
        // through share is 0.5 and fade 0.25, which leaves a factor of 1.6 out of 1.8.
        const float fade = share * share;
        for (std::size_t i = 0; i < flash.visuals.size(); ++i) {
            if (host::Visual* visual = flash.visuals[i].Get()) {
                visual->tint = now < flash.end
                                   ? flash.tints[i] * glm::mix(flashTint, glm::vec4(1), fade)
                                   : flash.tints[i];
            }
        }
    }
    // This is the same test that chose the plain tint above, so a flash is dropped only after its
    // stored tints have been written back.
    std::erase_if(flashes, [now](const Flash& flash) { return now >= flash.end; });
}

float JuiceSystem::PopScale(float share) const {
    if (share >= 1) {
        return 1;
    }
    // An ease-out with a back: it passes its full size and settles on it.
    const float t = std::max(share, 0.0f) - 1;
    // With the defaults, share 0 gives back = 1 - 3.2 + 2.2 = 0, so the size is popFrom, 0.3.
    // Share 0.5 gives 1 - 0.4 + 0.55 = 1.15 and a size of 1.105, already past full.
    const float back = 1 + (popOvershoot + 1) * t * t * t + popOvershoot * t * t;
    return popFrom + (1 - popFrom) * back;
}

void JuiceSystem::PopIn(host::Node& object) {
    const double now = GetEngine().Time().time;
    for (host::Visual* visual : object.GetComponentsInChildren<host::Visual>()) {
        const host::MeshData* mesh = visual->Mesh();
        if (mesh == nullptr || visual->overlay) {
            continue;
        }
        // The absolute value keeps a mirrored node's size positive; a mesh 2 wide at scale -3
        // measures 6 and is skipped with the default limit of 5. Height is not compared, so tall
        // narrow pieces still pop.
        const glm::vec3 size =
            (mesh->boundsMax - mesh->boundsMin) * glm::abs(visual->GetNode().LossyScale());
        if (std::max(size.x, size.z) > popLargest) {
            continue;
        }
        // Only the display scale changes; the node's own scale, which the size test reads, is left
        // alone.
        visual->displayScale = glm::vec3(PopScale(0));
        pops.push_back({host::ComponentRef<host::Visual>(visual), now});
    }
}

void JuiceSystem::StepPops(double now) {
    for (const Pop& pop : pops) {
        if (host::Visual* visual = pop.visual.Get()) {
            // A popTime of zero counts as finished, which gives full size at once and avoids the
            // division.
            const float share = popTime > 0 ? static_cast<float>((now - pop.start) / popTime) : 1;
            visual->displayScale = glm::vec3(PopScale(share));
        }
    }
    // A pop whose time is up has just been set to exactly 1 by the loop above, so dropping it
    // leaves the piece at full size.
    std::erase_if(pops, [this, now](const Pop& pop) {
        return pop.visual.Get() == nullptr || now - pop.start >= popTime;
    });
}

void JuiceSystem::Confetti(host::Node& object) {
    // Over the middle of what was bought: a room's node stands at the world's origin.
    glm::vec3 low(0);
    glm::vec3 high(0);
    bool found = false;
    for (const host::Visual* visual : object.GetComponentsInChildren<host::Visual>()) {
        const glm::vec3 at = visual->GetNode().Position();
        // The first visual sets both corners; otherwise the zero start values would pull the box
        // towards the origin. Visuals at x 2 and 6 give a middle of 4. Only node positions count,
        // not mesh sizes.
        low = found ? glm::min(low, at) : at;
        high = found ? glm::max(high, at) : at;
        found = true;
    }
    const glm::vec3 middle = found ? (low + high) * 0.5f : object.Position();
    Burst(confettiPrefab, glm::vec3(middle.x, confettiHeight, middle.z));
}

LAPIDARY_REGISTER_COMPONENT(JuiceSystem, "JuiceSystem")
