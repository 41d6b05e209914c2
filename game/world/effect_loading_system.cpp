/*
 * Checks the template list at init and subscribes to EffectSignal only if it passes, so a scene
 * with an incomplete list reports a failure and plays nothing. Each signal then reaches
 * EffectCreate, which places an instance at the target and schedules its removal.
 */
#include "game/world/effect_loading_system.h"

#include <string>

#include "game/world/effect_signal.h"
#include "host/app/engine.h"
#include "host/scene/node.h"

namespace {

constexpr std::size_t kEffectKinds = 4;
constexpr float kUnlockDrop = 0.25f;  // the unlock burst rises from the floor under the zone
constexpr float kEffectLifetime = 1;

}  // namespace

void EffectLoadingSystem::OnInit() {
    if (!CheckEffects()) {
        return;
    }
    subscription.Subscribe(GetEngine().Signals(), *this, &EffectLoadingSystem::EffectCreate);
}

// Reports only the first problem found, with the node's path. Entries beyond the first four are
// not checked.
bool EffectLoadingSystem::CheckEffects() {
    const std::string where = GetNode().Path() + ": EffectLoadingSystem: field 'effects'";
    if (effects.size() < kEffectKinds) {
        GetEngine().Fail(where + " needs one template per effect kind (" +
                         std::to_string(kEffectKinds) + "), the scene gives " +
                         std::to_string(effects.size()));
        return false;
    }
    for (std::size_t i = 0; i < kEffectKinds; ++i) {
        if (!effects[i]) {
            GetEngine().Fail(where + "[" + std::to_string(i) + "] names no template");
            return false;
        }
    }
    return true;
}

void EffectLoadingSystem::EffectCreate(const host::NodeRef& target, EffectType type) {
    const host::Node* node = target.Get();
    if (node == nullptr || node->IsDestroyed()) {
        return;
    }
    const int index = static_cast<int>(type);
    // Tested again because the kind is cast straight to an index and the list is a public field; a
    // request without a usable template is dropped.
    if (index < 0 || index >= static_cast<int>(effects.size()) || !effects[index]) {
        return;
    }
    glm::vec3 position = node->Position();
    // A zone at y = 1 gets its burst at y = 0.75.
    if (type == EffectType::Unlock) {
        position.y -= kUnlockDrop;
    }
    host::Engine& engine = GetEngine();
    const host::Instantiated effect = engine.TryInstantiate(effects[index]);
    if (!effect) {
        return;
    }
    // The position was copied and the instance has no parent, so a target that moves on does not
    // take the effect along.
    effect->SetPosition(position);
    engine.Destroy(*effect, kEffectLifetime);
}

LAPIDARY_REGISTER_COMPONENT(EffectLoadingSystem, "EffectLoadingSystem")
