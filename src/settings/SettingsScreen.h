#pragma once
// The settings screen (canvas UICanvas/SettingsScreen), shown as the interface manager's overlay
// over the main menu or the pause menu: volume sliders, zoom, quality, full screen, screen shake,
// rumble, touch-control size and opacity, interface scale, hold or toggle for Attack and Mine, the
// language (loaded at once and remembered, as the pause menu's), a Controls button to the rebinding panel, and Back. It shows the stored settings when it opens and
// stores each change at once (Settings::Set), which the SettingsApplier then applies.
//
// Back closes the overlay, so the menu it was opened from has the focus again; Cancel (Escape, the
// east button) goes back from the rebinding panel to the settings, and from the settings out.
#include <string>

#include "flow/Settings.h"
#include "platform/content/registry.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"
#include "platform/ui/ui.h"

class RebindingScreen;
class StepChooser;

class SettingsScreen : public uv::Component {
public:
    /// The camera's pixels per unit of the three zoom choices (those of the pause menu).
    int CloseZoomValue = 24;
    int MediumZoomValue = 16;
    int FarZoomValue = 12;

    uv::Ref<uv::Slider> musicSlider;
    uv::Ref<uv::Label> musicValue;
    uv::Ref<uv::Slider> effectsSlider;
    uv::Ref<uv::Label> effectsValue;
    uv::Ref<uv::Slider> interfaceScaleSlider;
    uv::Ref<uv::Label> interfaceScaleValue;
    uv::Ref<uv::Slider> touchSizeSlider;
    uv::Ref<uv::Label> touchSizeValue;
    uv::Ref<uv::Slider> touchOpacitySlider;
    uv::Ref<uv::Label> touchOpacityValue;
    uv::Ref<uv::Toggle> closeZoomToggle;
    uv::Ref<uv::Toggle> mediumZoomToggle;
    uv::Ref<uv::Toggle> farZoomToggle;
    uv::Ref<uv::Toggle> lowQualityToggle;
    uv::Ref<uv::Toggle> mediumQualityToggle;
    uv::Ref<uv::Toggle> highQualityToggle;
    uv::Ref<uv::Toggle> fullscreenToggle;
    uv::Ref<uv::Label> fullscreenText;
    uv::Ref<uv::Toggle> screenShakeToggle;
    uv::Ref<uv::Label> screenShakeText;
    uv::Ref<uv::Toggle> rumbleToggle;
    uv::Ref<uv::Label> rumbleText;
    uv::Ref<uv::Toggle> attackHoldToggle;
    uv::Ref<uv::Label> attackHoldText;
    uv::Ref<uv::Toggle> mineHoldToggle;
    uv::Ref<uv::Label> mineHoldText;
    /// The language row: steps through the localization manager's languages.
    uv::Ref<StepChooser> languageChooser;
    uv::Ref<uv::Toggle> showFpsToggle;
    uv::Ref<uv::Label> showFpsText;
    /// The two panels: the settings, and the controls (rebinding).
    uv::ObjectRef settingsPanel;
    uv::ObjectRef controlsPanel;
    uv::Ref<RebindingScreen> rebinding;
    /// Focused when each panel shows.
    uv::Ref<uv::Selectable> settingsFirst;
    uv::Ref<uv::Selectable> controlsButton;

    template <class V>
    void fields(V& v)
    {
        v("CloseZoomValue", CloseZoomValue);
        v("MediumZoomValue", MediumZoomValue);
        v("FarZoomValue", FarZoomValue);
        v("musicSlider", musicSlider);
        v("musicValue", musicValue);
        v("effectsSlider", effectsSlider);
        v("effectsValue", effectsValue);
        v("interfaceScaleSlider", interfaceScaleSlider);
        v("interfaceScaleValue", interfaceScaleValue);
        v("touchSizeSlider", touchSizeSlider);
        v("touchSizeValue", touchSizeValue);
        v("touchOpacitySlider", touchOpacitySlider);
        v("touchOpacityValue", touchOpacityValue);
        v("closeZoomToggle", closeZoomToggle);
        v("mediumZoomToggle", mediumZoomToggle);
        v("farZoomToggle", farZoomToggle);
        v("lowQualityToggle", lowQualityToggle);
        v("mediumQualityToggle", mediumQualityToggle);
        v("highQualityToggle", highQualityToggle);
        v("fullscreenToggle", fullscreenToggle);
        v("fullscreenText", fullscreenText);
        v("screenShakeToggle", screenShakeToggle);
        v("screenShakeText", screenShakeText);
        v("rumbleToggle", rumbleToggle);
        v("rumbleText", rumbleText);
        v("attackHoldToggle", attackHoldToggle);
        v("attackHoldText", attackHoldText);
        v("mineHoldToggle", mineHoldToggle);
        v("mineHoldText", mineHoldText);
        v("languageChooser", languageChooser);
        v("showFpsToggle", showFpsToggle);
        v("showFpsText", showFpsText);
        v("settingsPanel", settingsPanel);
        v("controlsPanel", controlsPanel);
        v("rebinding", rebinding);
        v("settingsFirst", settingsFirst);
        v("controlsButton", controlsButton);
    }
    static void operations(uv::Operations<SettingsScreen>& ops);

    void SetMusicVolume(float percent);
    void SetEffectsVolume(float percent);
    void SetInterfaceScale(float percent);
    void SetTouchControlsSize(float percent);
    void SetTouchControlsOpacity(float percent);
    void CloseZoom(bool isOn);
    void MediumZoom(bool isOn);
    void FarZoom(bool isOn);
    void LowQuality(bool isOn);
    void MediumQuality(bool isOn);
    void HighQuality(bool isOn);
    void SetFullscreen(bool isOn);
    void SetScreenShake(bool isOn);
    void SetRumble(bool isOn);
    void SetAttackHold(bool isOn);
    void SetMineHold(bool isOn);
    /// Loads and remembers the language `by` steps from the current one (round the list).
    void StepLanguage(int by);
    void SetShowFps(bool isOn);

    /// Shows the rebinding panel in place of the settings.
    void OpenControls();
    /// Back from the rebinding panel to the settings.
    void CloseControls();
    /// Closes the screen: the menu below has the focus again.
    void Back();
    /// Cancel of the canvas: stops a rebinding that waits for a key, else closes the rebinding
    /// panel, else the screen.
    void Cancel();

    bool ControlsOpen() const;
    /// Shows every stored setting in the widgets (without storing anything).
    void ShowSettings();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    /// The words of the on/off and hold/toggle switches, in the current language.
    void ShowSwitches();
    void ChooseZoom(bool isOn, int value);
    void ChooseQuality(bool isOn, int level);
    void ShowChoices();
    void ShowLanguage();
    void ShowPanel(bool controls);

    uv::ListenerId languageListener_;
};
