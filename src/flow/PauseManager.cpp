/*
 * Freezes the game while the menu is enabled and turns its toggles and buttons into settings.
 * OnEnable first shows the current zoom, sound, quality and language on the widgets, then sets the
 * time scale to 0. The leaving methods restore the time before they raise static events for other
 * code to answer. Sound, quality and language choices act at once, whereas a zoom choice waits in
 * actPPU until saveOptions. Widgets are set without notifying, so that showing a state does not
 * count as the player choosing it.
 */
#include "flow/PauseManager.h"

#include <algorithm>

#include "flow/GameManager.h"
#include "flow/Settings.h"
#include "flow/UIManager.h"
#include "localization/LocalizationManager.h"
#include "platform/audio/audio.h"
#include "platform/core/app.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/render.h"

UV_REGISTER_COMPONENT(PauseManager);

void PauseManager::operations(uv::Operations<PauseManager>& ops)
{
    ops.Add("CloseZoom", &PauseManager::CloseZoom);
    ops.Add("MediumZoom", &PauseManager::MediumZoom);
    ops.Add("FarZoom", &PauseManager::FarZoom);
    ops.Add("saveOptions", &PauseManager::saveOptions);
    ops.Add("MuteSounds", &PauseManager::MuteSounds);
    ops.Add("MuteMusic", &PauseManager::MuteMusic);
    ops.Add("LowQuality", &PauseManager::LowQuality);
    ops.Add("MediumQuality", &PauseManager::MediumQuality);
    ops.Add("HighQuality", &PauseManager::HighQuality);
    ops.Add("SetLanguage", &PauseManager::SetLanguage);
    ops.Add("UnPause", &PauseManager::UnPause);
    ops.Add("OpenSettings", &PauseManager::OpenSettings);
    ops.Add("ReturnToBase", &PauseManager::ReturnToBase);
    ops.Add("QuitToMenu", &PauseManager::QuitToMenu);
}

// This event and the two below are shared by all pause menus and built on first use, so listeners
// can be added before a menu exists.
uv::Event<>& PauseManager::ReturnToBaseRequested()
{
    static uv::Event<> event;
    return event;
}

uv::Event<>& PauseManager::QuitToMenuRequested()
{
    static uv::Event<> event;
    return event;
}

uv::Event<>& PauseManager::UnPauseRequested()
{
    static uv::Event<> event;
    return event;
}

void PauseManager::OnEnable()
{
    ReadSettings();
    // The settings screen opened from this menu can change the language too.
    uv::Ref<PauseManager> self(this);
    languageListener_ = Corvanel::Localization::LocalizationManager::LanguageChanged().Add([self] {
        if (PauseManager* menu = self.Get()) menu->ShowLanguages();
    });
    ShowLeaveButtons();
    GetObject().GetWorld().time().timeScale = 0;
    // Records that this menu froze the time. Once a button has resumed it, OnDisable must not do
    // so again, or it would overwrite a time scale set in the meantime.
    holdsTime_ = true;
    if (GameManager* gm = GameManager::current()) gm->IsPause(true);
}

void PauseManager::OnDisable()
{
    Corvanel::Localization::LocalizationManager::LanguageChanged().Remove(languageListener_);
    // A menu that goes away without being resumed (replaced, or its scene unloaded) must not
    // leave the game frozen.
    if (holdsTime_) ResumeTime();
}

// Shared by the three leaving buttons and OnDisable. The scale goes to 1 whatever it was before
// the pause, and clearing holdsTime_ keeps OnDisable from repeating the step.
void PauseManager::ResumeTime()
{
    GetObject().GetWorld().time().timeScale = 1;
    holdsTime_ = false;
    if (GameManager* gm = GameManager::current()) gm->IsPause(false);
}

// A leave button shows only if something listens to its request. The count is taken when the menu
// is enabled, so a listener added later shows its button at the next enabling.
void PauseManager::ShowLeaveButtons()
{
    if (uv::Button* b = ReturnToBaseButton.Get()) b->GetObject().SetActive(ReturnToBaseRequested().Count() > 0);
    if (uv::Button* b = QuitToMenuButton.Get()) b->GetObject().SetActive(QuitToMenuRequested().Count() > 0);
}

