#pragma once
// The user interface: canvases of widgets laid out by rect transforms, drawn over the game and fed
// by mouse and touch pointers.
//
// A canvas is an ordinary object tree, usually spawned from a template in content/UICanvas/: its
// root carries a `Canvas` (and often a `CanvasScaler`), every object below it that takes part
// carries a `RectTransform`, and widgets (`Image`, `Label`, `Button`, `Toggle`, `Dropdown`, `Slider`) sit on
// those objects. Game components receive pointer events by implementing the handler interfaces
// below (`PointerDownHandler`, `DragHandler`, ...).
//
// Spaces and units:
//   - screen: pixels of the drawable area, origin at its top-left corner, y down (as render.h);
//   - canvas: canvas units, origin at the canvas's bottom-left corner, y up; an overlay canvas
//     covers the screen and one canvas unit is `Canvas::ScaleFactor()` screen pixels (its
//     scaler's factor times the player's interface scale, ui::SetInterfaceScale);
//   - local: canvas units in a rect transform's own frame, origin at its pivot, y up.
// A rect transform's object keeps its own local rotation (degrees) and local scale, which turn
// and scale the rectangle about its pivot; the object's local position is not used.
//
// Rectangles are computed when asked for, so they always follow the latest anchors and screen size.
// Each frame, at Phase::UI: the pointer inputs queued since the last frame are dispatched in order,
// pointers that did not move are checked again against widgets that moved under them, and the
// colour states of buttons, toggles and drop-downs are applied; at Phase::Render, after the
// sprites, the canvases are drawn in sort order with render::NativeRenderer(). Headless worlds keep
// every state and draw nothing.
//
// Keyboard and gamepad focus: the topmost overlay canvas that has an interactable, visible
// selectable owns the focus, and one selectable of it is focused (drawn with a bright outline on
// top of its canvas). A canvas that appears gives the focus to its first such selectable in tree
// order, or to the one its CanvasNavigation names; a canvas that owns the focus again gets back the
// widget it had. ui::Navigate moves the focus to the nearest candidate in a direction, ui::Submit
// works the focused widget and ui::Cancel closes an open drop-down list or runs the canvas's
// CanvasNavigation::onCancel. They are queued like pointer inputs and dispatched at Phase::UI, after
// the pointers, so a canvas closed earlier in the frame no longer takes them. A pointer press on a
// candidate moves the focus to it.
//
// Pointer calls follow the usual rules of desktop and phone interfaces: a press goes to the first
// object up from the hit widget that handles it; the click to the pressed object when released over
// it; the drag calls to the first object up from the press that handles drags, once the pointer moved
// past the drag threshold; enter and exit to the hovered object and its parents (an object that
// holds both the old and the new hovered object gets neither).
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/content/fields.h"
#include "platform/content/resources.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/render/render.h"

union SDL_Event;

namespace uv {

class World;
class Canvas;
class RectTransform;

namespace ui {
enum class MoveDirection;
}

// ---- Pointer events ----------------------------------------------------------------------------

/// The id of the mouse pointer. Touches get 0, 1, 2, ... in the order their fingers came down
/// (an id is reused once its finger is lifted).
inline constexpr int kMousePointerId = -1;

/// What one pointer (the mouse or one finger) is doing, handed to every handler call. The same
/// record lives for as long as the pointer does; handlers may read it and change
/// `useDragThreshold` during OnInitializePotentialDrag.
struct PointerEvent {
    /// kMousePointerId, or the touch number.
    int pointerId = kMousePointerId;
    /// Button of the current press: 0 left (and every touch), 1 right, 2 middle.
    int button = 0;
    /// Screen pixels, from the top-left corner, y down.
    Vec2 position;
    /// Movement since this pointer's previous input, screen pixels.
    Vec2 delta;
    /// Where the current press began, screen pixels.
    Vec2 pressPosition;
    /// True while a press is held.
    bool isDown = false;
    /// True once a drag has begun for the current press.
    bool dragging = false;
    /// Wait for the drag threshold before the drag begins; clear it to drag from the first pixel.
    bool useDragThreshold = true;
    /// The press will count as a click when released over the pressed object.
    bool eligibleForClick = false;
    /// The topmost raycast target under the pointer, or none.
    ObjectRef hit;
    /// The deepest object the pointer has entered (received OnPointerEnter), or none.
    ObjectRef hovered;
    /// The object that took the press (pointer down, or else the click), or none.
    ObjectRef pressed;
    /// The object that receives the drag calls of this press, or none.
    ObjectRef dragged;
};

/// Receives the press of a pointer over the object or one of its children.
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(PointerEvent& event) = 0;
};
/// Receives the release of a press that this object took (even if released elsewhere).
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(PointerEvent& event) = 0;
};
/// Receives a press and release over the same object (unless a drag handled elsewhere took the
/// press away).
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerEvent& event) = 0;
};
/// Called when the pointer comes over the object or one of its children.
class PointerEnterHandler {
public:
    virtual ~PointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEvent& event) = 0;
};
/// Called when the pointer leaves the object and all of its children (or the pointer goes away).
class PointerExitHandler {
public:
    virtual ~PointerExitHandler() = default;
    virtual void OnPointerExit(PointerEvent& event) = 0;
};
/// Called on the drag target right after the press, before any movement: may clear
/// `useDragThreshold`.
class InitializePotentialDragHandler {
public:
    virtual ~InitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEvent& event) = 0;
};
/// Called once when a held pointer has moved past the drag threshold.
class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEvent& event) = 0;
};
/// Called for every movement of a held pointer once the drag has begun. An object becomes the
/// drag target of a press when it (or a parent) implements this interface.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(PointerEvent& event) = 0;
};
/// Called on the drag target when the drag's pointer is released.
class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(PointerEvent& event) = 0;
};
/// Called on the object under the pointer when a drag is released over it.
class DropHandler {
public:
    virtual ~DropHandler() = default;
    virtual void OnDrop(PointerEvent& event) = 0;
};

