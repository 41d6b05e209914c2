/*
 * Moves every item of a tall enough carried stack a little towards a target on a slowly turning
 * circle, once per update. Init draws the phase, and the engine's clock turns the angle from
 * there, so nothing is stored between frames except the items' own local positions.
 */
#include "game/world/item_sway_system.h"

#include <algorithm>
#include <cmath>

#include "game/world/item_component.h"
#include "host/app/engine.h"

void ItemSwaySystem::OnInit() {
    swayId = GetEngine().GetRandom().Range(0.0f, swayIdRange);
}

void ItemSwaySystem::OnUpdate() {
    if (game == nullptr) {
        return;
    }
    const auto& items = game->itemList;
    const int n = items.Count();
    if (n <= minStackHeight) {
        return;
    }
    host::Engine& engine = GetEngine();
    host::Random& random = engine.GetRandom();
    const float angle = swayId + static_cast<float>(engine.Time().time) * swaySpeed;
    const float sine = std::sin(angle);
    const float cosine = std::cos(angle);
    const float frameTime = engine.Time().deltaTime;
    for (int i = n - 1; i >= 0; --i) {
        ItemComponent* item = items.At(static_cast<std::size_t>(i));
        if (item == nullptr) {
            continue;
        }
        // Higher items swing wider up to a cap: with the defaults index 0 gets 0.15, index 2 gets
        // 0.45, and index 3 would get 0.6 but is held at 0.5.
        const float a =
            std::clamp(integrityPerItem * static_cast<float>(i + 1), 0.0f, maxIntegrity);
        const float rx = random.Range(-swayShake, swayShake);
        const float rz = random.Range(-swayShake, swayShake);
        // The cap of 1 makes a very long frame land the item on its target instead of throwing it
        // past.
        const float t = std::clamp(a * swayLerp * frameTime, 0.0f, 1.0f);
        host::Node& node = item->GetNode();
        glm::vec3 p = node.LocalPosition();
        p.x += (a * sine * swayStrength + rx - p.x) * t;
        p.y += (0 - p.y) * t;
        p.z += (a * cosine * swayStrength + rz - p.z) * t;
        node.SetLocalPosition(p);
    }
}

LAPIDARY_REGISTER_COMPONENT(ItemSwaySystem, "ItemSwaySystem")
