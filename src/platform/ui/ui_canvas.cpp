// Canvases and their scaler: the scale factor for the screen, the mapping between canvas space
// and screen pixels (through the camera for World canvases), the canvas list in drawing order,
// and spawning canvas templates with their checks.
#include <algorithm>
#include <cmath>

#include "platform/content/registry.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/ui/ui.h"

namespace uv {
UV_REGISTER_COMPONENT(Canvas);
UV_REGISTER_COMPONENT(CanvasScaler);

namespace {
// Shared by every Overlay canvas and written only by SetInterfaceScale, which holds it between 1
// and 2.
float g_interfaceScale = 1;

/// The view that World canvases are seen through: the last drawn frame's, else the main camera's.
std::optional<View> WorldView()
{
    if (auto v = render::LastView()) return v;
    return render::MainView();
}

/// The centre of a view in screen pixels and screen pixels per world unit, without the pixel-grid
/// snap of View::WorldToScreen (widgets move smoothly).
void ViewFrame(const View& v, Vec2& originPx, float& unit)
{
    originPx = v.Origin();
    // A view scale below 1 counts as 1. With 16 pixels per unit and scale 3, one world unit covers
    // 48 pixels.
    unit = v.pixelsPerUnit * static_cast<float>(std::max(1, v.scale));
}

// Walks up the parents and prepends each name, leaving out the root's own: an Icon under Panel
// under the root gives "Panel/Icon", and the root itself gives an empty string.
std::string PathOf(const Object& root, const Object& o)
{
    std::string path;
    for (const Object* cur = &o; cur != nullptr && cur != &root; cur = cur->Parent())
        path = cur->Name() + (path.empty() ? "" : "/" + path);
    return path;
}

// Checks the children of o, not o itself, so the root may lack a RectTransform. The recursion
// follows children that have one and throws at the first misplaced widget.
void CheckNode(const Object& root, const Object& o, const std::string& file, const std::string& where)
{
    for (size_t i = 0; i < o.ChildCount(); ++i) {
        const Object* child = o.Child(i);
        // A null child is skipped but still counts in i, so the reported index stays that of the
        // child slot.
        if (child == nullptr) continue;
        const std::string at = where + "/children/" + std::to_string(i);
        const bool hasRect = child->GetComponent<RectTransform>() != nullptr;
        if (!hasRect) {
            // Below an object without a rectangle nothing can be placed.
            std::vector<const Object*> stack{child};
            // Searches the whole subtree, starting with the child itself, since a widget may sit
            // several levels below the object that lacks the rectangle.
            while (!stack.empty()) {
                const Object* cur = stack.back();
                stack.pop_back();
                const char* widget = cur->GetComponent<Graphic>() != nullptr      ? "a graphic (Image or Label)"
                                     : cur->GetComponent<Selectable>() != nullptr ? "a selectable widget"
                                     : cur->GetComponent<RectTransform>() != nullptr ? "a RectTransform"
                                                                                     : nullptr;
                if (widget != nullptr) {
                    const bool self = cur == child;
                    // The error location is the child without a RectTransform, even if the widget
                    // lies deeper; the message then names both objects.
                    throw ContentError(file, at,
                                       "object '" + PathOf(root, *cur) + "' has " + widget +
                                           (self ? " but no RectTransform"
                                                 : " below '" + PathOf(root, *child) + "', which has no RectTransform"));
                }
                for (size_t k = 0; k < cur->ChildCount(); ++k) {
                    if (const Object* g = cur->Child(k)) stack.push_back(g);
                }
            }
            // Plain objects with no widgets below them are allowed, and their subtree has just
            // been searched, so there is no recursion.
            continue;
        }
        CheckNode(root, *child, file, at);
    }
}
}  // namespace

float CanvasScaler::ScaleFor(PixelSize screen) const
{
    if (uiScaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
    // The negated comparisons also catch NaN, which would pass a test written as "<= 0".
    if (screen.w <= 0 || screen.h <= 0 || !(referenceResolution.x > 0) || !(referenceResolution.y > 0)) return 1;
    const float rw = static_cast<float>(screen.w) / referenceResolution.x;
    const float rh = static_cast<float>(screen.h) / referenceResolution.y;
    switch (screenMatchMode) {
        // For a 1920x1080 reference on a 3840x1080 screen the ratios are 2 and 1. Expand takes 1,
        // so the canvas is at least the reference size on both sides (3840x1080); Shrink takes 2,
        // so it is at most that size (1920x540).
        case ScreenMatchMode::Expand: return std::min(rw, rh);
        case ScreenMatchMode::Shrink: return std::max(rw, rh);
        case ScreenMatchMode::MatchWidthOrHeight: break;
    }
    const float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blends in log space, so ratios 2 and 0.5 at an even match give 1 rather than 1.25.
    return std::exp2(std::log2(rw) * (1 - t) + std::log2(rh) * t);
}

// Enlarges the base factor only as far as minimumCanvasSize still fits. On a 1920x1080 screen with
// base 1, interface scale 2 and a 1280x720 minimum, the result is 1.5.
float CanvasScaler::ScaleFor(PixelSize screen, float interfaceScale) const
{
    const float base = ScaleFor(screen);
    float f = base * interfaceScale;
    if (screen.w > 0 && minimumCanvasSize.x > 0) f = std::min(f, static_cast<float>(screen.w) / minimumCanvasSize.x);
    if (screen.h > 0 && minimumCanvasSize.y > 0) f = std::min(f, static_cast<float>(screen.h) / minimumCanvasSize.y);
    // The minimum limits only the enlargement: the result never drops below the base factor, even
    // where that alone makes the canvas smaller than the minimum.
    return std::max(base, f);
}

void CanvasScaler::Check(FieldReader& r) const
{
    auto fail = [&r](const char* field, const std::string& what) {
        r.SetPath(r.Path() + "/" + field);
        r.Fail(what);
    };
    if (!(scaleFactor > 0) || !std::isfinite(scaleFactor)) fail("scaleFactor", "must be above 0");
    if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0) || !std::isfinite(referenceResolution.x) ||
        !std::isfinite(referenceResolution.y))
        fail("referenceResolution", "both sides must be above 0");
    if (!(matchWidthOrHeight >= 0 && matchWidthOrHeight <= 1)) fail("matchWidthOrHeight", "expected 0 (width) to 1 (height)");
    if (!(minimumCanvasSize.x >= 0) || !(minimumCanvasSize.y >= 0) || !std::isfinite(minimumCanvasSize.x) ||
        !std::isfinite(minimumCanvasSize.y))
        fail("minimumCanvasSize", "both sides must be 0 (no limit) or above");
}

