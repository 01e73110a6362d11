// Keyboard and gamepad focus: which canvas owns it, which widget has it, the queued Navigate,
// Submit and Cancel inputs and their dispatch at Phase::UI.
#include <algorithm>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/ui/ui.h"

namespace uv::ui {
namespace {

struct FocusInput {
    enum class Kind { Navigate, Submit, Cancel } kind;
    MoveDirection direction = MoveDirection::Up;
};

struct FocusState {
    Ref<Canvas> canvas;
    Ref<Selectable> focused;
    /// The drop-down whose list was open at the last check: the focus goes back to it.
    Ref<Dropdown> openList;
    /// What each canvas had focused when another canvas took the focus over.
    std::vector<std::pair<Ref<Canvas>, Ref<Selectable>>> remembered;
    std::vector<FocusInput> queue;
};

/// The candidates of a canvas in tree order, and the drop-down whose list is open (only its
/// options are candidates then).
struct Candidates {
    std::vector<Selectable*> list;
    Dropdown* expanded = nullptr;

    bool Has(const Selectable* s) const { return s != nullptr && std::find(list.begin(), list.end(), s) != list.end(); }
};

bool Visible(const Object& o)
{
    const auto clip = MaskClip(o);
    return !clip || (clip->size.x > 0 && clip->size.y > 0);
}

/// Adds the candidates on `o` and below it, in tree order: the objects a placement walk visits
/// (the active, not destroyed children with a rectangle), without working out where they are,
/// since the candidates do not depend on it.
void CollectFrom(const Object& o, Candidates& out)
{
    if (!o.IsDestroying() && o.GetComponent<Selectable>() != nullptr) {
        for (Selectable* s : o.GetComponents<Selectable>()) {
            if (!s->IsInteractable() || !Visible(o)) continue;
            out.list.push_back(s);
            if (auto* d = dynamic_cast<Dropdown*>(s); d != nullptr && d->IsExpanded() && out.expanded == nullptr)
                out.expanded = d;
        }
    }
    for (size_t i = 0; i < o.ChildCount(); ++i) {
        const Object* c = o.Child(i);
        if (c == nullptr || !c->ActiveInHierarchy() || c->IsDestroying()) continue;
        if (c->GetComponent<RectTransform>() == nullptr) continue;
        CollectFrom(*c, out);
    }
}

Candidates Collect(const Canvas& canvas)
{
    Candidates out;
    CollectFrom(canvas.GetObject(), out);
    if (out.expanded != nullptr) {
        std::vector<Selectable*> options;
        for (const Ref<Button>& b : out.expanded->ItemButtons()) {
            if (Button* button = b.Get(); button != nullptr && out.Has(button)) options.push_back(button);
        }
        out.list = std::move(options);
    }
    return out;
}

/// The objects of the outermost canvases above an interactable selectable: a canvas without one
/// has no candidates, so it is not walked at all (the HUD of a floor has none).
std::vector<const Object*> CanvasesWithSelectables(World& world)
{
    std::vector<const Object*> out;
    for (ComponentId id : detail::EnabledSelectables(world)) {
        const auto* s = dynamic_cast<const Selectable*>(world.Resolve(id));
        if (s == nullptr || !s->IsInteractable() || s->GetObject().IsDestroying()) continue;
        const Object* outermost = nullptr;
        for (const Object* cur = &s->GetObject(); cur != nullptr; cur = cur->Parent()) {
            if (cur->GetComponent<Canvas>() != nullptr) outermost = cur;
        }
        if (outermost != nullptr && std::find(out.begin(), out.end(), outermost) == out.end()) out.push_back(outermost);
    }
    return out;
}

Canvas* FindOwner(World& world, Candidates& candidates)
{
    const std::vector<const Object*> holding = CanvasesWithSelectables(world);
    if (holding.empty()) {
        // No canvas holds a widget to focus (a floor's HUD): the canvases need not be listed.
        candidates = {};
        return nullptr;
    }
    auto canvases = Canvases(world);
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* c = *it;
        if (c->renderMode != CanvasRenderMode::Overlay) continue;
        if (std::find(holding.begin(), holding.end(), &c->GetObject()) == holding.end()) continue;
        Candidates found = Collect(*c);
        if (found.list.empty()) continue;
        candidates = std::move(found);
        return c;
    }
    candidates = {};
    return nullptr;
}

Selectable* First(const Canvas& canvas, const Candidates& c)
{
    if (c.list.empty()) return nullptr;
    if (c.expanded != nullptr) {
        const auto& items = c.expanded->ItemButtons();
        const size_t value = static_cast<size_t>(std::max(0, c.expanded->Value()));
        if (value < items.size() && c.Has(items[value].Get())) return items[value].Get();
        return c.list.front();
    }
    if (const auto* nav = canvas.GetComponent<CanvasNavigation>(); nav != nullptr && nav->Enabled()) {
        if (Selectable* s = nav->firstSelected.Get(); c.Has(s)) return s;
    }
    return c.list.front();
}

/// Brings the focus up to date with the canvases as they are now; returns the focus canvas and
/// fills `c` with its candidates.
Canvas* Refresh(World& world, Candidates& c)
{
    auto& state = world.Service<FocusState>();
    Canvas* owner = FindOwner(world, c);
    Canvas* previous = state.canvas.Get();
    std::erase_if(state.remembered, [](const auto& r) { return r.first.Get() == nullptr; });
    if (owner != previous) {
        // A canvas covered by another gets its focus back when it is on top again; one that was
        // closed starts afresh when it opens again (the store reopened starts on its first slot,
        // not on the Close button it was left by).
        const bool covered = previous != nullptr && previous->GetObject().ActiveInHierarchy() && previous->Enabled();
        if (covered && state.focused) state.remembered.emplace_back(previous, state.focused);
        if (previous != nullptr && !covered) {
            std::erase_if(state.remembered, [previous](const auto& r) { return r.first.Get() == previous; });
        }
        state.canvas = owner;
        state.focused = nullptr;
        state.openList = nullptr;
        if (owner == nullptr) return nullptr;
        Selectable* back = nullptr;
        for (auto it = state.remembered.begin(); it != state.remembered.end(); ++it) {
            if (it->first.Get() != owner) continue;
            back = it->second.Get();
            state.remembered.erase(it);
            break;
        }
        state.focused = c.Has(back) ? back : First(*owner, c);
        if (c.expanded != nullptr) state.openList = c.expanded;
        return owner;
    }
    if (owner == nullptr) {
        state.focused = nullptr;
        return nullptr;
    }
    Selectable* focused = state.focused.Get();
    const bool valid = c.Has(focused);
    if (c.expanded != nullptr) {
        if (!valid) state.focused = First(*owner, c);
        state.openList = c.expanded;
        return owner;
    }
    Dropdown* closed = state.openList.Get();
    state.openList = nullptr;
    if (!valid) state.focused = closed != nullptr && c.Has(closed) ? static_cast<Selectable*>(closed) : First(*owner, c);
    return owner;
}

/// The box around a widget's rectangle on screen.
std::optional<UiRect> ScreenBox(const Selectable& s)
{
    const auto* rt = s.GetComponent<RectTransform>();
    if (rt == nullptr) return std::nullopt;
    auto corners = rt->ScreenCorners();
    if (!corners) return std::nullopt;
    Vec2 lo = (*corners)[0], hi = (*corners)[0];
    for (const Vec2& p : *corners) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return UiRect{lo, hi - lo};
}

Vec2 ScreenDirection(MoveDirection d)
{
    switch (d) {
        case MoveDirection::Left: return {-1, 0};
        case MoveDirection::Right: return {1, 0};
        case MoveDirection::Up: return {0, -1};  // screen pixels run down
        case MoveDirection::Down: return {0, 1};
    }
    return {};
}

Selectable* FindInDirection(const Selectable& from, const Candidates& c, MoveDirection direction)
{
    const auto start = ScreenBox(from);
    if (!start) return nullptr;
    const Vec2 dir = ScreenDirection(direction);
    const Vec2 origin = start->Center();
    Selectable* best = nullptr;
    float bestScore = 0;
    for (Selectable* s : c.list) {
        if (s == &from) continue;
        const auto box = ScreenBox(*s);
        if (!box) continue;
        const Vec2 v = box->Center() - origin;
        const float ahead = v.x * dir.x + v.y * dir.y;
        if (ahead <= 0) continue;
        const float score = ahead / (v.x * v.x + v.y * v.y);
        if (score > bestScore) {
            bestScore = score;
            best = s;
        }
    }
    return best;
}

void Dispatch(World& world, const FocusInput& in)
{
    auto& state = world.Service<FocusState>();
    Candidates c;
    Canvas* owner = Refresh(world, c);
    if (owner == nullptr) return;
    Selectable* focused = state.focused.Get();
    switch (in.kind) {
        case FocusInput::Kind::Navigate:
            if (focused == nullptr || focused->OnMove(in.direction)) return;
            if (Selectable* next = FindInDirection(*focused, c, in.direction)) state.focused = next;
            return;
        case FocusInput::Kind::Submit:
            if (focused != nullptr) focused->OnSubmit();
            return;
        case FocusInput::Kind::Cancel:
            if (c.expanded != nullptr) {
                c.expanded->Hide();
                state.focused = c.expanded;
                state.openList = nullptr;
                return;
            }
            if (auto* nav = owner->GetComponent<CanvasNavigation>(); nav != nullptr && nav->Enabled()) nav->onCancel.Invoke();
            return;
    }
}

class FocusSystem final : public System {
public:
    void Run(World& world) override
    {
        auto& state = world.Service<FocusState>();
        std::vector<FocusInput> inputs;
        inputs.swap(state.queue);
        for (const FocusInput& in : inputs) Dispatch(world, in);
        Candidates c;
        Refresh(world, c);
    }
};

UV_WORLD_INSTALLER([](World& world) {
    world.Service<FocusState>();
    world.AddSystem(Phase::UI, std::make_shared<FocusSystem>());
});

}  // namespace

void Navigate(World& world, MoveDirection direction)
{
    world.Service<FocusState>().queue.push_back({FocusInput::Kind::Navigate, direction});
}
void Submit(World& world) { world.Service<FocusState>().queue.push_back({FocusInput::Kind::Submit}); }
void Cancel(World& world) { world.Service<FocusState>().queue.push_back({FocusInput::Kind::Cancel}); }

Canvas* FocusCanvas(World& world)
{
    Candidates c;
    return Refresh(world, c);
}

Selectable* Focused(World& world)
{
    Candidates c;
    Refresh(world, c);
    return world.Service<FocusState>().focused.Get();
}

bool SetFocus(World& world, Selectable* selectable)
{
    Candidates c;
    if (Refresh(world, c) == nullptr || !c.Has(selectable)) return false;
    world.Service<FocusState>().focused = selectable;
    return true;
}

namespace detail {
const Selectable* DrawnFocus(World& world, const Canvas& canvas)
{
    auto& state = world.Service<FocusState>();
    if (state.canvas.Get() != &canvas) return nullptr;
    const Selectable* s = state.focused.Get();
    return s != nullptr && s->IsInteractable() && !s->GetObject().IsDestroying() ? s : nullptr;
}
}  // namespace detail

}  // namespace uv::ui
