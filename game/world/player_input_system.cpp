#include "game/world/player_input_system.h"

#include "host/scene/scene.h"

void PlayerInputSystem::OnInit() {
    joystick = GetScene().FindComponent<host::Joystick>();
}

void PlayerInputSystem::OnUpdate() {
    const host::Joystick* stick = joystick.Get();
    // Without a stick the last direction stands, as a scripted or remote source may set it.
    if (stick == nullptr || game == nullptr) {
        return;
    }
    game->direction = glm::vec3(stick->Horizontal(), 0, stick->Vertical());
}

LAPIDARY_REGISTER_COMPONENT(PlayerInputSystem, "PlayerInputSystem")