// ---- Hooks that pass a value -------------------------------------------------------------------

/// An event hook whose calls receive a value (a toggle's new state, a drop-down's new index).
/// Authored calls without an "argument" get the value; calls with one get their own argument.
/// Then code listeners run, in the order they were added. T is bool, int, float or std::string.
template <class T>
class ValueHook {
public:
    /// Runs the authored calls whose target still exists, then the listeners.
    void Invoke(const T& value) const;
    ListenerId AddListener(std::function<void(T)> fn) { return listeners_.Add(std::move(fn)); }
    void RemoveListener(ListenerId& id) { listeners_.Remove(id); }
    void RemoveAllListeners() { listeners_.Clear(); }
    size_t ListenerCount() const { return listeners_.Count(); }
    /// The calls authored in content.
    const std::vector<EventHook::Call>& Calls() const { return authored_.calls; }

private:
    friend struct FieldTraits<ValueHook<T>>;
    EventHook authored_;
    Event<T> listeners_;
};

/// In content: the same list of calls as an event hook.
template <class T>
struct FieldTraits<ValueHook<T>> {
    static void Read(const Json& j, ValueHook<T>& out, FieldReader& r) { FieldTraits<EventHook>::Read(j, out.authored_, r); }
    static OrderedJson Write(const ValueHook<T>& v) { return FieldTraits<EventHook>::Write(v.authored_); }
};

// ---- Canvases and rectangles ---------------------------------------------------------------------

/// A rectangle in some 2D space: its lower-left corner and its size.
struct UiRect {
    Vec2 min;
    Vec2 size;
    Vec2 Max() const { return min + size; }
    Vec2 Center() const { return min + size * 0.5f; }
    /// True when `p` lies inside or on the border.
    bool Contains(Vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y; }
    bool operator==(const UiRect&) const = default;
};

/// Where a canvas is drawn. In content: "Overlay" or "World".
enum class CanvasRenderMode {
    /// Covers the screen, drawn over the game.
    Overlay,
    /// A rectangle in the game world at its object's position (for example a health bar over an
    /// enemy), drawn through the main camera's last view.
    World,
};

/// The root of a tree of widgets. Canvases are drawn in increasing `sortOrder` (equal orders in
/// the order they were enabled) and pointers hit the topmost first. A Canvas below another
/// Canvas is drawn as part of the outer one.
class Canvas : public Component {
public:
    CanvasRenderMode renderMode = CanvasRenderMode::Overlay;
    /// Higher draws later (on top) and receives pointers first.
    int sortOrder = 0;
    /// World mode: world units per canvas unit (1/16: one canvas unit per pixel of a 16-pixel sprite).
    float worldScale = 1.0f / 16.0f;

    template <class V>
    void fields(V& v)
    {
        v("renderMode", renderMode);
        v("sortOrder", sortOrder);
        v("worldScale", worldScale);
        if constexpr (std::is_same_v<V, FieldReader>) Check(v);
    }

    /// Screen pixels per canvas unit of an overlay canvas: its CanvasScaler's factor (1 without
    /// one) times the interface scale, as far as the scaler's minimum canvas size allows.
    float ScaleFactor() const;
    /// The root's rectangle in its own space: (0, 0) to the screen size divided by the scale factor
    /// for an overlay (canvas space itself); the root's RectTransform size about its pivot in World
    /// mode (100 x 100 without one).
    UiRect Rect() const;
    /// Screen pixel of a canvas point; none in World mode while no camera view exists.
    std::optional<Vec2> CanvasToScreen(Vec2 canvasPoint) const;
    /// Canvas point under a screen pixel; none in World mode while no camera view exists.
    std::optional<Vec2> ScreenToCanvas(Vec2 screen) const;
    /// Rises each time a canvas is enabled; breaks ties of sort order.
    long EnableSerial() const { return enableSerial_; }

    /// Used by content loading: fails naming the field when the world scale is not above 0.
    void Check(FieldReader& r) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    long enableSerial_ = 0;
};

/// How a CanvasScaler turns the screen size into a scale factor. In content: "ConstantPixelSize"
/// or "ScaleWithScreenSize".
enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
/// How ScaleWithScreenSize weighs width and height. In content: "MatchWidthOrHeight", "Expand"
/// or "Shrink".
enum class ScreenMatchMode {
    /// Blends the width and height ratios logarithmically by `matchWidthOrHeight`.
    MatchWidthOrHeight,
    /// The smaller ratio: the whole reference area fits on screen.
    Expand,
    /// The larger ratio: the reference area fills the screen, cropped on one side.
    Shrink,
};