float Canvas::ScaleFactor() const
{
    if (renderMode != CanvasRenderMode::Overlay) return 1;
    const auto* scaler = GetComponent<CanvasScaler>();
    if (scaler == nullptr || !scaler->Enabled()) return g_interfaceScale;
    const float f = scaler->ScaleFor(render::ScreenSize(), g_interfaceScale);
    // Callers divide by this factor, so zero, negative or non-finite results become 1.
    return f > 0 && std::isfinite(f) ? f : 1;
}

UiRect Canvas::Rect() const { return ui::detail::RootPlacement(*this).rect; }

// Overlay points are in canvas units with y up from the bottom edge, while screen y runs down. At
// factor 2 on a 1080-pixel-high screen, (100, 50) becomes (200, 980). For World canvases p is a
// world position, and without a view there is no result.
std::optional<Vec2> Canvas::CanvasToScreen(Vec2 p) const
{
    if (renderMode == CanvasRenderMode::Overlay) {
        const float f = ScaleFactor();
        return Vec2{p.x * f, static_cast<float>(render::ScreenSize().h) - p.y * f};
    }
    auto view = WorldView();
    if (!view) return std::nullopt;
    Vec2 o;
    float unit = 1;
    ViewFrame(*view, o, unit);
    return Vec2{o.x + (p.x - view->center.x) * unit, o.y - (p.y - view->center.y) * unit};
}

// Inverse of CanvasToScreen; both must change together.
std::optional<Vec2> Canvas::ScreenToCanvas(Vec2 s) const
{
    if (renderMode == CanvasRenderMode::Overlay) {
        const float f = ScaleFactor();
        return Vec2{s.x / f, (static_cast<float>(render::ScreenSize().h) - s.y) / f};
    }
    auto view = WorldView();
    if (!view) return std::nullopt;
    Vec2 o;
    float unit = 1;
    ViewFrame(*view, o, unit);
    return Vec2{view->center.x + (s.x - o.x) / unit, view->center.y - (s.y - o.y) / unit};
}

