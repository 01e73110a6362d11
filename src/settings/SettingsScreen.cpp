/*
 * Shows the stored settings on sliders, switches and choices, and writes the player's changes back
 * to Settings. Controls are filled without notifying, so showing a value does not store it again.
 * Two panels share the screen, the settings and the key bindings, and ShowPanel swaps them and
 * moves the focus. Cancel steps back one layer at a time: an open wait for a key, then the
 * bindings panel, then the screen itself. The rebinding screen's note of the frame in which a wait
 * ended keeps one press from closing two layers.
 */
#include "settings/SettingsScreen.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "flow/UIManager.h"
#include "localization/LocalizationManager.h"
#include "localization/Text.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "settings/RebindingScreen.h"
#include "settings/StepChooser.h"

UV_REGISTER_COMPONENT(SettingsScreen);

namespace {

void ShowSlider(const uv::Ref<uv::Slider>& slider, const uv::Ref<uv::Label>& label, Setting setting)
{
    const int value = Settings::Get(setting);
    if (uv::Slider* s = slider.Get()) {
        // The range comes from Settings, not from the slider's own setup, and is set before the
        // value so that the value is placed within the right limits.
        const Settings::Range r = Settings::RangeOf(setting);
        s->minValue = static_cast<float>(r.min);
        s->maxValue = static_cast<float>(r.max);
        s->wholeNumbers = true;
        s->SetValueWithoutNotify(static_cast<float>(value));
    }
    if (uv::Label* l = label.Get()) l->SetText(std::to_string(value) + " %");
}

// The words of a switch, by key: on or off, held or toggled.
constexpr const char* kOn = "settings.on";
constexpr const char* kOff = "settings.off";
constexpr const char* kHold = "settings.hold";
constexpr const char* kToggle = "settings.toggle";

void ShowSwitch(const uv::Ref<uv::Toggle>& toggle, const uv::Ref<uv::Label>& text, bool on, const char* onKey,
                const char* offKey)
{
    // Set without notifying, so showing a setting does not come back as a change made by the
    // player.
    if (uv::Toggle* t = toggle.Get()) t->SetIsOnWithoutNotify(on);
    if (uv::Label* l = text.Get()) l->SetText(Corvanel::Localization::Text(on ? onKey : offKey));
}

/// Stores an on/off setting chosen on the screen and shows it.
void StoreSwitch(Setting setting, const uv::Ref<uv::Toggle>& toggle, const uv::Ref<uv::Label>& text, bool on,
                 const char* onKey, const char* offKey)
{
    Settings::Set(setting, on ? 1 : 0);
    ShowSwitch(toggle, text, on, onKey, offKey);
}

// Makes three toggles act as one choice. Each may be null, and none of them notifies, so the two
// switched off do not call their handlers in turn.
void ShowOne(uv::Toggle* on, uv::Toggle* off1, uv::Toggle* off2)
{
    if (on != nullptr) on->SetIsOnWithoutNotify(true);
    if (off1 != nullptr) off1->SetIsOnWithoutNotify(false);
    if (off2 != nullptr) off2->SetIsOnWithoutNotify(false);
}

void StoreSlider(Setting setting, float value, const uv::Ref<uv::Label>& label)
{
    // Rounds to the nearest whole number, so 49.6 is stored as 50. The label then reads the
    // setting back and shows what was kept, not what the slider sent.
    Settings::Set(setting, static_cast<int>(std::lround(value)));
    if (uv::Label* l = label.Get()) l->SetText(std::to_string(Settings::Get(setting)) + " %");
}

}  // namespace

