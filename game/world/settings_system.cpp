/*
 * Runs the settings panel: it loads the stored choices, applies them to sound and haptics, and
 * wires the panel's buttons to its handlers. A switch flips a value, applies it, stores it and
 * redraws, in that order. Full screen is the exception, as the engine's own choice object holds it
 * instead of the settings record. Starting over goes through a second, confirming panel, and only
 * its yes sets the save aside and restarts the game.
 */
#include "game/world/settings_system.h"

#include "framework/bootstrap/bootstrap.h"
#include "game/world/panel_tweens.h"
#include "host/app/engine.h"
#include "host/app/full_screen_choice.h"
#include "host/scene/node.h"
#include "host/sound/sounds.h"
#include "host/store/haptics.h"
#include "host/store/key_value_store.h"
#include "host/ui/ui_image.h"
#include "host/ui/ui_label.h"
#include "host/ui/ui_rect.h"

void SettingsSystem::OnInit() {
    const std::optional<std::string> stored = GetEngine().Store().GetString(settingsKey);
    settings = GameSettings::Parse(stored.value_or(""));
    // Comes before the screen check, so the stored choices take effect even in a scene without a
    // settings panel.
    Apply();
    const SettingsUIScreen* panel = screen.Get();
    if (panel == nullptr) {
        return;
    }
    Bind(panel->GearButton(), gearListener, [](SettingsSystem& s) { s.OnClickGear(); });
    Bind(panel->ExitButton(), exitListener, [](SettingsSystem& s) { s.OnClickExit(); });
    Bind(panel->SoundButton(), soundListener,
         [](SettingsSystem& s) { s.OnClickSwitch(Switch::Sound); });
    Bind(panel->MusicButton(), musicListener,
         [](SettingsSystem& s) { s.OnClickSwitch(Switch::Music); });
    Bind(panel->VibrationButton(), vibrationListener,
         [](SettingsSystem& s) { s.OnClickSwitch(Switch::Vibration); });
    Bind(panel->FullScreenButton(), fullScreenListener,
         [](SettingsSystem& s) { s.OnClickSwitch(Switch::FullScreen); });
    // Fits the layout to whether the choice is offered, while the panel is not yet open to the
    // player.
    ShowFullScreenRow(*panel, GetEngine().GetFullScreenChoice().Offered());
    Bind(panel->StartOverButton(), startOverListener,
         [](SettingsSystem& s) { s.OnClickStartOver(); });
    Bind(panel->ConfirmButton(), confirmListener,
         [](SettingsSystem& s) { s.OnClickConfirm(true); });
    Bind(panel->CancelButton(), cancelListener, [](SettingsSystem& s) { s.OnClickConfirm(false); });
    if (host::Node* node = panel->Panel()) {
        node->SetActive(false);
    }
    Refresh();
}

// Puts one action on a button and keeps the listener's id in the caller's field, which is how a
// later call finds the old listener to remove. A missing button is skipped, so a panel may leave
// some out.
void SettingsSystem::Bind(host::UiButton* button, int& listener,
                          std::function<void(SettingsSystem&)> action) {
    if (button == nullptr) {
        return;
    }
    // A second init of the state must not answer each press twice.
    button->onClick.RemoveListener(listener);
    // The button may outlive this system, so the listener looks it up at each press and does
    // nothing once it is gone.
    const host::ComponentRef<SettingsSystem> self(this);
    listener = button->onClick.AddListener([self, action = std::move(action)] {
        if (SettingsSystem* system = self.Get()) {
            action(*system);
        }
    });
}

void SettingsSystem::OnClickGear() {
    const SettingsUIScreen* panel = screen.Get();
    host::Node* node = panel != nullptr ? panel->Panel() : nullptr;
    if (node == nullptr) {
        return;
    }
    // A question left open when the panel was last closed must not be there when it opens again.
    if (host::Node* confirm = panel->Confirm()) {
        confirm->SetActive(false);
    }
    // Redrawn before it is shown, so the panel never appears with outdated switches.
    Refresh();
    node->SetActive(true);
    PanelTweens::PopIn(GetEngine(), *node);
}

// The panel stays active while it shrinks and is switched off only when the tween ends. Pressing
// exit on a panel already hidden does nothing.
void SettingsSystem::OnClickExit() {
    const SettingsUIScreen* panel = screen.Get();
    host::Node* node = panel != nullptr ? panel->Panel() : nullptr;
    if (node == nullptr || !node->ActiveSelf()) {
        return;
    }
    // Holds a reference, as the node may be gone by the time the tween completes.
    PanelTweens::PopOut(GetEngine(), *node, [closing = node->Ref()] {
        if (host::Node* target = closing.Get()) {
            target->SetActive(false);
        }
    });
}

