/*
 * Scales each live occluder down or back up when the player crosses its radius, keeping one flag
 * per occluder so that a tween starts only on a change of side.
 */
#include "game/world/occluder_cut_system.h"

#include "host/app/engine.h"
#include "host/scene/node.h"
#include "host/tween/tween_engine.h"

void OccluderCutSystem::OnUpdate() {
    if (game == nullptr) {
        return;
    }
    const host::Node* player = game->player.Get();
    if (player == nullptr) {
        return;
    }
    cut.resize(occluders.size(), false);
    const glm::vec3 at = player->Position();
    for (std::size_t i = 0; i < occluders.size(); ++i) {
        host::Node* occluder = occluders[i].Get();
        if (occluder == nullptr) {
            continue;
        }
        const glm::vec3 from = occluder->Position();
        // Height is left out: with a radius of 3, a gap of (2, 2) gives 8 <= 9 and counts as near.
        const glm::vec2 gap(at.x - from.x, at.z - from.z);
        const bool near = glm::dot(gap, gap) <= radius * radius;
        if (near == cut[i]) {
            continue;
        }
        cut[i] = near;
        host::TweenEngine& tweens = GetEngine().Tweens();
        // A drop still under way would otherwise go on writing the scale against the raise.
        tweens.Kill(*occluder);
        tweens.Scale(*occluder, glm::vec3(1, near ? lowScale : 1.0f, 1), cutTime);
    }
}

LAPIDARY_REGISTER_COMPONENT(OccluderCutSystem, "OccluderCutSystem")