// Shows one of three toggles as chosen. Missing toggles are skipped, so a menu may leave some out.
// A notifying set could call back into the handlers with isOn false while the choice is still
// being made.
void PauseManager::ShowChoice(uv::Toggle* on, uv::Toggle* off1, uv::Toggle* off2)
{
    if (on != nullptr) on->SetIsOnWithoutNotify(true);
    if (off1 != nullptr) off1->SetIsOnWithoutNotify(false);
    if (off2 != nullptr) off2->SetIsOnWithoutNotify(false);
}

void PauseManager::ShowLanguages()
{
    using Corvanel::Localization::LocalizationManager;
    if (uv::Dropdown* drop = languagesDrop.Get(); drop != nullptr && LocalizationManager::current() != nullptr) {
        const LocalizationManager& languages = *LocalizationManager::current();
        drop->ClearOptions();
        drop->AddOptions(languages.LanguageNames());
        // A negative index, which no option has, is shown as the first entry.
        drop->SetValueWithoutNotify(std::max(0, languages.CurrentIndex()));
    }
}

void PauseManager::ReadSettings()
{
    // Opening the menu is not a choice: until the player picks a zoom, saveOptions must not store
    // one.
    zoomChosen_ = false;
    // The fraction is cut off, so 32.5 would read as 32. Without a main camera actPPU keeps its
    // earlier value.
    if (uv::Camera* camera = uv::Camera::Main()) actPPU = static_cast<int>(camera->pixelsPerUnit);

    ShowLanguages();

    uv::Toggle* close = CloseToggle.Get();
    uv::Toggle* medium = MediumToggle.Get();
    uv::Toggle* far = FarToggle.Get();
    // A zoom equal to none of the three values leaves the toggles as they were.
    if (actPPU == CloseZoomValue)
        ShowChoice(close, medium, far);
    else if (actPPU == MediumZoomValue)
        ShowChoice(medium, close, far);
    else if (actPPU == FarZoomValue)
        ShowChoice(far, close, medium);

    auto& mixer = uv::AudioMixer::Of(GetObject().GetWorld());
    float level = 0;
    // An "on" toggle means audible. It is on only when the level equals soundVolume exactly, which
    // is what MuteMusic writes; a level in between shows as off. If the mixer cannot give the
    // value, the toggle is left alone.
    if (uv::Toggle* music = musicToggle.Get(); music != nullptr && mixer.GetFloat("MusicVolume", level)) {
        music->SetIsOnWithoutNotify(level == soundVolume);
    }
    if (uv::Toggle* sound = soundToggle.Get(); sound != nullptr && mixer.GetFloat("SfxVolume", level)) {
        sound->SetIsOnWithoutNotify(level == soundVolume);
    }

    uv::Toggle* low = LowQualityToggle.Get();
    uv::Toggle* mid = MediumQualityToggle.Get();
    uv::Toggle* high = HighQualityToggle.Get();
    const int quality = uv::app::QualityLevel();
    if (quality == lowQuality)
        ShowChoice(low, mid, high);
    else if (quality == mediumQuality)
        ShowChoice(mid, low, high);
    else if (quality == highQuality)
        ShowChoice(high, low, mid);
}

// Common path of the three zoom handlers. Say close is chosen and medium is pressed: the call with
// isOn true puts the medium value in actPPU, marks the choice and turns the other two off.
// Pressing medium again arrives with isOn false while actPPU already equals its value, so the
// toggle goes back on. An "off" call for a zoom that is not chosen does nothing.
void PauseManager::ChooseZoom(bool isOn, int value, uv::Toggle* self, uv::Toggle* other1, uv::Toggle* other2)
{
    if (isOn) {
        actPPU = value;
        zoomChosen_ = true;
        ShowChoice(self, other1, other2);
    } else if (actPPU == value && self != nullptr) {
        // The chosen zoom cannot be switched off: one of the three is always chosen.
        self->SetIsOnWithoutNotify(true);
    }
}

void PauseManager::CloseZoom(bool isOn)
{
    ChooseZoom(isOn, CloseZoomValue, CloseToggle.Get(), MediumToggle.Get(), FarToggle.Get());
}
void PauseManager::MediumZoom(bool isOn)
{
    ChooseZoom(isOn, MediumZoomValue, MediumToggle.Get(), CloseToggle.Get(), FarToggle.Get());
}
void PauseManager::FarZoom(bool isOn)
{
    ChooseZoom(isOn, FarZoomValue, FarToggle.Get(), CloseToggle.Get(), MediumToggle.Get());
}