void SettingsScreen::operations(uv::Operations<SettingsScreen>& ops)
{
    ops.Add("SetMusicVolume", &SettingsScreen::SetMusicVolume);
    ops.Add("SetEffectsVolume", &SettingsScreen::SetEffectsVolume);
    ops.Add("SetInterfaceScale", &SettingsScreen::SetInterfaceScale);
    ops.Add("SetTouchControlsSize", &SettingsScreen::SetTouchControlsSize);
    ops.Add("SetTouchControlsOpacity", &SettingsScreen::SetTouchControlsOpacity);
    ops.Add("CloseZoom", &SettingsScreen::CloseZoom);
    ops.Add("MediumZoom", &SettingsScreen::MediumZoom);
    ops.Add("FarZoom", &SettingsScreen::FarZoom);
    ops.Add("LowQuality", &SettingsScreen::LowQuality);
    ops.Add("MediumQuality", &SettingsScreen::MediumQuality);
    ops.Add("HighQuality", &SettingsScreen::HighQuality);
    ops.Add("SetFullscreen", &SettingsScreen::SetFullscreen);
    ops.Add("SetScreenShake", &SettingsScreen::SetScreenShake);
    ops.Add("SetRumble", &SettingsScreen::SetRumble);
    ops.Add("SetAttackHold", &SettingsScreen::SetAttackHold);
    ops.Add("SetMineHold", &SettingsScreen::SetMineHold);
    ops.Add("StepLanguage", &SettingsScreen::StepLanguage);
    ops.Add("SetShowFps", &SettingsScreen::SetShowFps);
    ops.Add("OpenControls", &SettingsScreen::OpenControls);
    ops.Add("CloseControls", &SettingsScreen::CloseControls);
    ops.Add("Back", &SettingsScreen::Back);
    ops.Add("Cancel", &SettingsScreen::Cancel);
}

void SettingsScreen::OnEnable()
{
    ShowSettings();
    ShowPanel(false);
    // The language is chosen on this screen: its switches' words follow at once.
    uv::Ref<SettingsScreen> self(this);
    // Only the switches and the language name are shown again, because the sliders' labels hold
    // just a number and a percent sign. The handle is checked at each call in case the screen is
    // gone.
    languageListener_ = Corvanel::Localization::LocalizationManager::LanguageChanged().Add([self] {
        if (SettingsScreen* screen = self.Get()) {
            screen->ShowSwitches();
            screen->ShowLanguage();
        }
    });
}

void SettingsScreen::OnDisable()
{
    Corvanel::Localization::LocalizationManager::LanguageChanged().Remove(languageListener_);
}

void SettingsScreen::ShowSettings()
{
    ShowSlider(musicSlider, musicValue, Setting::MusicVolume);
    ShowSlider(effectsSlider, effectsValue, Setting::EffectsVolume);
    ShowSlider(interfaceScaleSlider, interfaceScaleValue, Setting::InterfaceScale);
    ShowSlider(touchSizeSlider, touchSizeValue, Setting::TouchControlsSize);
    ShowSlider(touchOpacitySlider, touchOpacityValue, Setting::TouchControlsOpacity);
    ShowSwitches();
    ShowChoices();
    ShowLanguage();
}

void SettingsScreen::ShowSwitches()
{
    ShowSwitch(fullscreenToggle, fullscreenText, Settings::Get(Setting::Fullscreen) != 0, kOn, kOff);
    ShowSwitch(screenShakeToggle, screenShakeText, Settings::Get(Setting::ScreenShake) != 0, kOn, kOff);
    ShowSwitch(rumbleToggle, rumbleText, Settings::Get(Setting::Rumble) != 0, kOn, kOff);
    ShowSwitch(attackHoldToggle, attackHoldText, Settings::Get(Setting::AttackHold) != 0, kHold, kToggle);
    ShowSwitch(mineHoldToggle, mineHoldText, Settings::Get(Setting::MineHold) != 0, kHold, kToggle);
    ShowSwitch(showFpsToggle, showFpsText, Settings::Get(Setting::ShowFps) != 0, kOn, kOff);
}

void SettingsScreen::ShowLanguage()
{
    using Corvanel::Localization::LocalizationManager;
    StepChooser* chooser = languageChooser.Get();
    const LocalizationManager* languages = LocalizationManager::current();
    if (chooser == nullptr || languages == nullptr) return;
    const std::vector<std::string> names = languages->LanguageNames();
    // A negative index, meaning no current language in the list, is shown as the first one.
    const int index = std::max(0, languages->CurrentIndex());
    // The bound also covers an empty list of names, where index 0 would be out of range.
    if (uv::Label* label = chooser->value.Get(); label != nullptr && index < static_cast<int>(names.size()))
        label->SetText(names[static_cast<size_t>(index)]);
}