/// Sets the scale factor of the overlay canvas on the same object, so that one layout serves a
/// phone in portrait or landscape and a desktop window.
class CanvasScaler : public Component {
public:
    CanvasScaleMode uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    /// ConstantPixelSize: screen pixels per canvas unit (above 0).
    float scaleFactor = 1;
    /// ScaleWithScreenSize: the screen size, in pixels, the layout was made for (both above 0).
    Vec2 referenceResolution{1920, 1080};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    /// 0 follows the width, 1 the height, between blends them (0 to 1).
    float matchWidthOrHeight = 0.5f;
    /// The smallest canvas, in canvas units, the layout needs to keep its widgets inside the screen
    /// and apart: the interface scale enlarges this canvas only as far as the canvas keeps at least
    /// this size (never below the factor without it). 0 on a side sets no limit on it.
    Vec2 minimumCanvasSize{0, 0};

    template <class V>
    void fields(V& v)
    {
        v("uiScaleMode", uiScaleMode);
        v("scaleFactor", scaleFactor);
        v("referenceResolution", referenceResolution);
        v("screenMatchMode", screenMatchMode);
        v("matchWidthOrHeight", matchWidthOrHeight);
        v("minimumCanvasSize", minimumCanvasSize);
        if constexpr (std::is_same_v<V, FieldReader>) Check(v);
    }

    /// Screen pixels per canvas unit for a screen of `screen` pixels (1 when the screen is empty),
    /// before the interface scale.
    float ScaleFor(PixelSize screen) const;
    /// ScaleFor(screen) multiplied by `interfaceScale`, limited by minimumCanvasSize.
    float ScaleFor(PixelSize screen, float interfaceScale) const;
    /// Used by content loading: fails naming the field when a size or factor is out of range.
    void Check(FieldReader& r) const;
};

/// Where a rect transform lies in canvas space: canvas point = origin + axisX * x + axisY * y for
/// a local point (x, y).
struct UiPlacement {
    /// The pivot in canvas space.
    Vec2 origin;
    /// The local unit vectors in canvas space (rotation and scale of the object and its parents).
    Vec2 axisX{1, 0};
    Vec2 axisY{0, 1};
    /// The rectangle in local space (its pivot at the origin).
    UiRect rect;
    /// The canvas point of a local point.
    Vec2 ToCanvas(Vec2 local) const { return origin + axisX * local.x + axisY * local.y; }
    /// The local point of a canvas point; none when the axes are degenerate (a scale of 0).
    std::optional<Vec2> ToLocal(Vec2 canvasPoint) const;
};

/// The rectangle of a widget, placed relative to its parent's rectangle. Along each axis the
/// anchors mark fractions of the parent's rectangle (0 left/bottom, 1 right/top): equal anchors pin
/// the widget to one point, different ones stretch it with the parent.
///   size   = (anchorMax - anchorMin) * parent size + sizeDelta
///   pivot  = parent min + parent size * lerp(anchorMin, anchorMax, pivot) + anchoredPosition
class RectTransform : public Component {
public:
    /// Fractions of the parent's rectangle, 0 to 1, anchorMin <= anchorMax on each axis.
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    /// The point of the rectangle that sits at the anchored position, as a fraction of its size
    /// from the lower-left corner.
    Vec2 pivot{0.5f, 0.5f};
    /// Offset of the pivot from the anchors' reference point, canvas units.
    Vec2 anchoredPosition;
    /// Size beyond what the anchors give, canvas units (the whole size when the anchors meet).
    Vec2 sizeDelta{100, 100};

    template <class V>
    void fields(V& v)
    {
        v("anchorMin", anchorMin);
        v("anchorMax", anchorMax);
        v("pivot", pivot);
        v("anchoredPosition", anchoredPosition);
        v("sizeDelta", sizeDelta);
        if constexpr (std::is_same_v<V, FieldReader>) Check(v);
    }

    /// The rectangle in local space (pivot at the origin), canvas units; only sizeDelta when the
    /// object is not in a canvas.
    UiRect Rect() const;
    /// Where the rectangle lies in its canvas; none when the object is not below a Canvas through
    /// objects that all carry a RectTransform.
    std::optional<UiPlacement> Placement() const;
    /// The canvas this rectangle belongs to (the outermost Canvas above or on its object), or none.
    Canvas* GetCanvas() const;
    /// The four corners in screen pixels: bottom-left, top-left, top-right, bottom-right; none
    /// when not placed in a canvas or a World canvas has no view.
    std::optional<std::array<Vec2, 4>> ScreenCorners() const;
    /// The pivot in screen pixels; none as for ScreenCorners.
    std::optional<Vec2> ScreenPosition() const;
    /// Moves the anchored position so that the pivot lands on a screen pixel (a drag icon that
    /// follows the pointer); false, and nothing changes, when that point cannot be reached.
    bool SetScreenPosition(Vec2 screen);
    /// Sets sizeDelta so that the rectangle gets this size in canvas units under the current anchors.
    void SetSize(Vec2 size);

    /// Used by content loading: fails naming the field when an anchor is out of range.
    void Check(FieldReader& r) const;
};

// ---- Graphics --------------------------------------------------------------------------------------

/// One corner of the triangles a widget draws: a local point (canvas units) and the place in the
/// sprite's rectangle (0 to 1 from its lower-left corner).
struct UiVertex {
    Vec2 position;
    Vec2 uv;
};

