#pragma once
// The game window (SDL2): created resizable with a vsync renderer, F11 toggles fullscreen,
// closing it asks the game to quit (Esc does not: the game uses it). While open, its renderer is
// the one the render system draws with (render::NativeRenderer()). UNDERVEIN_WINDOW_SIZE=<w>x<h>
// overrides the size it opens at (tests and screenshots of other screen shapes).
//
// Frame order of the window loop: PollEvents() → World::Step (render systems draw) → Present().
#include <SDL_events.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/core/event.h"
#include "platform/render/render.h"

namespace uv {

struct WindowOptions {
    std::string title = "Undervein";
    /// Size of the window in screen coordinates at start.
    int width = 960;
    int height = 540;
    bool vsync = true;
    bool resizable = true;
    bool fullscreen = false;
};

class Window {
public:
    /// Opens the window and its renderer and attaches the renderer to the render system. Returns
    /// none, with `error` set, when no window can be made (the video subsystem must be initialised).
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Takes every waiting event: handles closing and F11, then hands each event (those included)
    /// to `each`, in order (the game loop passes them to the input devices).
    void PollEvents(const std::function<void(const SDL_Event&)>& each = {});
    /// True once the window was closed (or the system asked the program to quit).
    bool CloseRequested() const { return closeRequested_; }

    /// Fullscreen at the desktop's resolution, or back to the window. Raises FullscreenChanged
    /// when the window changed.
    void SetFullscreen(bool fullscreen);
    /// As the window is now (whoever switched it).
    bool Fullscreen() const;
    void ToggleFullscreen() { SetFullscreen(!Fullscreen()); }
    /// Raised after SetFullscreen (F11 included) switched a window, with the new state.
    static Event<bool>& FullscreenChanged();
    /// Waits for the display's refresh when presenting. False when the driver refuses.
    bool SetVsync(bool vsync);
    bool Vsync() const { return vsync_; }

    /// Shows the frame drawn since the last Present.
    void Present();
    /// Writes the frame drawn so far (call it before Present) to `path` as a PNG of the full
    /// drawable size. False, with `error` set, when it cannot be read back or written.
    bool SaveScreenshot(const std::string& path, std::string& error) const;

    /// Drawable size in pixels (larger than the window size on high-density screens).
    PixelSize Size() const;
    SDL_Window* Native() const { return window_; }
    SDL_Renderer* Renderer() const { return renderer_; }

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool closeRequested_ = false;
    bool vsync_ = false;
};

}  // namespace uv
