/*
 * Carries stored settings over to the mixer, camera, window, feedback and interface. Enabling
 * applies them all once, and a listener then applies each one that changes. Update watches for a
 * new main camera, which needs the zoom again. Full screen also runs the other way: a switch made
 * at the window is written back to the settings.
 */
#include "settings/SettingsApplier.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/animation/feedback.h"
#include "platform/audio/audio.h"
#include "platform/core/app.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/render/window.h"
#include "platform/ui/ui.h"

UV_REGISTER_COMPONENT(SettingsApplier);

namespace {
constexpr float kSilence = -80;

/// Full screen at the desktop's resolution, or back to the window; nothing without a window.
void ApplyFullscreen(bool on)
{
    SDL_Renderer* renderer = uv::render::NativeRenderer();
    SDL_Window* window = renderer != nullptr ? SDL_RenderGetWindow(renderer) : nullptr;
    if (window == nullptr) return;
    const bool now = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
    // Ends the round trip of a switch made at the window: when the setting comes back here, the
    // window is already in that state.
    if (now == on) return;
    if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        uv::log::Warn(std::string("Settings: full screen could not change: ") + SDL_GetError());
}
}  // namespace

float SettingsApplier::VolumeDecibels(int percent)
{
    // Handled first because the logarithm of zero is minus infinity.
    if (percent <= 0) return kSilence;
    const float fraction = static_cast<float>(std::min(percent, 100)) / 100.0f;
    // 50 % gives about -12 dB and 1 % about -80 dB, so the curve meets the silence level at its
    // lower end.
    return std::max(kSilence, 40.0f * std::log10(fraction));
}

void SettingsApplier::OnEnable()
{
    ApplyAll();
    changed_ = Settings::Changed().Add([self = uv::Ref<SettingsApplier>(this)](Setting s) {
        if (SettingsApplier* a = self.Get()) a->Apply(s);
    });
    // F11 switches the window itself; the choice lasts like one made on the settings screen.
    fullscreenKey_ = uv::Window::FullscreenChanged().Add([](bool on) { Settings::Set(Setting::Fullscreen, on ? 1 : 0); });
}

void SettingsApplier::OnDisable()
{
    Settings::Changed().Remove(changed_);
    uv::Window::FullscreenChanged().Remove(fullscreenKey_);
}

void SettingsApplier::ApplyAll()
{
    // Relies on the Setting values running from 0 to kCount - 1 without gaps.
    for (std::size_t i = 0; i < Settings::kCount; ++i) Apply(static_cast<Setting>(i));
}

void SettingsApplier::Apply(Setting setting)
{
    uv::World& world = GetObject().GetWorld();
    const int value = Settings::Get(setting);
    switch (setting) {
        case Setting::MusicVolume: uv::AudioMixer::Of(world).SetFloat("MusicVolume", VolumeDecibels(value)); break;
        case Setting::EffectsVolume: uv::AudioMixer::Of(world).SetFloat("SfxVolume", VolumeDecibels(value)); break;
        case Setting::Zoom: ApplyZoom(uv::Camera::Main()); break;
        case Setting::Quality:
            if (uv::app::QualityLevel() != value) uv::app::SetQualityLevel(value, true);
            break;
        case Setting::Fullscreen: ApplyFullscreen(value != 0); break;
        case Setting::ScreenShake: uv::feedback::SetShakeEnabled(world, value != 0); break;
        case Setting::Rumble:
            // Stops a rumble already running before the switch goes off.
            if (value == 0 && uv::feedback::RumbleEnabled(world)) uv::feedback::StopRumble();
            uv::feedback::SetRumbleEnabled(world, value != 0);
            break;
        case Setting::InterfaceScale: uv::ui::SetInterfaceScale(static_cast<float>(value) / 100.0f); break;
        // Read by their owners: the touch controls, the player's attack and mining.
        case Setting::TouchControlsSize:
        case Setting::TouchControlsOpacity:
        case Setting::AttackHold:
        case Setting::MineHold:
        case Setting::ShowFps: break;
    }
}

void SettingsApplier::ApplyZoom(uv::Camera* camera)
{
    // Remembered even when the zoom is 0 or the camera null, so Update does not call again until
    // the main camera changes.
    zoomed_ = camera;
    const int zoom = Settings::Get(Setting::Zoom);
    if (camera != nullptr && zoom > 0) camera->pixelsPerUnit = static_cast<float>(zoom);
}

void SettingsApplier::Update()
{
    // A scene with a camera of its own has started.
    uv::Camera* camera = uv::Camera::Main();
    if (camera != zoomed_.Get()) ApplyZoom(camera);
}