void SettingsScreen::StepLanguage(int by)
{
    auto* languages = Corvanel::Localization::LocalizationManager::current();
    if (languages == nullptr) {
        uv::log::Info("SettingsScreen: no localization manager; the language stays");
        return;
    }
    const int count = languages->LanguageCount();
    // Without languages the remainder below would divide by zero.
    if (count == 0) return;
    const int from = std::max(0, languages->CurrentIndex());
    // Wraps at both ends. The inner remainder can be negative, so count is added before the second
    // one: with 3 languages, -1 from index 0 gives (-1 + 3) % 3 = 2, and +1 from index 2 gives 0.
    languages->ChooseLanguage(((from + by) % count + count) % count);
    ShowLanguage();
}

void SettingsScreen::ShowChoices()
{
    // Zoom 0 is the scene's own: the camera's value then tells which choice is nearest to it.
    int zoom = Settings::Get(Setting::Zoom);
    if (zoom == 0) {
        const uv::Camera* camera = uv::Camera::Main();
        // Without a camera to ask, the medium choice is shown.
        zoom = camera != nullptr ? static_cast<int>(camera->pixelsPerUnit) : MediumZoomValue;
    }
    uv::Toggle* close = closeZoomToggle.Get();
    uv::Toggle* medium = mediumZoomToggle.Get();
    uv::Toggle* far = farZoomToggle.Get();
    // The limits lie halfway between neighbouring values. A zoom exactly on the upper limit counts
    // as close, one exactly on the lower limit as far.
    if (zoom >= (CloseZoomValue + MediumZoomValue) / 2)
        ShowOne(close, medium, far);
    else if (zoom > (MediumZoomValue + FarZoomValue) / 2)
        ShowOne(medium, close, far);
    else
        ShowOne(far, close, medium);

    uv::Toggle* low = lowQualityToggle.Get();
    uv::Toggle* mid = mediumQualityToggle.Get();
    uv::Toggle* high = highQualityToggle.Get();
    // The numbers match those stored by LowQuality, MediumQuality and HighQuality; anything other
    // than 0 or 1 shows as high.
    switch (Settings::Get(Setting::Quality)) {
        case 0: ShowOne(low, mid, high); break;
        case 1: ShowOne(mid, low, high); break;
        default: ShowOne(high, low, mid); break;
    }
}

void SettingsScreen::SetMusicVolume(float percent) { StoreSlider(Setting::MusicVolume, percent, musicValue); }
void SettingsScreen::SetEffectsVolume(float percent) { StoreSlider(Setting::EffectsVolume, percent, effectsValue); }
void SettingsScreen::SetInterfaceScale(float percent)
{
    StoreSlider(Setting::InterfaceScale, percent, interfaceScaleValue);
}
void SettingsScreen::SetTouchControlsSize(float percent)
{
    StoreSlider(Setting::TouchControlsSize, percent, touchSizeValue);
}
void SettingsScreen::SetTouchControlsOpacity(float percent)
{
    StoreSlider(Setting::TouchControlsOpacity, percent, touchOpacityValue);
}

void SettingsScreen::ChooseZoom(bool isOn, int value)
{
    // One choice is always on: switching the chosen one off turns it back on.
    if (isOn) Settings::Set(Setting::Zoom, value);
    // Runs in both cases: after a choice it clears the other two toggles, and after a switch-off
    // it restores the stored one.
    ShowChoices();
}
void SettingsScreen::CloseZoom(bool isOn) { ChooseZoom(isOn, CloseZoomValue); }
void SettingsScreen::MediumZoom(bool isOn) { ChooseZoom(isOn, MediumZoomValue); }
void SettingsScreen::FarZoom(bool isOn) { ChooseZoom(isOn, FarZoomValue); }

// Works as ChooseZoom does: a switch-off stores nothing, and the toggles are set again from the
// stored level.
void SettingsScreen::ChooseQuality(bool isOn, int level)
{
    if (isOn) Settings::Set(Setting::Quality, level);
    ShowChoices();
}
void SettingsScreen::LowQuality(bool isOn) { ChooseQuality(isOn, 0); }
void SettingsScreen::MediumQuality(bool isOn) { ChooseQuality(isOn, 1); }
void SettingsScreen::HighQuality(bool isOn) { ChooseQuality(isOn, 2); }

