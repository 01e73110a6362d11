// The SDL window, its renderer, the events of each frame and screenshots.
#include "platform/render/window.h"

#include <SDL.h>
#include <SDL_image.h>

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/core/log.h"

namespace uv {
namespace {
/// UNDERVEIN_WINDOW_SIZE=<width>x<height> (e.g. 800x800) opens the window at that size, for tests,
/// screenshots and trying other screen shapes; a value that is not two sizes of 1 or more is
/// logged and the window keeps the size it was asked for.
void SizeFromEnvironment(int& width, int& height)
{
    const char* v = std::getenv("UNDERVEIN_WINDOW_SIZE");
    // An empty value counts as unset and gives no warning.
    if (v == nullptr || *v == '\0') return;
    const char* end = v + std::strlen(v);
    int w = 0, h = 0;
    auto [afterW, e1] = std::from_chars(v, end, w);
    // from_chars stops at the first character that is not part of the number: "800x600" gives w =
    // 800 with afterW on the 'x'. The end check comes before the dereference, and a number too
    // large for int fails through e1.
    bool ok = e1 == std::errc() && afterW != end && (*afterW == 'x' || *afterW == 'X');
    if (ok) {
        auto [afterH, e2] = std::from_chars(afterW + 1, end, h);
        // The second number must use up the rest of the text, so "800x600px" is refused, and so is
        // "0x600" for its zero width. The caller's width and height are written only after every
        // check has passed.
        ok = e2 == std::errc() && afterH == end && w >= 1 && h >= 1;
    }
    if (!ok) {
        log::Warn(std::string("UNDERVEIN_WINDOW_SIZE must be <width>x<height> such as 1280x720, not '") + v +
                  "'; the window opens at " + std::to_string(width) + "x" + std::to_string(height));
        return;
    }
    width = w;
    height = h;
}
}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error)
{
    // Each successful call is paired with the SDL_QuitSubSystem in the destructor, so the Window
    // is created only after this has succeeded.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    // Pixel art: scale with nearest pixels, never blur.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    int width = options.width, height = options.height;
    SizeFromEnvironment(width, height);
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                  height, flags);
    if (w->window_ == nullptr) {
        // Copied before returning, because the destructor makes further SDL calls that could
        // replace the message.
        error = SDL_GetError();
        return nullptr;  // the destructor leaves the video subsystem
    }
    const Uint32 sync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED | sync);
    // Falls back to software drawing when no accelerated renderer can be made, with the same vsync
    // request.
    if (w->renderer_ == nullptr)
        w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE | sync);
    if (w->renderer_ == nullptr) {
        error = SDL_GetError();
        return nullptr;  // the destructor closes the window
    }
    SDL_RendererInfo info;
    // The driver may not grant vsync, so the flag is read back from the renderer instead of taken
    // from the options.
    w->vsync_ =
        SDL_GetRendererInfo(w->renderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    if (options.fullscreen) w->SetFullscreen(true);
    // Attached last, so the render system never gets the renderer of a window that failed to open.
    render::AttachRenderer(w->renderer_);
    return w;
}

Window::~Window()
{
    // Another window may have attached its own renderer since, and that one must stay. Detaching
    // comes before the destruction below so that textures are dropped while their renderer still
    // exists.
    if (render::NativeRenderer() == renderer_) render::AttachRenderer(nullptr);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::PollEvents(const std::function<void(const SDL_Event&)>& each)
{
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        if (e.type == SDL_QUIT) closeRequested_ = true;
        // With several windows open, SDL sends SDL_QUIT only when the last one closes, so the
        // close event of this window is matched by its id.
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE &&
            e.window.windowID == SDL_GetWindowID(window_))
            closeRequested_ = true;
        // Key repeats are ignored, so holding F11 switches once instead of flickering.
        if (e.type == SDL_KEYDOWN && e.key.repeat == 0 && e.key.keysym.sym == SDLK_F11) ToggleFullscreen();
        if (each) each(e);
    }
}

void Window::SetFullscreen(bool fullscreen)
{
    // Compares with the window's real state, so asking for the current mode raises no event. A
    // failed switch raises none either.
    if (Fullscreen() == fullscreen) return;
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        FullscreenChanged().Invoke(fullscreen);
}

bool Window::Fullscreen() const
{
    // SDL_WINDOW_FULLSCREEN_DESKTOP contains this bit, so the test holds for the mode
    // SetFullscreen uses.
    return window_ != nullptr && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

Event<bool>& Window::FullscreenChanged()
{
    // One event shared by all windows, built on first use, so listeners can subscribe before a
    // window exists.
    static Event<bool> event;
    return event;
}

bool Window::SetVsync(bool vsync)
{
    if (SDL_RenderSetVSync(renderer_, vsync ? 1 : 0) != 0) return false;
    vsync_ = vsync;
    return true;
}

void Window::Present()
{
    SDL_RenderPresent(renderer_);
}

bool Window::SaveScreenshot(const std::string& path, std::string& error) const
{
    PixelSize size = Size();
    if (size.w <= 0 || size.h <= 0) {
        error = "the window has no drawable area";
        return false;
    }
    // The surface and the read below use the same format and the surface's own pitch, so the
    // pixels land in it without conversion.
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, size.w, size.h, 32, SDL_PIXELFORMAT_RGBA32);
    if (shot == nullptr) {
        error = SDL_GetError();
        return false;
    }
    bool ok =
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0;
    if (!ok) error = std::string("cannot read the frame back: ") + SDL_GetError();
    if (ok && IMG_SavePNG(shot, path.c_str()) != 0) {
        error = "cannot write " + path + ": " + IMG_GetError();
        ok = false;
    }
    // Reached after a failed read or write too, so the surface is freed on each path once it
    // exists.
    SDL_FreeSurface(shot);
    return ok;
}

PixelSize Window::Size() const
{
    PixelSize size;
    if (SDL_GetRendererOutputSize(renderer_, &size.w, &size.h) != 0) return {};
    return size;
}

}  // namespace uv