void SettingsSystem::OnClickSwitch(Switch which) {
    switch (which) {
        case Switch::Sound:
            settings.sound = !settings.sound;
            break;
        case Switch::Music:
            settings.music = !settings.music;
            break;
        case Switch::Vibration:
            settings.vibration = !settings.vibration;
            break;
        // Leaves early: the wanted state lives in the engine's choice object, so there is nothing
        // to apply or write to the settings record here.
        case Switch::FullScreen: {
            host::FullScreenChoice& choice = GetEngine().GetFullScreenChoice();
            choice.SetWanted(!choice.Wanted());
            Refresh();
            return;
        }
    }
    Apply();
    GetEngine().Store().SetString(settingsKey, settings.ToText());
    Refresh();
}

void SettingsSystem::OnClickStartOver() {
    const SettingsUIScreen* panel = screen.Get();
    if (host::Node* confirm = panel != nullptr ? panel->Confirm() : nullptr) {
        confirm->SetActive(true);
        PanelTweens::PopIn(GetEngine(), *confirm);
    }
}

// Answers the question for both buttons. Either way it is hidden at once, without a pop-out; no
// leaves the settings panel open behind it.
void SettingsSystem::OnClickConfirm(bool startOver) {
    const SettingsUIScreen* panel = screen.Get();
    if (host::Node* confirm = panel != nullptr ? panel->Confirm() : nullptr) {
        confirm->SetActive(false);
    }
    if (!startOver) {
        return;
    }
    host::KeyValueStore& store = GetEngine().Store();
    // The record set aside is the game as the player leaves it, written out in full first.
    Ravlo::BootstrapContext& game = Ravlo::Bootstrap::Of(GetEngine());
    // The order matters: the save has to be written and flushed before it is set aside, and the
    // save listeners cleared before the restart, or the old progress could come back.
    game.SaveGame();
    store.Flush();
    store.SetAside(saveKey, "startover");
    // Nothing of the old game may be saved over the new record on the way out.
    game.OnSaveEvent.Clear();
    game.GameRestart(sceneIndex);
}

// The row takes its place above "start over", and the panel grows by it, so that nothing
// stands in an empty row where the choice is not offered.
void SettingsSystem::ShowFullScreenRow(const SettingsUIScreen& panel, bool shown) {
    host::Node* row = panel.FullScreenRow();
    // Nothing moves when the row is already as asked. The steps below are relative, so running
    // them twice for the same state would grow the panel twice.
    if (row == nullptr || row->ActiveSelf() == shown) {
        return;
    }
    row->SetActive(shown);
    // With a rowStep of 80, say, showing the row makes a card 600 high 680 and moves "start over"
    // by 80; hiding it takes both back.
    const float step = shown ? rowStep : -rowStep;
    if (auto* card =
            panel.Panel() != nullptr ? panel.Panel()->GetComponent<host::UiRect>() : nullptr) {
        card->size.y += step;
    }
    host::UiButton* startOver = panel.StartOverButton();
    if (auto* rect =
            startOver != nullptr ? startOver->GetNode().GetComponent<host::UiRect>() : nullptr) {
        rect->position.y += step;
    }
}

// Pushes all three values each time, whichever one changed, so init and the switches can share it.
void SettingsSystem::Apply() {
    host::Engine& engine = GetEngine();
    engine.GetSounds().SetEffectsOn(settings.sound);
    engine.GetSounds().SetMusicOn(settings.music);
    engine.GetHaptics().SetEnabled(settings.vibration);
}

// Redraws every switch from the state it stands for; full screen is read from the engine, the
// others from the settings.
void SettingsSystem::Refresh() {
    const SettingsUIScreen* panel = screen.Get();
    if (panel == nullptr) {
        return;
    }
    ShowSwitch(panel->SoundButton(), settings.sound);
    ShowSwitch(panel->MusicButton(), settings.music);
    ShowSwitch(panel->VibrationButton(), settings.vibration);
    ShowSwitch(panel->FullScreenButton(), GetEngine().GetFullScreenChoice().Wanted());
}

// Picture and label are each optional: a button without one of them still shows its state through
// the other.
void SettingsSystem::ShowSwitch(host::UiButton* button, bool on) {
    if (button == nullptr) {
        return;
    }
    if (host::UiImage* image = button->GetNode().GetComponent<host::UiImage>()) {
        (on ? onPicture : offPicture).ShowOn(*image);
    }
    if (host::UiLabel* label = button->GetNode().GetComponentInChildren<host::UiLabel>(true)) {
        label->text = on ? "On" : "Off";
    }
}

LAPIDARY_REGISTER_COMPONENT(SettingsSystem, "SettingsSystem")