void SettingsScreen::SetFullscreen(bool isOn) { StoreSwitch(Setting::Fullscreen, fullscreenToggle, fullscreenText, isOn, kOn, kOff); }
void SettingsScreen::SetScreenShake(bool isOn) { StoreSwitch(Setting::ScreenShake, screenShakeToggle, screenShakeText, isOn, kOn, kOff); }
void SettingsScreen::SetRumble(bool isOn) { StoreSwitch(Setting::Rumble, rumbleToggle, rumbleText, isOn, kOn, kOff); }
void SettingsScreen::SetAttackHold(bool isOn) { StoreSwitch(Setting::AttackHold, attackHoldToggle, attackHoldText, isOn, kHold, kToggle); }
void SettingsScreen::SetMineHold(bool isOn) { StoreSwitch(Setting::MineHold, mineHoldToggle, mineHoldText, isOn, kHold, kToggle); }
void SettingsScreen::SetShowFps(bool isOn) { StoreSwitch(Setting::ShowFps, showFpsToggle, showFpsText, isOn, kOn, kOff); }

// Read from the panel itself, so no separate flag has to be kept in step. Without a panel the
// controls count as closed.
bool SettingsScreen::ControlsOpen() const
{
    const uv::Object* panel = controlsPanel.Get();
    return panel != nullptr && panel->ActiveSelf();
}

void SettingsScreen::ShowPanel(bool controls)
{
    if (uv::Object* p = settingsPanel.Get()) p->SetActive(!controls);
    // Switched before the focus is chosen: ButtonOf finds a button only after the rebinding
    // screen's OnEnable has built its rows.
    if (uv::Object* p = controlsPanel.Get()) p->SetActive(controls);
    uv::World& world = GetObject().GetWorld();
    if (controls) {
        if (RebindingScreen* r = rebinding.Get()) {
            // Without a map the list is empty and the focus stays where it was.
            for (const auto& row : r->Mapping() != nullptr ? r->Mapping()->RebindRows() : std::vector<InputMapping::Row>{}) {
                // Takes the first row that has a keyboard button; a row without one is passed
                // over.
                if (uv::Button* b = r->ButtonOf(row.KeyboardSlot())) {
                    uv::ui::SetFocus(world, b);
                    break;
                }
            }
        }
    } else if (uv::Selectable* s = settingsFirst.Get()) {
        uv::ui::SetFocus(world, s);
    }
}

void SettingsScreen::OpenControls() { ShowPanel(true); }

void SettingsScreen::CloseControls()
{
    // Leaving the panel gives up an open wait, so the next key pressed is not bound behind the
    // settings.
    if (RebindingScreen* r = rebinding.Get()) r->CancelRebind();
    ShowPanel(false);
    // Overrides the focus ShowPanel has just put on the first setting, returning the player to the
    // button that opened the controls.
    if (uv::Selectable* s = controlsButton.Get()) uv::ui::SetFocus(GetObject().GetWorld(), s);
}

void SettingsScreen::Back()
{
    // The press that has just bound or cancelled a key may also arrive here as a menu action, and
    // must not close the screen.
    if (RebindingScreen* r = rebinding.Get(); r != nullptr && r->EndedThisFrame()) return;
    UIManager* ui = UIManager::current();
    // When this screen is the canvas the UIManager holds, it is closed through the manager;
    // otherwise it removes its own object below.
    if (ui != nullptr && ui->ActAditiveCanvas.Get() == &GetObject()) {
        ui->CloseAditive();
        return;
    }
    GetObject().GetWorld().Destroy(&GetObject());
}

void SettingsScreen::Cancel()
{
    RebindingScreen* r = rebinding.Get();
    // If the wait already ended in this frame, CancelRebind does nothing and the press is simply
    // used up. Without the second test, an Escape that Update had already handled would go on to
    // close the panel.
    if (r != nullptr && (r->Waiting() || r->EndedThisFrame())) {
        r->CancelRebind();
        return;
    }
    // With the controls open, the first Cancel returns to the settings and the next one leaves the
    // screen.
    if (ControlsOpen())
        CloseControls();
    else
        Back();
}