/// Base of the widgets that draw (Image, Label). Needs a RectTransform on the same object.
class Graphic : public Component {
public:
    /// Colour of the widget, multiplied with the tint.
    Color color;
    /// Pointers hit the widget's rectangle (a transparent one still blocks).
    bool raycastTarget = true;

    /// Colour set by the Selectable that targets this graphic for its state (white by default).
    Color Tint() const { return tint_; }
    void SetTint(Color tint) { tint_ = tint; }
    /// The colour drawn: `color` times the tint.
    Color DrawColor() const;
    /// The RectTransform on this object, or none.
    RectTransform* Rect() const;

private:
    Color tint_;
};

/// How an image covers its rectangle. In content: "Simple" or "Filled".
enum class ImageType { Simple, Filled };
/// How a filled image grows with its fill amount. In content: "Horizontal", "Vertical" or "Radial360".
enum class FillMethod { Horizontal, Vertical, Radial360 };
/// Where the fill starts. In content: "Left", "Right", "Bottom", "Top" (Horizontal: Left or Right;
/// Vertical: Bottom or Top; Radial360: the side of the centre where the sweep starts).
enum class FillOrigin { Left, Right, Bottom, Top };

/// A sprite or a plain colour over the rectangle, optionally filled in part (health bars, the
/// reload ring, the ulti cooldown).
class Image : public Graphic {
public:
    /// The sprite drawn; a sprite without a sheet draws the plain colour.
    Sprite sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Left;
    /// Radial360: the sweep runs clockwise from its origin.
    bool fillClockwise = true;
    /// The part shown when Filled, 0 to 1 (values outside are drawn clamped).
    float fillAmount = 1;
    /// Shrinks the drawn rectangle to the sprite's aspect ratio, placed by the pivot.
    bool preserveAspect = false;

    template <class V>
    void fields(V& v)
    {
        v("sprite", sprite);
        v("color", color);
        v("raycastTarget", raycastTarget);
        v("type", type);
        v("fillMethod", fillMethod);
        v("fillOrigin", fillOrigin);
        v("fillClockwise", fillClockwise);
        v("fillAmount", fillAmount);
        v("preserveAspect", preserveAspect);
        if constexpr (std::is_same_v<V, FieldReader>) Check(v);
    }
    static void operations(Operations<Image>& ops);

    /// Sets the fill amount, clamped to 0..1 (NaN gives 0).
    void SetFillAmount(float amount);
    /// The triangles drawn inside `rect` (local space), three vertices per triangle; empty at a
    /// fill amount of 0. Throws ContentError when a whole-sheet sprite cannot be read.
    std::vector<UiVertex> Mesh(const UiRect& rect) const;
    /// Mesh() over the current rectangle of the RectTransform (empty without one).
    std::vector<UiVertex> Mesh() const;

    /// Used by content loading: fails naming the field when the fill amount is not in 0..1 or the
    /// fill origin does not suit the fill method.
    void Check(FieldReader& r) const;
};

/// Where a label's lines sit in its rectangle. In content: "UpperLeft", "UpperCenter",
/// "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight".
enum class TextAlignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

/// Text drawn with a TrueType font from content/fonts/. Characters are Unicode code points of
/// the UTF-8 text. The layout of the whole text is fixed first, so revealing characters one by
/// one (a dialog line) never moves the characters already shown.
class Label : public Graphic {
public:
    /// Labels do not take pointers unless asked (`raycastTarget`), so text never hides its button.
    Label() { raycastTarget = false; }

    /// UTF-8 text; "\n" breaks a line.
    std::string text;
    /// Content path of a TrueType font.
    std::string font = "fonts/DejaVuSans.ttf";
    /// Height of the font, canvas units (above 0).
    float fontSize = 24;
    TextAlignment alignment = TextAlignment::UpperLeft;
    /// Break lines at spaces to stay inside the rectangle's width.
    bool wrap = true;
    /// How many characters are shown from the start; -1 (or any number past the end) shows all.
    int maxVisibleCharacters = -1;

    template <class V>
    void fields(V& v)
    {
        v("text", text);
        v("font", font);
        v("fontSize", fontSize);
        v("color", color);
        v("alignment", alignment);
        v("wrap", wrap);
        v("maxVisibleCharacters", maxVisibleCharacters);
        v("raycastTarget", raycastTarget);
        if constexpr (std::is_same_v<V, FieldReader>) Check(v);
    }
    static void operations(Operations<Label>& ops);

    void SetText(std::string value) { text = std::move(value); }
    /// Number of characters (code points) of the text; a broken UTF-8 byte counts as one.
    int CharacterCount() const;
    /// Number of characters shown: maxVisibleCharacters clamped to 0..CharacterCount().
    int VisibleCharacterCount() const;
    /// The first VisibleCharacterCount() characters (never a cut code point).
    std::string VisibleText() const;

    /// Used by content loading: fails naming the field when the font is missing or a number is out
    /// of range.
    void Check(FieldReader& r) const;
};

// ---- Layout and masking -----------------------------------------------------------------------------

