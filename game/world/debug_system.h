#pragma once
#include <functional>

#include "framework/systems/game_system_with_screen.h"
#include "framework/systems/i_initing.h"
#include "game/world/debug_ui_screen.h"
#include "game/world/game_data.h"

// The developer panel: shown only in a debug run, where its buttons open and close it and add
// money.
class DebugSystem : public Ravlo::GameSystemWithScreen<Ravlo::DebugUIScreen>,
                    public Ravlo::IIniting {
public:
    void OnInit() override;

    void OnClickDebugOpen(bool isStatus);
    void OnClickDebugMoney();

    static void Describe(host::Fields<DebugSystem>& fields) {
        Ravlo::GameSystem::Describe(fields);
        fields.Add("isDebug", &DebugSystem::isDebug);
    }

    // The run's --debug flag replaces the scene's value at init.
    bool isDebug = false;

private:
    void Bind(host::UiButton* button, int& listener, std::function<void()> action);

    int openListener = 0;
    int closeListener = 0;
    int moneyListener = 0;
};
