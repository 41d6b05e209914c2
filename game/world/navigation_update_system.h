#pragma once
#include "framework/systems/game_system.h"
#include "framework/systems/i_initing.h"

// Builds the walkable mesh for customers and assistants at the start of play, reports that
// play started, and marks the first launch in the save record.
class NavigationUpdateSystem : public Ravlo::GameSystem, public Ravlo::IIniting {
public:
    void OnInit() override;
    void OnDestroy() override;

    // The argument is not read: every request rebuilds the whole mesh.
    void NavigationUpdate(bool isUpdate);

    static void Describe(host::Fields<NavigationUpdateSystem>& fields) {
        Ravlo::GameSystem::Describe(fields);
    }

private:
    int listenerId = 0;
};
