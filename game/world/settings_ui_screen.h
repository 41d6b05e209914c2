/*
 * Holds the references through which other code reaches the settings panel's nodes and buttons.
 * Describe ties each private reference to a field name, and the getters resolve a reference when
 * called and hand out a plain pointer. The class itself listens to no clicks and shows or hides
 * nothing; that is left to whoever calls the getters.
 */
#pragma once
#include "framework/ui/ui_screen.h"
#include "host/ui/ui_button.h"
#include "host/ui/ui_image.h"
#include "host/ui/ui_label.h"

// The settings: a gear on the HUD that opens a panel of switches (full screen too, where that is
// the game's to choose) and "start over", which asks again before it does anything.
class SettingsUIScreen : public Ravlo::UIScreen {
public:
    static void Describe(host::Fields<SettingsUIScreen>& fields) {
        // The base's fields are added as well, since this Describe stands in for the one in
        // UIScreen.
        UIScreen::Describe(fields);
        // The strings are written apart from the members, so renaming a member leaves the
        // described name as it was.
        fields.Add("gearButton", &SettingsUIScreen::gearButton);
        fields.Add("panel", &SettingsUIScreen::panel);
        fields.Add("exitButton", &SettingsUIScreen::exitButton);
        fields.Add("soundButton", &SettingsUIScreen::soundButton);
        fields.Add("musicButton", &SettingsUIScreen::musicButton);
        fields.Add("vibrationButton", &SettingsUIScreen::vibrationButton);
        fields.Add("fullScreenRow", &SettingsUIScreen::fullScreenRow);
        fields.Add("fullScreenButton", &SettingsUIScreen::fullScreenButton);
        fields.Add("startOverButton", &SettingsUIScreen::startOverButton);
        fields.Add("confirm", &SettingsUIScreen::confirm);
        fields.Add("confirmButton", &SettingsUIScreen::confirmButton);
        fields.Add("cancelButton", &SettingsUIScreen::cancelButton);
    }

    // Like the other getters, this gives null when the reference points at nothing, so check the
    // result before use.
    host::UiButton* GearButton() const { return gearButton.Get(); }
    host::Node* Panel() const { return panel.Get(); }
    host::UiButton* ExitButton() const { return exitButton.Get(); }
    host::UiButton* SoundButton() const { return soundButton.Get(); }
    host::UiButton* MusicButton() const { return musicButton.Get(); }
    host::UiButton* VibrationButton() const { return vibrationButton.Get(); }
    // Shown only where the program offers the choice (a browser page on a phone).
    host::Node* FullScreenRow() const { return fullScreenRow.Get(); }
    host::UiButton* FullScreenButton() const { return fullScreenButton.Get(); }
    host::UiButton* StartOverButton() const { return startOverButton.Get(); }
    // The node of the confirming question as a whole, to show or hide; the button that accepts it
    // is ConfirmButton().
    host::Node* Confirm() const { return confirm.Get(); }
    host::UiButton* ConfirmButton() const { return confirmButton.Get(); }
    host::UiButton* CancelButton() const { return cancelButton.Get(); }

private:
    host::ComponentRef<host::UiButton> gearButton;
    host::NodeRef panel;
    host::ComponentRef<host::UiButton> exitButton;
    host::ComponentRef<host::UiButton> soundButton;
    host::ComponentRef<host::UiButton> musicButton;
    host::ComponentRef<host::UiButton> vibrationButton;
    host::NodeRef fullScreenRow;
    host::ComponentRef<host::UiButton> fullScreenButton;
    host::ComponentRef<host::UiButton> startOverButton;
    host::NodeRef confirm;
    host::ComponentRef<host::UiButton> confirmButton;
    host::ComponentRef<host::UiButton> cancelButton;
};
