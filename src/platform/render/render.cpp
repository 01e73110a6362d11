// Sprite renderers and cameras: their content checks, sizes and the choice of the main camera.
#include "platform/render/render.h"

#include <algorithm>

#include "platform/content/registry.h"
#include "platform/core/world.h"
#include "platform/render/render_internal.h"

namespace uv {
UV_REGISTER_COMPONENT(SpriteRenderer);
UV_REGISTER_COMPONENT(Camera);

namespace {
void Remove(std::vector<ComponentId>& list, ComponentId id)
{
    // Erases the first match and keeps the order of the rest; an id that is not listed is ignored.
    auto it = std::find(list.begin(), list.end(), id);
    if (it != list.end()) list.erase(it);
}

/// Reads `key` of a JSON object at a sub-path, so that a failed check names that field.
template <class Fn>
void AtField(FieldReader& r, const char* key, Fn&& check)
{
    std::string saved = r.Path();
    r.SetPath(saved + "/" + key);
    check();
    r.SetPath(saved);
}
}  // namespace

void FieldTraits<Sprite>::Read(const Json& j, Sprite& out, FieldReader& r)
{
    if (!j.is_object()) r.Fail("an object", j);
    // The checks work on a copy and out is assigned at the very end, so an exception on the way
    // leaves out as it was.
    Sprite s = out;
    FieldReader nested(j, r.Path(), r.Context());
    s.fields(nested);
    nested.Finish();
    // Written as a negated comparison so that NaN fails as well as zero and negative values.
    if (!(s.pixelsPerUnit > 0))
        AtField(r, "pixelsPerUnit", [&] { r.Fail("pixels per unit must be above 0"); });
    const std::pair<const char*, int> sides[] = {{"x", s.x}, {"y", s.y}, {"w", s.w}, {"h", s.h}};
    for (const auto& [name, value] : sides) {
        if (value < 0) AtField(r, name, [&] { r.Fail("must not be negative"); });
    }
    // w = 0 stands for the whole sheet, so h matters only beside a width: w = 16 with h = 0 fails,
    // while 0 and 0 pass.
    if (s.w > 0 && s.h == 0)
        AtField(r, "h", [&] { r.Fail("a rectangle with a width needs a height above 0"); });
    if (!s.sheet.empty()) {
        PixelSize size;
        AtField(r, "sheet", [&] {
            // A sheet that cannot be measured becomes a failure at the "sheet" field, with the
            // cause in its text.
            try {
                size = render::SheetSize(s.sheet);
            } catch (const ContentError& e) {
                r.Fail(std::string("unusable sprite sheet (") + e.what() + ")");
            }
        });
        // Touching the edge is allowed: on a sheet 64 wide, x = 48 with w = 16 ends at 64 and
        // passes, while x = 49 ends at 65 and fails.
        if (s.w > 0 && (s.x + s.w > size.w || s.y + s.h > size.h)) {
            r.Fail("the rectangle " + std::to_string(s.x) + "," + std::to_string(s.y) + " " +
                   std::to_string(s.w) + "x" + std::to_string(s.h) + " leaves the sheet '" + s.sheet +
                   "' of " + std::to_string(size.w) + "x" + std::to_string(size.h) + " pixels");
        }
    } else if (s.w > 0) {
        AtField(r, "sheet", [&] { r.Fail("a rectangle needs a sheet"); });
    }
    out = std::move(s);
}

void FieldTraits<Material>::Read(const Json& j, Material& out, FieldReader& r)
{
    if (j.is_string()) {
        const std::string name = j.get<std::string>();
        if (name == "Normal")
            out = Material::Normal;
        else if (name == "White")
            out = Material::White;
        else
            r.Fail("\"Normal\" or \"White\"", j);
        return;
    }
    // Compared as long long before narrowing to int, so a large number cannot wrap round to 0 or
    // 1. A fraction such as 1.0 is not an integer here and falls through to the failure.
    if (j.is_number_integer() && (j.get<long long>() == 0 || j.get<long long>() == 1)) {
        out = static_cast<Material>(j.get<int>());
        return;
    }
    r.Fail("\"Normal\" or \"White\"", j);
}

Vec2 SpriteRenderer::DrawSize() const
{
    // One non-zero side is enough to override the sprite's size, and the other is then used as it
    // stands: (2, 0) gives a height of 0.
    if (size.x != 0 || size.y != 0) return size;
    // Without a sheet there is nothing to measure, and the scale must be above 0 because it
    // divides below.
    if (sprite.sheet.empty() || !(sprite.pixelsPerUnit > 0)) return {};
    float w = static_cast<float>(sprite.w);
    float h = static_cast<float>(sprite.h);
    // The whole sheet replaces both sides, whatever h says. A sheet of 32x48 pixels at 16 per unit
    // gives 2 by 3 units.
    if (sprite.w == 0) {
        PixelSize whole = render::SheetSize(sprite.sheet);
        w = static_cast<float>(whole.w);
        h = static_cast<float>(whole.h);
    }
    return {w / sprite.pixelsPerUnit, h / sprite.pixelsPerUnit};
}

void SpriteRenderer::CheckSortingLayer(FieldReader& r, const std::string& layer)
{
    AtField(r, "sortingLayer", [&] {
        const auto& layers = render::SortingLayers();
        // A negative index marks an unknown layer; the list of known names is put together only
        // for the failure message.
        if (render::SortingLayerIndex(layer) >= 0) return;
        std::string known;
        for (const auto& l : layers) known += (known.empty() ? "" : ", ") + l;
        r.Fail("unknown sorting layer '" + layer + "' (layers: " + known + ")");
    });
}

void SpriteRenderer::OnEnable()
{
    // The list holds ids, not pointers, and OnDisable takes the same id out again.
    GetObject().GetWorld().Service<render::RenderState>().renderers.push_back(Id());
}

void SpriteRenderer::OnDisable()
{
    Remove(GetObject().GetWorld().Service<render::RenderState>().renderers, Id());
}

void Camera::Check(FieldReader& r) const
{
    if (!(pixelsPerUnit > 0)) AtField(r, "pixelsPerUnit", [&] { r.Fail("pixels per unit must be above 0"); });
    if (referenceWidth <= 0) AtField(r, "referenceWidth", [&] { r.Fail("must be above 0"); });
    if (referenceHeight <= 0) AtField(r, "referenceHeight", [&] { r.Fail("must be above 0"); });
}

void Camera::OnEnable()
{
    auto& state = GetObject().GetWorld().Service<render::RenderState>();
    // The counter is raised before it is read, so a camera enabled later has a higher serial than
    // those before it. Main uses this to settle equal priorities, and enabling a camera again
    // moves it ahead of its equals.
    enableSerial_ = ++state.cameraSerial;
    state.cameras.push_back(Id());
}

void Camera::OnDisable()
{
    enableSerial_ = 0;
    Remove(GetObject().GetWorld().Service<render::RenderState>().cameras, Id());
}

Camera* Camera::Main()
{
    World* world = World::CurrentOrNull();
    if (world == nullptr) return nullptr;
    const auto* state = world->FindService<render::RenderState>();
    if (state == nullptr) return nullptr;
    Camera* best = nullptr;
    for (ComponentId id : state->cameras) {
        // The id is resolved afresh on each call; one that no longer yields a Camera gives null
        // and is passed over, as is an inactive camera.
        auto* cam = dynamic_cast<Camera*>(world->Resolve(id));
        if (cam == nullptr || !cam->IsActiveAndEnabled()) continue;
        // Priority decides first, then the later enabling. Of cameras with priority 10 and serials
        // 3 and 5 the second wins, but one with priority 20 beats both whatever its serial.
        if (best == nullptr || cam->priority > best->priority ||
            (cam->priority == best->priority && cam->enableSerial_ > best->enableSerial_))
            best = cam;
    }
    return best;
}

}  // namespace uv
