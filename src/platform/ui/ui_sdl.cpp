// The window's pointer events for the interface: SDL mouse and finger events turned into the
// pointer inputs of ui.h, in the renderer's pixels.
#include <SDL.h>

#include <map>

#include "platform/core/world.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"

namespace uv::ui {
namespace {
/// Pointer ids of the fingers that are down, by SDL's finger id.
struct Fingers {
    // An entry lives from the finger's press to its release, so one touch keeps one pointer id
    // throughout.
    std::map<SDL_FingerID, int> ids;
    int Assign(SDL_FingerID finger)
    {
        // A second press of a finger that is already down keeps its id.
        if (auto it = ids.find(finger); it != ids.end()) return it->second;
        // Takes the lowest free number: with 0 and 2 in use, the next finger gets 1.
        int id = 0;
        auto taken = [this](int candidate) {
            for (const auto& entry : ids) {
                if (entry.second == candidate) return true;
            }
            return false;
        };
        while (taken(id)) ++id;
        ids[finger] = id;
        return id;
    }
};

/// Window coordinates to renderer pixels (they differ on high-density screens).
Vec2 WindowToScreen(Uint32 windowId, int x, int y)
{
    Vec2 p{static_cast<float>(x), static_cast<float>(y)};
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    // Without a window, or with an empty size below, the coordinates go through unscaled.
    if (window == nullptr) return p;
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    const PixelSize screen = render::ScreenSize();
    if (w <= 0 || h <= 0 || screen.w <= 0 || screen.h <= 0) return p;
    // In a window 800 wide drawn at 1600 pixels, x = 100 becomes 200.
    return {p.x * static_cast<float>(screen.w) / static_cast<float>(w), p.y * static_cast<float>(screen.h) / static_cast<float>(h)};
}

int ButtonOf(Uint8 sdlButton)
{
    // SDL numbers the middle button before the right one, while pointer events count left, right,
    // middle. Other buttons give -1, which the caller drops.
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

Vec2 FingerPosition(const SDL_TouchFingerEvent& f)
{
    // SDL reports fingers as fractions of the window, so they scale straight to renderer pixels
    // without WindowToScreen.
    const PixelSize screen = render::ScreenSize();
    return {f.x * static_cast<float>(screen.w), f.y * static_cast<float>(screen.h)};
}
}  // namespace

// Returns true when the event was passed on as pointer input, and false when it was ignored.
bool FeedSdlEvent(World& world, const SDL_Event& event)
{
    switch (event.type) {
        case SDL_MOUSEMOTION:
            // SDL also makes mouse events out of touches. The finger cases below handle those, and
            // without this test one touch would act twice.
            if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
            PointerMove(world, kMousePointerId, WindowToScreen(event.motion.windowID, event.motion.x, event.motion.y));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) return false;
            const int button = ButtonOf(event.button.button);
            if (button < 0) return false;
            const Vec2 at = WindowToScreen(event.button.windowID, event.button.x, event.button.y);
            if (event.type == SDL_MOUSEBUTTONDOWN) PointerDown(world, kMousePointerId, at, button);
            else PointerUp(world, kMousePointerId, at, button);
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // The reverse case: touches that SDL makes out of the mouse have already arrived as
            // mouse events.
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
            auto& fingers = world.Service<Fingers>();
            const Vec2 at = FingerPosition(event.tfinger);
            if (event.type == SDL_FINGERDOWN) {
                // Only a press assigns an id, so a move or release of an unknown finger is ignored
                // below.
                PointerDown(world, fingers.Assign(event.tfinger.fingerId), at, 0);
                return true;
            }
            auto it = fingers.ids.find(event.tfinger.fingerId);
            if (it == fingers.ids.end()) return false;
            if (event.type == SDL_FINGERMOTION) {
                PointerMove(world, it->second, at);
            } else {
                PointerUp(world, it->second, at, 0);
                // Erased after PointerUp, which still needs the id. From here on another finger
                // may take it.
                fingers.ids.erase(it);
            }
            return true;
        }
        case SDL_WINDOWEVENT:
            if (event.window.event != SDL_WINDOWEVENT_LEAVE) return false;
            // No more motion arrives once the mouse is outside the window, so hovering has to be
            // ended explicitly.
            PointerLeave(world, kMousePointerId);
            return true;
        default: return false;
    }
}

}  // namespace uv::ui