void PauseManager::saveOptions()
{
    // actPPU may hold just what ReadSettings took from the camera, so it is stored only after a
    // pick. The camera is set in both cases.
    if (zoomChosen_) Settings::Set(Setting::Zoom, actPPU);
    if (uv::Camera* camera = uv::Camera::Main())
        camera->pixelsPerUnit = static_cast<float>(actPPU);
    else
        uv::log::Warn("PauseManager: no main camera to zoom");
}

// Works in both directions, following the toggle: on stores 100 and sets the mixer to soundVolume,
// off stores 0 and sets it to muteVolume. A missing toggle counts as off.
void PauseManager::MuteSounds()
{
    const uv::Toggle* sound = soundToggle.Get();
    const bool on = sound != nullptr && sound->IsOn();
    Settings::Set(Setting::EffectsVolume, on ? 100 : 0);
    uv::AudioMixer::Of(GetObject().GetWorld()).SetFloat("SfxVolume", on ? soundVolume : muteVolume);
}

// The same steps as MuteSounds, on the music toggle, setting and mixer value.
void PauseManager::MuteMusic()
{
    const uv::Toggle* music = musicToggle.Get();
    const bool on = music != nullptr && music->IsOn();
    Settings::Set(Setting::MusicVolume, on ? 100 : 0);
    uv::AudioMixer::Of(GetObject().GetWorld()).SetFloat("MusicVolume", on ? soundVolume : muteVolume);
}

// Differs from ChooseZoom in storing and applying the level at once. The level in use is therefore
// asked from the application, with no pending value kept here.
void PauseManager::ChooseQuality(bool isOn, int level, uv::Toggle* self, uv::Toggle* other1,
                                 uv::Toggle* other2)
{
    if (isOn) {
        Settings::Set(Setting::Quality, level);
        uv::app::SetQualityLevel(level, true);
        ShowChoice(self, other1, other2);
    } else if (uv::app::QualityLevel() == level && self != nullptr) {
        // The quality in use cannot be switched off: one of the three is always chosen.
        self->SetIsOnWithoutNotify(true);
    }
}

void PauseManager::LowQuality(bool isOn)
{
    ChooseQuality(isOn, lowQuality, LowQualityToggle.Get(), MediumQualityToggle.Get(),
                  HighQualityToggle.Get());
}
void PauseManager::MediumQuality(bool isOn)
{
    ChooseQuality(isOn, mediumQuality, MediumQualityToggle.Get(), LowQualityToggle.Get(),
                  HighQualityToggle.Get());
}
void PauseManager::HighQuality(bool isOn)
{
    ChooseQuality(isOn, highQuality, HighQualityToggle.Get(), LowQualityToggle.Get(),
                  MediumQualityToggle.Get());
}

void PauseManager::SetLanguage(int index)
{
    // The pause menu's choice is remembered like the settings screen's: the player expects the
    // language to stay.
    if (auto* languages = Corvanel::Localization::LocalizationManager::current())
        languages->ChooseLanguage(index);
    else
        uv::log::Info("PauseManager: no localization manager; language " + std::to_string(index) + " stays");
}

void PauseManager::OpenSettings()
{
    UIManager* ui = UIManager::current();
    if (ui == nullptr) {
        uv::log::Error("PauseManager: no interface manager, the settings cannot open");
        return;
    }
    // Time is not resumed here: opening the settings does not end the pause.
    ui->LoadAditive(SETTINGS_SCREEN);
}

// Time runs again before the listeners are called, so they can rely on a scale of 1. A listener
// may also disable this menu, since holdsTime_ is already clear. Listeners of the shared event
// come first, then this menu's own onUnPause.
void PauseManager::UnPause()
{
    ResumeTime();
    UnPauseRequested().Invoke();
    onUnPause.Invoke();
}

void PauseManager::ReturnToBase()
{
    // Resumed before the request, as in UnPause, so that whatever answers it does not start in
    // frozen time.
    ResumeTime();
    ReturnToBaseRequested().Invoke();
}

void PauseManager::QuitToMenu()
{
    ResumeTime();
    QuitToMenuRequested().Invoke();
}