/// Lines up the children of its object left to right (a row of hearts, the magazine marks). Every
/// frame it is enabled, at Phase::UI, each active child that carries a RectTransform and is not
/// being destroyed gets its place in child order: its anchors are set to a point on the row's left
/// edge (top, middle or bottom by `childAlignment`) and its anchored position so that its rectangle
/// starts where the previous one ended plus `spacing`; its pivot is kept. A child added or removed
/// in code is therefore in place from the next UI phase on. The row's own size is not changed.
class HorizontalLayoutGroup : public Component {
public:
    /// Canvas units between neighbouring children.
    float spacing = 0;
    /// When above 0, the width of every child, canvas units; otherwise each keeps its own width.
    float childWidth = 0;
    /// When above 0, the height of every child, canvas units; otherwise each keeps its own height.
    float childHeight = 0;
    /// Canvas units from the row's left edge to the first child.
    float padding = 0;
    /// Where the children sit in the row: Upper, Middle or Lower puts their tops, centres or
    /// bottoms on the row's top, middle or bottom; Left starts them at the padding, Center and
    /// Right push the whole run to the middle or the right end of the row.
    TextAlignment childAlignment = TextAlignment::UpperLeft;

    template <class V>
    void fields(V& v)
    {
        v("spacing", spacing);
        v("childWidth", childWidth);
        v("childHeight", childHeight);
        v("padding", padding);
        v("childAlignment", childAlignment);
    }

    /// Places the children now (the UI phase does it every frame).
    void Layout();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

/// Shows the descendants of its object only inside the visible part of the Image on the same
/// object: the image's rectangle, and for a Filled image with a Horizontal or Vertical fill only the
/// filled part (from its fill origin); a Radial360 fill keeps the whole rectangle. Without an Image
/// the rectangle itself is the visible part. Masks inside masks show the overlap of all of them.
/// Pointers outside the visible part are not to reach the masked descendants (ui::PassesMasks).
/// The visible part is taken as the box on screen around it, so a turned mask clips to that box.
class Mask : public Component {
public:
    /// Draw the mask's own image; when false only the descendants show (a half-filled row of
    /// hearts with an invisible image that shapes them).
    bool showMaskGraphic = true;

    template <class V>
    void fields(V& v)
    {
        v("showMaskGraphic", showMaskGraphic);
    }

    /// The visible part in screen pixels (min is the top-left corner); none when its object is not
    /// placed in a canvas or a World canvas has no view. Empty at a fill of 0.
    std::optional<UiRect> ScreenRect() const;
};

// ---- Interactive widgets --------------------------------------------------------------------------

/// The tints a Selectable gives its target graphic in each state.
struct ColorBlock {
    Color normal{1, 1, 1, 1};
    Color highlighted{0.96f, 0.96f, 0.96f, 1};
    Color pressed{0.78f, 0.78f, 0.78f, 1};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};

    template <class V>
    void fields(V& v)
    {
        v("normal", normal);
        v("highlighted", highlighted);
        v("pressed", pressed);
        v("disabled", disabled);
    }
};

/// State of a Selectable, from its interactable flag and the pointers over it.
enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

/// Base of the widgets a player works with: an interactable flag and colour states shown by
/// tinting a target graphic (by default the Graphic on the same object).
class Selectable : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler {
public:
    /// When false the widget ignores pointers (they still stop at it) and shows `colors.disabled`.
    bool interactable = true;
    ColorBlock colors;
    /// The graphic tinted by the state; none: the Graphic on this object.
    Ref<Graphic> targetGraphic;

    /// The current state.
    SelectionState State() const;
    /// True when interactable, enabled and on an active object.
    bool IsInteractable() const;
    void SetInteractable(bool value) { interactable = value; }
    /// Applies the tint of the current state to the target graphic (the UI system does it each frame).
    void ApplyTint();

    void OnPointerDown(PointerEvent& event) override;
    void OnPointerUp(PointerEvent& event) override;
    void OnPointerEnter(PointerEvent& event) override;
    void OnPointerExit(PointerEvent& event) override;
    /// Submit (Enter, the south face button) while this widget has the focus; nothing by default.
    virtual void OnSubmit() {}
    /// Navigate while this widget has the focus: true when the widget used the direction itself (a
    /// slider's left and right), so the focus stays; false by default (the focus moves).
    virtual bool OnMove(ui::MoveDirection direction);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    /// The fields every Selectable shares, for the field lists of the widgets.
    template <class V>
    void selectableFields(V& v)
    {
        v("interactable", interactable);
        v("colors", colors);
        v("targetGraphic", targetGraphic);
    }

private:
    bool pointerInside_ = false;
    bool pointerDown_ = false;
};

/// A button: a left click (press and release over it) while interactable raises onClick.
class Button : public Selectable, public PointerClickHandler {
public:
    /// Raised on each click.
    EventHook onClick;

    template <class V>
    void fields(V& v)
    {
        selectableFields(v);
        v("onClick", onClick);
    }
    static void operations(Operations<Button>& ops);

    void OnPointerClick(PointerEvent& event) override;
    /// Submit clicks the button.
    void OnSubmit() override;
};

/// An on/off switch: a click flips it and raises onValueChanged with the new state.
class Toggle : public Selectable, public PointerClickHandler {
public:
    /// Shown (enabled) while on, hidden while off: the check mark.
    Ref<Graphic> graphic;
    /// Raised with the new state when it changes through a click or SetIsOn.
    ValueHook<bool> onValueChanged;

