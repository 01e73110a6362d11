// Rumble of feedback effects: gamepads through SDL's game-controller rumble, or else the device's
// own haptic motors (phones). Nothing happens while those parts of SDL are not running (headless).
#include <SDL.h>

#include <algorithm>
#include <map>

#include "platform/animation/feedback.h"

namespace uv::feedback {
namespace {

/// Haptic devices opened so far, by device index; kept open for the run.
std::map<int, SDL_Haptic*>& OpenHaptics()
{
    static std::map<int, SDL_Haptic*> opened;
    return opened;
}

bool RumbleControllers(Uint16 level, Uint32 ms)
{
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return false;
    bool any = false;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        SDL_GameController* pad = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
        if (pad != nullptr && SDL_GameControllerRumble(pad, level, level, ms) == 0) any = true;
    }
    return any;
}

void RumbleHaptics(float strength, Uint32 ms)
{
    // Only in a run with a window: tests and the headless runner never start SDL.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (SDL_WasInit(SDL_INIT_HAPTIC) == 0 && SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return;
    for (int i = 0; i < SDL_NumHaptics(); ++i) {
        auto& opened = OpenHaptics();
        auto it = opened.find(i);
        if (it == opened.end()) {
            SDL_Haptic* h = SDL_HapticOpen(i);
            if (h != nullptr && (SDL_HapticRumbleSupported(h) != SDL_TRUE || SDL_HapticRumbleInit(h) != 0)) {
                SDL_HapticClose(h);
                h = nullptr;
            }
            it = opened.emplace(i, h).first;
        }
        if (it->second != nullptr) SDL_HapticRumblePlay(it->second, strength, ms);
    }
}

}  // namespace

void Rumble(float strength, float seconds)
{
    strength = std::clamp(strength, 0.0f, 1.0f);
    const auto ms = static_cast<Uint32>(std::clamp(seconds, 0.0f, 60.0f) * 1000.0f + 0.5f);
    if (ms == 0 || strength <= 0) return;
    if (RumbleControllers(static_cast<Uint16>(strength * 65535.0f), ms)) return;
    RumbleHaptics(strength, ms);
}

void StopRumble()
{
    RumbleControllers(0, 0);
    for (auto& [index, h] : OpenHaptics()) {
        if (h != nullptr) SDL_HapticRumbleStop(h);
    }
}

}  // namespace uv::feedback