void Canvas::Check(FieldReader& r) const
{
    if (!(worldScale > 0) || !std::isfinite(worldScale)) {
        r.SetPath(r.Path() + "/worldScale");
        r.Fail("must be above 0");
    }
}

void Canvas::OnEnable() { enableSerial_ = ui::detail::AddCanvas(GetObject().GetWorld(), Id()); }

void Canvas::OnDisable()
{
    enableSerial_ = 0;
    ui::detail::RemoveCanvas(GetObject().GetWorld(), Id());
}

namespace ui {

void SetInterfaceScale(float factor)
{
    constexpr float kLow = 1, kHigh = 2;
    // Tested before the clamp because std::clamp lets NaN through, and it would then spread into
    // every Overlay factor.
    if (!std::isfinite(factor)) {
        log::Warn("interface scale: not a number; keeping " + std::to_string(g_interfaceScale));
        return;
    }
    const float kept = std::clamp(factor, kLow, kHigh);
    if (kept != factor)
        log::Warn("interface scale " + std::to_string(factor) + " is outside 1 to 2; using " + std::to_string(kept));
    g_interfaceScale = kept;
}

float InterfaceScale() { return g_interfaceScale; }

namespace detail {

// Overlay: the screen measured in canvas units, so 1920x1080 at factor 1.5 gives 1280x720. World:
// the object's position plus two axes, each the world-space step of one canvas unit.
UiPlacement RootPlacement(const Canvas& canvas)
{
    UiPlacement p;
    if (canvas.renderMode == CanvasRenderMode::Overlay) {
        const PixelSize screen = render::ScreenSize();
        const float f = canvas.ScaleFactor();
        p.rect = {{0, 0}, {static_cast<float>(screen.w) / f, static_cast<float>(screen.h) / f}};
        return p;
    }
    const Object& o = canvas.GetObject();
    Vec2 size{100, 100}, pivot{0.5f, 0.5f};
    if (const auto* rt = o.GetComponent<RectTransform>()) {
        size = rt->sizeDelta;
        pivot = rt->pivot;
    }
    const Vec2 scale = o.LossyScale();
    p.origin = o.Position();
    p.axisX = o.Right() * (scale.x * canvas.worldScale);
    p.axisY = o.Up() * (scale.y * canvas.worldScale);
    // Puts the pivot at the local origin: size 200x100 with a centred pivot starts at (-100, -50).
    p.rect = {{-pivot.x * size.x, -pivot.y * size.y}, size};
    return p;
}

// Pixel length of a canvas-space vector; subtracting the mapped origin cancels the offset. Returns
// 0 when a World canvas has no view.
float ScreenScale(const Canvas& canvas, Vec2 direction)
{
    auto a = canvas.CanvasToScreen({0, 0});
    auto b = canvas.CanvasToScreen(direction);
    if (!a || !b) return 0;
    return (*b - *a).Length();
}

}  // namespace detail

void CheckCanvas(const Object& root, const std::string& file)
{
    if (root.GetComponent<Canvas>() == nullptr) throw ContentError(file, "/components", "a canvas template needs a Canvas on its root object");
    CheckNode(root, root, file, "");
}

Object* SpawnCanvas(const std::string& layout, const SpawnOptions& options)
{
    const std::string path = "UICanvas/" + layout;
    const std::string file = path + ".json";
    auto tmpl = resources::LoadTemplate(path);
    bool active = !options.inactive;
    // Only a literal false in the template counts; a missing or non-boolean value leaves the
    // caller's option in force.
    if (auto a = tmpl->root.find("active"); a != tmpl->root.end() && a->is_boolean() && !a->get<bool>()) active = false;
    SpawnOptions inactive = options;
    // Spawned inactive whatever was asked, so the check runs before the tree is activated.
    inactive.inactive = true;
    Object* root = Spawn(*tmpl, inactive);
    try {
        CheckCanvas(*root, file);
    } catch (...) {
        World& world = root->GetWorld();
        // The rejected tree is removed before the error is rethrown; immediate destruction is used
        // only outside a frame.
        if (world.InFrame()) world.Destroy(root);
        else world.DestroyImmediate(root);
        throw;
    }
    if (active) root->SetActive(true);
    return root;
}

}  // namespace ui
}  // namespace uv
