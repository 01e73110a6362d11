#pragma once
// Sprites, cameras and the window's renderer (SDL2). Headless worlds keep the same state and draw
// nothing. Units: world units; a sprite's pixels map to units through its pixels-per-unit.
#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/fields.h"
#include "platform/math.h"

struct SDL_Renderer;
struct SDL_Window;

namespace uv {

/// Material of a sprite renderer: normal colours, or every opaque pixel drawn white (hit flash).
enum class Material { Normal = 0, White = 1 };

/// A rectangle of a PNG sheet in content/sprites/.
struct Sprite {
    std::string sheet;      // content path of the PNG, e.g. "sprites/player.png"
    int x = 0, y = 0, w = 0, h = 0;  // pixels in the sheet; w = 0 means the whole sheet
    Vec2 pivot{0.5f, 0.5f};  // 0..1 from the bottom-left corner
    float pixelsPerUnit = 16;
    bool operator==(const Sprite&) const = default;

    template <class V>
    void fields(V& v)
    {
        v("sheet", sheet);
        v("x", x);
        v("y", y);
        v("w", w);
        v("h", h);
        v("pivot", pivot);
        v("pixelsPerUnit", pixelsPerUnit);
    }
};

/// Draws one sprite at its object's transform.
class SpriteRenderer : public Component {
public:
    Sprite sprite;
    bool flipX = false;
    bool flipY = false;
    /// Size in world units; (0, 0) means the sprite's own size.
    Vec2 size;
    Color color;
    Material material = Material::Normal;
    std::string sortingLayer = "Default";
    int sortingOrder = 0;

    template <class V>
    void fields(V& v)
    {
        v("sprite", sprite);
        v("flipX", flipX);
        v("flipY", flipY);
        v("size", size);
        v("color", color);
        v("material", material);
        v("sortingLayer", sortingLayer);
        v("sortingOrder", sortingOrder);
    }

    void SetMaterial(Material m) { material = m; }
    /// The size drawn, in world units.
    Vec2 DrawSize() const;
};

/// A pixel-perfect camera: the view is centred on its object; `pixelsPerUnit` reference pixels
/// make one unit and the window scales that by a whole number.
class Camera : public Component {
public:
    float pixelsPerUnit = 16;
    /// Reference resolution in pixels; the window shows at least this much.
    int referenceWidth = 480;
    int referenceHeight = 270;
    /// The camera with the highest priority among active ones draws (rigs switch by priority).
    int priority = 0;
    Color background{0.09f, 0.08f, 0.11f, 1};

    template <class V>
    void fields(V& v)
    {
        v("pixelsPerUnit", pixelsPerUnit);
        v("referenceWidth", referenceWidth);
        v("referenceHeight", referenceHeight);
        v("priority", priority);
        v("background", background);
    }

    /// The active camera with the highest priority, or none.
    static Camera* Main();
    /// Shake offset in world units added to the view for this frame (feedback effects use it).
    void AddShake(Vec2 offset) { shake_ += offset; }
    Vec2 Shake() const { return shake_; }
    void ClearShake() { shake_ = {}; }

private:
    Vec2 shake_;
};

}  // namespace uv
