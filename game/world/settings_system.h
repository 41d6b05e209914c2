#pragma once
#include <functional>
#include <string>

#include "framework/systems/game_system_with_screen.h"
#include "framework/systems/i_initing.h"
#include "game/world/game_data.h"
#include "game/world/game_settings.h"
#include "game/world/settings_ui_screen.h"
#include "host/ui/ui_picture.h"

// The settings panel: switches for sound, music and vibration, applied at once and stored
// under their own key; full screen where the program offers that choice, which the program
// keeps; and "start over", which sets the game's record aside as a file and restarts the scene
// on a new one.
class SettingsSystem : public Ravlo::GameSystemWithScreen<SettingsUIScreen>,
                       public Ravlo::IIniting {
public:
    enum class Switch { Sound, Music, Vibration, FullScreen };

    void OnInit() override;

    void OnClickGear();
    void OnClickExit();
    void OnClickSwitch(Switch which);
    void OnClickStartOver();
    void OnClickConfirm(bool startOver);

    const GameSettings& Settings() const { return settings; }

    static void Describe(host::Fields<SettingsSystem>& fields) {
        Ravlo::GameSystem::Describe(fields);
        fields.Add("settingsKey", &SettingsSystem::settingsKey);
        fields.Add("saveKey", &SettingsSystem::saveKey);
        fields.Add("sceneIndex", &SettingsSystem::sceneIndex);
        fields.Add("onPicture", &SettingsSystem::onPicture);
        fields.Add("offPicture", &SettingsSystem::offPicture);
        fields.Add("rowStep", &SettingsSystem::rowStep);
    }

    std::string settingsKey = "settingsKey";
    std::string saveKey = "saveKey";  // the game's record, set aside on "start over"
    int sceneIndex = 0;
    host::UiPicture onPicture{"panel", {0.36f, 0.78f, 0.36f, 1}};
    host::UiPicture offPicture{"panel", {0.62f, 0.62f, 0.64f, 1}};
    float rowStep = 98;  // pixels from one row to the next: what the full-screen row adds

private:
    void ShowFullScreenRow(const SettingsUIScreen& panel, bool shown);
    void Apply();
    void Refresh();
    void ShowSwitch(host::UiButton* button, bool on);
    void Bind(host::UiButton* button, int& listener, std::function<void(SettingsSystem&)> action);

    GameSettings settings;
    int gearListener = 0;
    int exitListener = 0;
    int soundListener = 0;
    int musicListener = 0;
    int vibrationListener = 0;
    int fullScreenListener = 0;
    int startOverListener = 0;
    int confirmListener = 0;
    int cancelListener = 0;
};