    template <class V>
    void fields(V& v)
    {
        selectableFields(v);
        v("isOn", isOn_);
        v("graphic", graphic);
        v("onValueChanged", onValueChanged);
    }
    static void operations(Operations<Toggle>& ops);

    bool IsOn() const { return isOn_; }
    /// Sets the state; raises onValueChanged when it changed.
    void SetIsOn(bool on);
    /// Sets the state without raising onValueChanged (menus showing stored settings).
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(PointerEvent& event) override;
    /// Submit flips the toggle, as a click does.
    void OnSubmit() override;

protected:
    void OnEnable() override;

private:
    void Set(bool on, bool notify);
    void ShowGraphic();
    bool isOn_ = false;
};

/// A drop-down list: shows the chosen option in its caption; a click opens the list of options
/// over the canvas, a click on an option chooses it, a click anywhere else closes the list.
class Dropdown : public Selectable, public PointerClickHandler {
public:
    /// The options' texts, in order.
    std::vector<std::string> options;
    /// The label that shows the chosen option (none: nothing shows it).
    Ref<Label> captionText;
    /// Raised with the new index when it changes through the list or SetValue.
    ValueHook<int> onValueChanged;
    /// Background of the open list's entries, and of the chosen one.
    Color itemColor{0.95f, 0.95f, 0.95f, 1};
    Color selectedItemColor{0.75f, 0.85f, 1, 1};
    /// Text colour of the entries.
    Color itemTextColor{0.1f, 0.1f, 0.1f, 1};

    template <class V>
    void fields(V& v)
    {
        selectableFields(v);
        v("options", options);
        v("value", value_);
        v("captionText", captionText);
        v("onValueChanged", onValueChanged);
        v("itemColor", itemColor);
        v("selectedItemColor", selectedItemColor);
        v("itemTextColor", itemTextColor);
        if constexpr (std::is_same_v<V, FieldReader>) Check(v);
    }
    static void operations(Operations<Dropdown>& ops);

    /// Index of the chosen option (0 while there are no options).
    int Value() const { return value_; }
    /// Chooses an option (clamped to the options); raises onValueChanged when it changed.
    void SetValue(int index);
    /// Chooses an option without raising onValueChanged.
    void SetValueWithoutNotify(int index);
    void ClearOptions();
    void AddOptions(const std::vector<std::string>& more);
    /// Shows the chosen option's text in the caption.
    void RefreshShownValue();
    /// Opens the list (a child of the canvas root, drawn over the rest of the canvas): below the
    /// drop-down, or above it when it would leave the canvas at the bottom and fits above.
    void Show();
    /// Closes the list.
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(list_); }
    /// The buttons of the open list's options, in order (empty while the list is closed).
    const std::vector<Ref<Button>>& ItemButtons() const { return items_; }

    void OnPointerClick(PointerEvent& event) override;
    /// Submit opens the list (the focus then goes to the chosen option; Submit on an option chooses
    /// it) or closes it again.
    void OnSubmit() override;
    /// Used by content loading: fails naming the field when the value is not an option's index.
    void Check(FieldReader& r) const;

protected:
    void Start() override;
    void OnDisable() override;

private:
    void Set(int index, bool notify);
    int value_ = 0;
    ObjectRef list_;
    std::vector<Ref<Button>> items_;
};

/// A slider: a value between minValue and maxValue shown by a fill and a handle along its
/// rectangle's width. A press or a drag sets the value under the pointer; with the focus, Navigate
/// left and right step it by `step` (up and down move the focus on).
class Slider : public Selectable, public InitializePotentialDragHandler, public DragHandler {
public:
    float minValue = 0;
    float maxValue = 1;
    /// Rounds the value to whole numbers.
    bool wholeNumbers = false;
    /// How far one left or right moves the value; 0: a tenth of the range.
    float step = 0;
    /// Stretched from the left edge to the value (its anchorMax.x follows); none: no fill.
    Ref<RectTransform> fillRect;
    /// Pinned at the value (its anchors' x follow); none: no handle.
    Ref<RectTransform> handleRect;
    /// Raised with the new value when it changes through a pointer, a move or SetValue.
    ValueHook<float> onValueChanged;

    template <class V>
    void fields(V& v)
    {
        selectableFields(v);
        v("minValue", minValue);
        v("maxValue", maxValue);
        v("wholeNumbers", wholeNumbers);
        v("step", step);
        v("value", value_);
        v("fillRect", fillRect);
        v("handleRect", handleRect);
        v("onValueChanged", onValueChanged);
    }
    static void operations(Operations<Slider>& ops);

    float Value() const { return value_; }
    /// Sets the value (kept in range, rounded when wholeNumbers); raises onValueChanged when it changed.
    void SetValue(float value);
    /// Sets the value without raising onValueChanged (menus showing stored settings).
    void SetValueWithoutNotify(float value);
    /// The value as a fraction of the range, 0 to 1.
    float NormalizedValue() const;

