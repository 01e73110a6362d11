#pragma once
// Sprites, cameras and the window's renderer (SDL2). Headless worlds keep the same state and draw
// nothing. Units: world units; a sprite's pixels map to units through its pixels-per-unit.
//
// Drawing order of sprite renderers and tile layers: sorting layer (the ordered list in
// content/render/sorting_layers.json), then sorting order (lower first), then height (a higher y
// is further back, top-down look), then sprites in the order they were enabled before tile layers
// in the order they were made.
//
// The render system runs at Phase::Render: it clears the window, draws the main camera's view and
// leaves the frame unpresented, so that later Phase::Render systems (the interface) draw on top and
// the game loop presents after World::Step.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/content/fields.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

struct SDL_Renderer;
struct SDL_Window;

namespace uv {

class World;

/// Material of a sprite renderer: normal colours, or every opaque pixel drawn white (hit flash).
/// In content: "Normal" or "White" (or 0 and 1).
enum class Material { Normal = 0, White = 1 };

/// A rectangle of a PNG sheet in content/sprites/.
struct Sprite {
    /// Content path of the PNG, e.g. "sprites/player.png"; "" draws nothing.
    std::string sheet;
    /// The rectangle in the sheet, pixels from its top-left corner; w = 0 means the whole sheet.
    int x = 0, y = 0, w = 0, h = 0;
    /// The point placed at the object's position: 0..1 of the rectangle from its bottom-left corner.
    Vec2 pivot{0.5f, 0.5f};
    /// Sheet pixels per world unit.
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

/// Sprites in content are checked when read: the sheet must be a readable PNG and the rectangle
/// must lie inside it; the error names the file and the field.
template <>
struct FieldTraits<Sprite> {
    static void Read(const Json& j, Sprite& out, FieldReader& r);
    static OrderedJson Write(const Sprite& v) { return WriteRecord(v); }
};

template <>
struct FieldTraits<Material> {
    static void Read(const Json& j, Material& out, FieldReader& r);
    static OrderedJson Write(Material m) { return m == Material::White ? "White" : "Normal"; }
};

/// Draws one sprite at its object's transform (position at the pivot, rotation, scale; a negative
/// scale mirrors).
class SpriteRenderer : public Component {
public:
    /// The picture; an empty sheet draws nothing.
    Sprite sprite;
    /// Mirror left-right / top-bottom about the pivot.
    bool flipX = false;
    bool flipY = false;
    /// Size in world units; (0, 0) means the sprite's own size.
    Vec2 size;
    /// Tint multiplied into the sprite's colours (the white material keeps only its alpha).
    Color color;
    /// White draws every opaque pixel white (hit flash).
    Material material = Material::Normal;
    /// A name from content/render/sorting_layers.json; an unknown name is checked when read from
    /// content and drawn on "Default" (with a warning) when set by code.
    std::string sortingLayer = "Default";
    /// Order inside the sorting layer: higher draws on top.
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
        if constexpr (std::is_same_v<V, FieldReader>) CheckSortingLayer(v, sortingLayer);
    }

    /// Takes effect on the next drawn frame.
    void SetMaterial(Material m) { material = m; }
    /// The size drawn before the object's scale, in world units: `size`, or else the sprite's
    /// pixels divided by its pixels-per-unit ((0, 0) without a sheet). Throws ContentError when
    /// the sheet of a whole-sheet sprite cannot be read.
    Vec2 DrawSize() const;

    /// Used by content loading: fails naming the field when `layer` is not a sorting layer.
    static void CheckSortingLayer(FieldReader& r, const std::string& layer);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

/// A pixel-perfect camera: the view is centred on its object and `pixelsPerUnit` reference pixels
/// make one unit. The view fills the whole window: each reference pixel is drawn as a square of
/// the largest whole number of screen pixels at which the reference resolution still fits the
/// window (at least 1), and a window larger than that in either direction shows more of the world
/// around the reference area instead of bars (see View).
class Camera : public Component {
public:
    /// Reference pixels per world unit (the zoom: more pixels per unit shows less of the world).
    float pixelsPerUnit = 16;
    /// Reference resolution in pixels: the size of the view before scaling.
    int referenceWidth = 480;
    int referenceHeight = 270;
    /// The camera with the highest priority among active ones draws (rigs switch by priority or by
    /// enabling); on equal priority the one enabled last wins.
    int priority = 0;
    /// Colour of the view where nothing is drawn.
    Color background{0.09f, 0.08f, 0.11f, 1};

