#pragma once
// The pause menu: view distance (zoom), music and effects on or off, graphics quality and language,
// and a Settings button to the full settings screen. The menu is spawned each time the pause opens,
// so it reads the current settings when it becomes active. Its choices are stored as the player's
// settings (flow/Settings.h), so they last to the next start: the zoom when the options are saved
// (Resume), music and effects on as 100 % and off as 0 %, the quality at once. While it is open game
// time stands still (time scale 0).
//
// Resuming (`UnPause`) raises `UnPauseRequested()`, a process-wide event the player listens to for
// its pause toggle (movement state, the joystick canvas of the place), and the menu's own
// `onUnPause` hook; then game time runs again.
#include <string>

#include "platform/content/registry.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"
#include "platform/ui/ui.h"

class PauseManager : public uv::Component {
public:
    /// Layout name of the settings screen's canvas, shown as the interface manager's overlay.
    static constexpr const char* SETTINGS_SCREEN = "SettingsScreen";

    /// Chosen zoom: the camera's reference pixels per unit.
    int actPPU = 16;
    int CloseZoomValue = 24;
    int MediumZoomValue = 16;
    int FarZoomValue = 12;
    uv::Ref<uv::Toggle> CloseToggle;
    uv::Ref<uv::Toggle> MediumToggle;
    uv::Ref<uv::Toggle> FarToggle;
    /// Mixer levels (decibels) for off and for on.
    float muteVolume = -80;
    float soundVolume = 0;
    uv::Ref<uv::Toggle> soundToggle;
    uv::Ref<uv::Toggle> musicToggle;
    /// Quality level index of each choice.
    int lowQuality = 0;
    int mediumQuality = 1;
    int highQuality = 2;
    uv::Ref<uv::Toggle> LowQualityToggle;
    uv::Ref<uv::Toggle> MediumQualityToggle;
    uv::Ref<uv::Toggle> HighQualityToggle;
    uv::Ref<uv::Dropdown> languagesDrop;
    /// "Return to base" and "Quit to menu": shown only while something answers their request (the
    /// main menu's settings, which reuse this menu, have neither).
    uv::Ref<uv::Button> ReturnToBaseButton;
    uv::Ref<uv::Button> QuitToMenuButton;
    /// Raised by UnPause, after UnPauseRequested().
    uv::EventHook onUnPause;

    template <class V>
    void fields(V& v)
    {
        v("actPPU", actPPU);
        v("CloseZoomValue", CloseZoomValue);
        v("MediumZoomValue", MediumZoomValue);
        v("FarZoomValue", FarZoomValue);
        v("CloseToggle", CloseToggle);
        v("MediumToggle", MediumToggle);
        v("FarToggle", FarToggle);
        v("muteVolume", muteVolume);
        v("soundVolume", soundVolume);
        v("soundToggle", soundToggle);
        v("musicToggle", musicToggle);
        v("lowQuality", lowQuality);
        v("mediumQuality", mediumQuality);
        v("highQuality", highQuality);
        v("LowQualityToggle", LowQualityToggle);
        v("MediumQualityToggle", MediumQualityToggle);
        v("HighQualityToggle", HighQualityToggle);
        v("languagesDrop", languagesDrop);
        v("ReturnToBaseButton", ReturnToBaseButton);
        v("QuitToMenuButton", QuitToMenuButton);
        v("onUnPause", onUnPause);
    }
    static void operations(uv::Operations<PauseManager>& ops);

    void CloseZoom(bool isOn);
    void MediumZoom(bool isOn);
    void FarZoom(bool isOn);
    /// Applies the chosen zoom to the main camera.
    void saveOptions();
    void MuteSounds();
    void MuteMusic();
    void LowQuality(bool isOn);
    void MediumQuality(bool isOn);
    void HighQuality(bool isOn);
    /// Loads language `index` of the localization manager's list and remembers it. The drop-down
    /// shows that list and the language in force when the menu opens; without a manager it keeps
    /// the options authored in the menu.
    void SetLanguage(int index);
    /// Shows the settings screen over the pause menu; its Back returns here.
    void OpenSettings();
    /// Closes the pause: raises UnPauseRequested() and onUnPause, and lets game time run again.
    void UnPause();

    /// True while this menu holds game time still.
    bool HoldsTime() const { return holdsTime_; }

    /// Raised by every pause menu's UnPause. The player's pause toggle listens here.
    static uv::Event<>& UnPauseRequested();

    /// The menu's "Return to base" and "Quit to menu": the player saves the game, closes the pause
    /// and changes scene (to the base, or to the main menu). Without a player they only let game
    /// time run again.
    void ReturnToBase();
    void QuitToMenu();
    /// Raised by ReturnToBase and QuitToMenu. The player answers them.
    static uv::Event<>& ReturnToBaseRequested();
    static uv::Event<>& QuitToMenuRequested();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    /// Switches one of three exclusive toggles on and the others off, without notification.
    static void ShowChoice(uv::Toggle* on, uv::Toggle* off1, uv::Toggle* off2);
    void ChooseZoom(bool isOn, int value, uv::Toggle* self, uv::Toggle* other1, uv::Toggle* other2);
    void ChooseQuality(bool isOn, int level, uv::Toggle* self, uv::Toggle* other1, uv::Toggle* other2);
    void ReadSettings();
    /// Fills the language drop-down from the localization manager and shows the language in force.
    void ShowLanguages();
    void ShowLeaveButtons();
    void ResumeTime();

    bool holdsTime_ = false;
    uv::ListenerId languageListener_;
    /// A zoom was chosen since the menu opened: saveOptions stores it.
    bool zoomChosen_ = false;
};
