#pragma once
#include "framework/systems/game_system.h"
#include "framework/systems/i_initing.h"
#include "framework/systems/i_updating.h"
#include "game/world/game_data.h"
#include "host/input/joystick.h"

// Hands the stick's two readings to the movement as GameData.direction, once a frame.
class PlayerInputSystem : public Ravlo::GameSystem,
                          public Ravlo::IIniting,
                          public Ravlo::IUpdating {
public:
    void OnInit() override;
    void OnUpdate() override;

    static void Describe(host::Fields<PlayerInputSystem>& fields) {
        Ravlo::GameSystem::Describe(fields);
    }

    host::ComponentRef<host::Joystick> joystick;
};
