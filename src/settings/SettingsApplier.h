#pragma once
// Applies the player's settings (flow/Settings.h) when it starts and again on every change: the
// volumes to the mixer's "MusicVolume" and "SfxVolume", the zoom to the main camera of every scene
// that starts (a zoom of 0 leaves the scene's own), the quality level, full screen (a windowed game
// only; F11 is remembered as the setting), camera shake and rumble of the feedback players, and
// the interface scale. The touch controls and hold-or-toggle are applied by their own owners,
// which read the settings themselves.
//
// It lives in the lasting services scene (LoadinScene), on an object kept across scenes.
#include "flow/Settings.h"
#include "platform/content/registry.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"
#include "platform/render/render.h"

class SettingsApplier : public uv::Component {
public:
    template <class V>
    void fields(V&)
    {
    }

    /// The mixer level of a volume: 0 % is silence (-80 dB), 100 % is 0 dB, and in between the
    /// level follows the square of the fraction (40·log10), so the slider's middle sounds about half
    /// as loud.
    static float VolumeDecibels(int percent);

    /// Applies every setting now.
    void ApplyAll();
    /// Applies one setting now.
    void Apply(Setting setting);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ApplyZoom(uv::Camera* camera);
    uv::Ref<uv::Camera> zoomed_;
    uv::ListenerId changed_;
    uv::ListenerId fullscreenKey_;
};