    void OnPointerDown(PointerEvent& event) override;
    void OnInitializePotentialDrag(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;
    bool OnMove(ui::MoveDirection direction) override;

protected:
    void OnEnable() override;

private:
    void Set(float value, bool notify);
    float Clamp(float value) const;
    void SetFromPointer(const PointerEvent& event);
    void ShowValue();
    float value_ = 0;
};

/// Keyboard and gamepad settings of a canvas, on its root object (optional): the widget that gets
/// the focus when the canvas appears, and what Cancel (Escape, the east face button) does while the
/// canvas owns the focus (the pause menu resumes, a question panel answers No).
class CanvasNavigation : public Component {
public:
    /// Focused first; none, or one that cannot take the focus: the first candidate in tree order.
    Ref<Selectable> firstSelected;
    /// Raised by Cancel while this canvas owns the focus and no drop-down list of it is open.
    EventHook onCancel;

    template <class V>
    void fields(V& v)
    {
        v("firstSelected", firstSelected);
        v("onCancel", onCancel);
    }
};

// ---- Field forms of the interface's enumerations ---------------------------------------------------

template <>
struct FieldTraits<CanvasRenderMode> {
    static void Read(const Json& j, CanvasRenderMode& out, FieldReader& r);
    static OrderedJson Write(CanvasRenderMode v);
};
template <>
struct FieldTraits<CanvasScaleMode> {
    static void Read(const Json& j, CanvasScaleMode& out, FieldReader& r);
    static OrderedJson Write(CanvasScaleMode v);
};
template <>
struct FieldTraits<ScreenMatchMode> {
    static void Read(const Json& j, ScreenMatchMode& out, FieldReader& r);
    static OrderedJson Write(ScreenMatchMode v);
};
template <>
struct FieldTraits<ImageType> {
    static void Read(const Json& j, ImageType& out, FieldReader& r);
    static OrderedJson Write(ImageType v);
};
template <>
struct FieldTraits<FillMethod> {
    static void Read(const Json& j, FillMethod& out, FieldReader& r);
    static OrderedJson Write(FillMethod v);
};
template <>
struct FieldTraits<FillOrigin> {
    static void Read(const Json& j, FillOrigin& out, FieldReader& r);
    static OrderedJson Write(FillOrigin v);
};
template <>
struct FieldTraits<TextAlignment> {
    static void Read(const Json& j, TextAlignment& out, FieldReader& r);
    static OrderedJson Write(TextAlignment v);
};

// ---- The interface's entry points ---------------------------------------------------------------

namespace ui {

/// The player's interface scale, 1 to 2 (default 1): multiplies the scale factor of every overlay
/// canvas, so that widgets and text grow (a scaler's minimumCanvasSize keeps its layout inside
/// the screen). Values outside the range are clamped, a value that is not a number is refused;
/// both with a log line. Takes effect on the next layout (rectangles follow at once).
void SetInterfaceScale(float factor);
float InterfaceScale();

/// Queues a press of a pointer at a screen pixel; dispatched at the next Phase::UI. A second
/// press of a pointer that is already down is ignored.
void PointerDown(World& world, int pointerId, Vec2 screen, int button = 0);
/// Queues a movement of a pointer (the mouse also moves while no button is held).
void PointerMove(World& world, int pointerId, Vec2 screen);
/// Queues the release of a pointer's press of `button`. A touch pointer is gone after its release.
void PointerUp(World& world, int pointerId, Vec2 screen, int button = 0);
/// Queues the pointer going away (the mouse left the window, a touch was cancelled): a held
/// press ends as a release without click, and every entered object gets its exit.
void PointerLeave(World& world, int pointerId);
/// A pointer input as it was queued, for recorded runs: kind 0 press, 1 movement, 2 release,
/// 3 leave.
struct RecordedPointer {
    uint8_t kind = 0;
    int id = 0;
    Vec2 position;
    int button = 0;
};
/// Calls `recorder` with every pointer input queued in `world` from now on; an empty function stops.
void SetPointerRecorder(World& world, std::function<void(const RecordedPointer&)> recorder);
/// Queues a recorded pointer input again; false (nothing queued) when it describes none.
bool QueueRecordedPointer(World& world, const RecordedPointer& pointer);
/// Feeds one SDL event of the window: mouse motion and buttons, finger down, motion and up, and
/// the mouse leaving the window. Returns true when the event was a pointer input for the interface
/// (whether or not it hit a widget). Mouse events that SDL makes up from touches and touches made
/// up from the mouse are ignored, so each contact is one pointer.
bool FeedSdlEvent(World& world, const SDL_Event& event);

/// The raycast targets under a screen pixel, topmost first (canvases by sort order, then the
/// widgets drawn last).
std::vector<Object*> Raycast(World& world, Vec2 screen);
/// True when the pointer is over a raycast target (game code ignores such presses).
bool IsPointerOverUi(World& world, int pointerId);
/// The state of a live pointer (the mouse once seen, a touch while down), or none.
const PointerEvent* Pointer(World& world, int pointerId);
/// Screen pixels a held pointer must move before a drag begins (10 by default).
void SetDragThreshold(World& world, float pixels);
/// The point of a rectangle's local space (pivot at the origin, canvas units, y up) under a
/// screen pixel; none when the rectangle is not placed in a canvas or cannot be inverted.
std::optional<Vec2> ScreenPointToLocal(const RectTransform& rect, Vec2 screen);

/// A direction of keyboard and gamepad navigation (up is up on the screen).
enum class MoveDirection { Left, Right, Up, Down };

/// Queues a move of the focus to the nearest candidate in `direction`: of the candidates whose
/// rectangle centre lies ahead of the focused one's (screen pixels), the one with the highest
/// (distance ahead) / (distance squared), so a widget straight ahead beats a nearer one off to the
/// side; ties go to the first in tree order. With nothing ahead the focus stays. While a drop-down
/// list is open only its options are candidates.
void Navigate(World& world, MoveDirection direction);
/// Queues a Submit for the focused widget (Selectable::OnSubmit).
void Submit(World& world);
/// Queues a Cancel: closes the focus canvas's open drop-down list (the focus goes back to the
/// drop-down), otherwise raises the focus canvas's CanvasNavigation::onCancel.
void Cancel(World& world);
/// The canvas that owns the focus now: the topmost enabled overlay canvas with a candidate (an
/// interactable selectable on an active object, not being destroyed, not hidden by its masks).
Canvas* FocusCanvas(World& world);
/// The focused widget now (checked against the canvases as they are), or none.
Selectable* Focused(World& world);
/// Gives the focus to `selectable`; false, and nothing changes, when it is not a candidate of the
/// focus canvas.
bool SetFocus(World& world, Selectable* selectable);

/// The size, in canvas units, that a label's whole text takes when laid out as it is drawn at one
/// screen pixel per canvas unit: broken into lines at "\n" and, when the label wraps and
/// `wrapWidth` is above 0, at spaces to stay within `wrapWidth` canvas units (a longer word stays
/// whole, so the width can exceed it); the height is one line skip of the font per line. {0, 0}
/// for an empty text. None when the font cannot be used. Needs SDL_ttf only, no window, so
/// headless tests can check that texts fit their rectangles.
std::optional<Vec2> MeasureLabelText(const Label& label, float wrapWidth);

/// Spawns the canvas template "UICanvas/" + layout and checks it (CheckCanvas). Throws
/// ContentError naming the file, leaving nothing behind, when the template is broken.
Object* SpawnCanvas(const std::string& layout, const SpawnOptions& options = {});
/// Checks a built canvas tree: a Canvas on the root, and a RectTransform on every object that
/// carries a widget and on every object between it and the root. Throws ContentError naming
/// `file`, the object's place in the template ("/children/0/children/2") and its path.
void CheckCanvas(const Object& root, const std::string& file);
/// The enabled outermost canvases on active objects, in drawing order.
std::vector<Canvas*> Canvases(World& world);
/// The part of the screen (pixels, min at the top-left corner) that the enabled masks above
/// `object` leave for it to be drawn in: none when no mask is above it; empty when a mask hides it
/// entirely. The object's own Mask does not clip the object itself.
std::optional<UiRect> MaskClip(const Object& object);
/// True when the masks above `object` let a pointer at a screen pixel reach it (inside MaskClip):
/// what a raycast checks before it counts a masked graphic as hit.
bool PassesMasks(const Object& object, Vec2 screen);

}  // namespace ui

// ---- Inside the interface (shared by its source files, not for game code) --------------------------

namespace ui::detail {
/// The placement of a canvas's root rectangle in canvas space.
UiPlacement RootPlacement(const Canvas& canvas);
/// The placement of a child rectangle inside its parent's placement.
UiPlacement ChildPlacement(const UiPlacement& parent, const RectTransform& child);
/// Length in screen pixels of a canvas-space vector (text sizing); 0 without a view.
float ScreenScale(const Canvas& canvas, Vec2 direction);
/// Visits the active objects of a canvas that carry a RectTransform (and the root), parents before
/// children in child order: the drawing order.
void ForEachPlaced(const Canvas& canvas, const std::function<void(Object&, const UiPlacement&)>& visit);
/// The per-world lists of enabled canvases and selectables; AddCanvas returns the enable serial.
long AddCanvas(World& world, ComponentId canvas);
void RemoveCanvas(World& world, ComponentId canvas);
void AddSelectable(World& world, ComponentId selectable);
void RemoveSelectable(World& world, ComponentId selectable);
/// The enabled selectables, in the order they were enabled.
const std::vector<ComponentId>& EnabledSelectables(World& world);
/// Draws a label placed at `placement` of `canvas` with the renderer (text textures cached).
void DrawLabel(SDL_Renderer* renderer, const Canvas& canvas, const Label& label, const UiPlacement& placement);
/// Drops the cached text textures and layouts unused for a while.
void TrimTextCache();
/// Length in bytes of the UTF-8 sequence at `s[i]`; a broken sequence counts as one byte.
size_t Utf8SequenceLength(const std::string& s, size_t i);
/// The focused widget as kept since the last check, if `canvas` owns the focus (drawing only).
const Selectable* DrawnFocus(World& world, const Canvas& canvas);
/// Draws every canvas of the world with the renderer, in sort order.
void DrawCanvases(World& world, SDL_Renderer* renderer);
/// The visible part of `mask` (see Mask) in screen pixels, its object placed at `placement` in `canvas`.
std::optional<UiRect> MaskScreenRect(const Mask& mask, const Canvas& canvas, const UiPlacement& placement);
/// The overlap of two screen rectangles (an empty one, size 0, when they do not meet).
UiRect Intersect(const UiRect& a, const UiRect& b);
}  // namespace ui::detail

template <class T>
void ValueHook<T>::Invoke(const T& value) const
{
    authored_.InvokeCalls(Argument(value));
    listeners_.Invoke(value);
}

}  // namespace uv