    template <class V>
    void fields(V& v)
    {
        v("pixelsPerUnit", pixelsPerUnit);
        v("referenceWidth", referenceWidth);
        v("referenceHeight", referenceHeight);
        v("priority", priority);
        v("background", background);
        if constexpr (std::is_same_v<V, FieldReader>) Check(v);
    }

    /// The active camera with the highest priority in the current world, or none.
    static Camera* Main();
    /// Shake offset in world units added to the view for this frame (feedback effects use it);
    /// the render system clears it after drawing the frame.
    void AddShake(Vec2 offset) { shake_ += offset; }
    /// The shake added so far this frame, in world units.
    Vec2 Shake() const { return shake_; }
    void ClearShake() { shake_ = {}; }

    /// Used by content loading: fails naming the field when a size or the pixels per unit is not
    /// above 0.
    void Check(FieldReader& r) const;
    /// Rises each time a camera is enabled; breaks ties of priority (0 while disabled).
    long EnableSerial() const { return enableSerial_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Vec2 shake_;
    long enableSerial_ = 0;
};

/// A size in pixels.
struct PixelSize {
    int w = 0;
    int h = 0;
    bool operator==(const PixelSize&) const = default;
};

/// A rectangle in screen pixels, from the top-left corner of the window.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PixelRect&) const = default;
};

/// Where a camera's view lands on the screen. The viewport is the whole screen; the view's centre
/// sits on the screen pixel Origin(), and the reference pixel grid runs from there in steps of
/// `scale` screen pixels, so the screen shows VisibleReference() reference pixels (at least the
/// reference resolution when the screen is large enough for scale 1), the outermost ones cut by
/// less than one scaled pixel at the edges.
struct View {
    /// Centre of the view in world units (with shake), snapped to the reference pixel grid.
    Vec2 center;
    /// Reference pixels per world unit.
    float pixelsPerUnit = 16;
    /// Screen pixels per reference pixel (a whole number, at least 1).
    int scale = 1;
    /// The part of the screen showing the view: the whole screen.
    PixelRect viewport;

    /// Screen pixel (drawable pixels, top-left origin, y down) of a world point, snapped to the
    /// reference pixel grid.
    Vec2 WorldToScreen(Vec2 world) const;
    /// World point under a screen pixel.
    Vec2 ScreenToWorld(Vec2 screen) const;
    /// The screen pixel of the view's centre: the middle of the viewport (rounded down), a line of
    /// the reference pixel grid.
    Vec2 Origin() const;
    /// Width and height of the viewport in reference pixels (fractions at the cut edges).
    Vec2 VisibleReference() const;
    /// Width and height of the viewport in world units.
    Vec2 VisibleWorld() const;
};

namespace render {

/// The view of `camera` centred on `center` (world units) for a screen of `screen` pixels.
View ComputeView(const Camera& camera, Vec2 center, PixelSize screen);
/// The view of the main camera (without this frame's shake) for the current screen, or none
/// when there is no camera.
std::optional<View> MainView();
/// The view the last rendered frame used (with its shake), or none before the first frame or
/// when that frame had no camera.
std::optional<View> LastView();

/// The window's renderer, or null when headless (no window is open). Systems that draw after the
/// render system (the interface) draw with it; they must not present.
SDL_Renderer* NativeRenderer();
/// Size of the drawable area in pixels: the window's output size, or the headless size.
PixelSize ScreenSize();
/// The size that ScreenSize() reports while no window is open (default 960 × 540).
void SetHeadlessScreenSize(PixelSize size);
/// Used by the window: the renderer to draw with (null when it closes). Drops cached textures.
void AttachRenderer(SDL_Renderer* renderer);

/// The sorting layers in drawing order, from content/render/sorting_layers.json
/// ({"layers": ["Background", "Default", ...]}, names unique, "Default" required). Loaded once per
/// content folder; throws ContentError when the file is missing or broken.
const std::vector<std::string>& SortingLayers();
/// Position of a layer in SortingLayers(), or -1 when there is no such layer.
int SortingLayerIndex(std::string_view name);

/// Pixel size of a PNG sheet in the content folder, read once per file from its header (the
/// pixels are decoded only when a texture is made of them). Throws ContentError naming the sheet
/// when it is missing, not a PNG or its header is broken.
PixelSize SheetSize(const std::string& sheet);

/// What the render system draws in `world`, in drawing order: the enabled sprite renderers and the
/// visible tile layers (Tilemap components, see tilemap.h) of active objects. A tile layer sorts
/// as one item by its sorting layer, order and object height.
std::vector<Component*> DrawOrder(World& world);

}  // namespace render
}  // namespace uv
