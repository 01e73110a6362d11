// The render system: at Phase::Render it picks the main camera, clears the window, fills the view
// with the camera's background and draws every sprite renderer and tile layer in sorting order. Headless (no
// renderer attached) it only records the view and clears the camera shake.
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/render/render.h"
#include "platform/render/render_internal.h"
#include "platform/tilemap/tilemap.h"

namespace uv::render {
namespace {
// Not owned here: whoever attaches a renderer also destroys it, and must detach it first. Null
// means headless.
SDL_Renderer* g_renderer = nullptr;
PixelSize g_headlessSize{960, 540};

class RenderSystem final : public System {
public:
    void Run(World& world) override
    {
        auto& state = world.Service<RenderState>();
        SDL_Renderer* renderer = g_renderer;
        if (renderer != nullptr) {
            SDL_RenderSetClipRect(renderer, nullptr);
            // Cleared before the camera lookup, so a frame without a main camera shows black
            // instead of the previous picture.
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
        }
        Camera* cam = Camera::Main();
        if (cam == nullptr) {
            // Forget the old view, so that LastView() reports none instead of one that is no
            // longer drawn.
            state.lastView.reset();
            return;
        }
        const PixelSize screenSize = ScreenSize();
        // The shake offset goes into the stored view, so LastView() matches what is on screen,
        // while MainView() computes the view without it.
        const View view = ComputeView(*cam, cam->GetObject().Position() + cam->Shake(), screenSize);
        state.lastView = view;
        // Done once the view has used the offsets and before the headless return, so shakes do not
        // carry over to the next frame there either.
        ClearShakes(world, state);
        if (renderer == nullptr || screenSize.w <= 0 || screenSize.h <= 0) return;

        std::vector<Component*> order;
        try {
            order = DrawOrder(world);
        } catch (const ContentError& e) {
            // The order stays empty after a failure, so the background is still drawn. The flag is
            // never reset, so this system logs the problem once and not every frame.
            if (!layersFailed_) log::Error(std::string("sprites not drawn: ") + e.what());
            layersFailed_ = true;
        }
        const Color& bg = cam->background;
        SDL_SetRenderDrawColor(renderer, ColorChannel(bg.r), ColorChannel(bg.g), ColorChannel(bg.b), 255);
        const SDL_Rect vp{view.viewport.x, view.viewport.y, view.viewport.w, view.viewport.h};
        SDL_RenderFillRect(renderer, &vp);
        // The clip is set after the background fill and lifted after the last item, so drawing
        // done later is not cut to this view.
        SDL_RenderSetClipRect(renderer, &vp);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        const PixelRect screen{0, 0, screenSize.w, screenSize.h};
        for (Component* item : order) {
            if (auto* sprite = dynamic_cast<SpriteRenderer*>(item))
                DrawSprite(renderer, view, *sprite, screen);
            else if (auto* tiles = dynamic_cast<Tilemap*>(item))
                DrawTilemap(renderer, view, *tiles, screen);
        }
        SDL_RenderSetClipRect(renderer, nullptr);
    }

private:
    static void ClearShakes(World& world, RenderState& state)
    {
        // Covers each registered camera, not just the main one; an id that no longer resolves to a
        // camera is skipped.
        for (ComponentId id : state.cameras) {
            if (auto* c = dynamic_cast<Camera*>(world.Resolve(id))) c->ClearShake();
        }
    }
    bool layersFailed_ = false;
};

UV_WORLD_INSTALLER([](World& world) {
    world.Service<RenderState>();
    world.AddSystem(Phase::Render, std::make_shared<RenderSystem>());
});
}  // namespace

SDL_Renderer* NativeRenderer()
{
    return g_renderer;
}

PixelSize ScreenSize()
{
    if (g_renderer == nullptr) return g_headlessSize;
    PixelSize size;
    if (SDL_GetRendererOutputSize(g_renderer, &size.w, &size.h) != 0) return {};
    return size;
}

void SetHeadlessScreenSize(PixelSize size)
{
    g_headlessSize = size;
}

void AttachRenderer(SDL_Renderer* renderer)
{
    if (renderer == g_renderer) return;
    // SDL textures belong to the renderer that made them, so they are dropped while the old
    // renderer is still the current one.
    DropTextures();
    g_renderer = renderer;
}

}  // namespace uv::render
