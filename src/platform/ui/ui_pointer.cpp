// Pointer dispatch: the per-world interface state (canvases, selectables, pointers and the queue of
// pointer inputs), raycasts over the canvases, and the calls of the handler interfaces for presses,
// clicks, hovering and drags. Also installs the interface's systems.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"

namespace uv::ui {
namespace {

// Queues pointer inputs as they arrive and turns them into handler calls when the UI phase runs.
// UiSystem feeds the queue in order to Dispatch, which keeps a record per pointer id and passes it
// to Press, Drag, Release or Hover; Rehover then tests resting pointers again, and the selectables
// apply their tints last. Hits come from Raycast, topmost object first. The state is shared
// through one UiState per world. Ids from 0 up are touches, whose record ends with the touch;
// negative ids are the mouse, whose record stays.
struct PointerInput {
    enum class Kind { Down, Move, Up, Leave } kind;
    int id = 0;
    Vec2 position;
    int button = 0;
};

// What must last between the inputs of one pointer. Handlers receive this same event, and
// Pointer() hands out its address, which for a touch is valid only until the record is erased.
struct PointerRecord {
    PointerEvent event;
    /// Objects that received OnPointerEnter and not yet their exit: the hovered object and its parents.
    std::vector<ObjectRef> entered;
    /// The mouse is over the window (touches: while down).
    bool inside = true;
};

// Components are held by id and resolved at each use, so an entry that no longer resolves is
// skipped.
struct UiState {
    std::vector<ComponentId> canvases;
    // Only counts up, so a canvas enabled later gets a higher number even after others were
    // removed.
    long canvasSerial = 0;
    std::vector<ComponentId> selectables;
    std::vector<PointerInput> queue;
    std::map<int, std::unique_ptr<PointerRecord>> pointers;
    float dragThreshold = 10;
    std::function<void(const RecordedPointer&)> recorder;
};

void Remove(std::vector<ComponentId>& list, ComponentId id)
{
    auto it = std::find(list.begin(), list.end(), id);
    if (it != list.end()) list.erase(it);
}

// ---- Handler calls ----

/// The enabled components of an active object that implement handler H.
template <class H>
std::vector<H*> HandlersOn(Object* o)
{
    std::vector<H*> out;
    // A null object gives an empty list, which lets callers pass the result of ObjectRef::Get()
    // without a test.
    if (o == nullptr || !o->ActiveInHierarchy() || o->IsDestroying()) return out;
    for (Component* c : o->GetComponents<Component>()) {
        if (!c->Enabled()) continue;
        if (auto* h = dynamic_cast<H*>(c)) out.push_back(h);
    }
    return out;
}

/// Calls `fn` on every handler H of `o`; true when there was one.
template <class H, class Fn>
bool Execute(Object* o, Fn&& fn)
{
    // The handlers are gathered before the first call, so one that disables another component does
    // not keep that one from being called in this round.
    auto handlers = HandlersOn<H>(o);
    for (H* h : handlers) fn(*h);
    return !handlers.empty();
}

/// The first of `o` and its parents that has a handler H, or none.
template <class H>
Object* HandlerInParents(Object* o)
{
    // An inactive object or one whose handlers are all disabled counts as having none, and the
    // search goes on with its parent.
    for (Object* cur = o; cur != nullptr; cur = cur->Parent()) {
        if (!HandlersOn<H>(cur).empty()) return cur;
    }
    return nullptr;
}

/// Calls handler H on the first of `o` and its parents that has one; returns that object.
template <class H, class Fn>
Object* ExecuteHierarchy(Object* o, Fn&& fn)
{
    Object* target = HandlerInParents<H>(o);
    if (target != nullptr) Execute<H>(target, fn);
    return target;
}

// ---- Hovering ----

/// Moves the hover of a pointer to `hit`: exits to the entered objects that are not `hit` or one
/// of its parents (deepest first), then enters to those of `hit` and its parents not yet entered
/// (deepest first).
void Hover(PointerRecord& p, Object* hit)
{
    PointerEvent& e = p.event;
    std::vector<Object*> chain;
    // The chain runs from the hit up to the root. Moving from one button to another in the same
    // panel exits the first and enters the second, while the panel, being in both chains, gets no
    // call.
    for (Object* cur = hit; cur != nullptr; cur = cur->Parent()) chain.push_back(cur);
    auto inChain = [&chain](Object* o) { return std::find(chain.begin(), chain.end(), o) != chain.end(); };
    std::vector<Object*> stay;
    const auto previous = p.entered;
    // Set before the exits, so exit handlers already see the new hovered object.
    e.hovered = hit;
    for (const ObjectRef& ref : previous) {
        Object* o = ref.Get();
        // An entered object that can no longer be found drops out without an exit call.
        if (o == nullptr) continue;
        if (inChain(o)) stay.push_back(o);
        else Execute<PointerExitHandler>(o, [&e](PointerExitHandler& h) { h.OnPointerExit(e); });
    }
    // Rebuilt from the chain, deepest first, because the next round of exits follows this order.
    p.entered.clear();
    for (Object* o : chain) {
        const bool had = std::find(stay.begin(), stay.end(), o) != stay.end();
        if (!had) Execute<PointerEnterHandler>(o, [&e](PointerEnterHandler& h) { h.OnPointerEnter(e); });
        p.entered.push_back(o);
    }
}

Object* TopHit(World& world, Vec2 screen)
{
    auto hits = Raycast(world, screen);
    return hits.empty() ? nullptr : hits.front();
}

void MoveTo(World& world, PointerRecord& p, Vec2 position)
{
    PointerEvent& e = p.event;
    // The delta needs the old position, so it is taken before the position is overwritten.
    e.delta = position - e.position;
    e.position = position;
    Object* hit = TopHit(world, position);
    e.hit = hit;
    // With no hit, Hover runs even when the hovered object also reads as null: that object may be
    // gone while its parents are still entered and wait for their exit.
    if (e.hovered.Get() != hit || hit == nullptr) Hover(p, hit);
}

// ---- Presses and drags ----

void Press(World& world, PointerRecord& p, Vec2 position, int button)
{
    PointerEvent& e = p.event;
    // One press per pointer at a time: a second button going down during a press is ignored.
    if (e.isDown) return;
    // Brings hit and hover up to date first, so enter calls come before the pointer down.
    MoveTo(world, p, position);
    e.delta = {};
    e.pressPosition = position;
    e.button = button;
    e.isDown = true;
    e.dragging = false;
    // Reset before the handlers below run, so each press starts out with the threshold in force.
    e.useDragThreshold = true;
    e.eligibleForClick = true;
    Object* hit = e.hit.Get();
    Object* pressed = ExecuteHierarchy<PointerDownHandler>(hit, [&e](PointerDownHandler& h) { h.OnPointerDown(e); });
    // An object that handles only clicks must count as pressed too, or Release would have nothing
    // to compare with.
    if (pressed == nullptr) pressed = HandlerInParents<PointerClickHandler>(hit);
    e.pressed = pressed;
    Object* dragged = HandlerInParents<DragHandler>(hit);
    e.dragged = dragged;
    if (dragged != nullptr)
        Execute<InitializePotentialDragHandler>(dragged, [&e](InitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(e); });
}

void Drag(const UiState& state, PointerRecord& p)
{
    PointerEvent& e = p.event;
    Object* dragged = e.dragged.Get();
    if (dragged == nullptr) return;
    // The distance is measured from the press position, not from the last move. With a threshold
    // of 10, a press at (100, 100) becomes a drag at (106, 108), exactly 10 away, but not at (106,
    // 107).
    if (!e.dragging && (!e.useDragThreshold || (e.position - e.pressPosition).Length() >= state.dragThreshold)) {
        e.dragging = true;
        Execute<BeginDragHandler>(dragged, [&e](BeginDragHandler& h) { h.OnBeginDrag(e); });
    }
    if (!e.dragging) return;
    Object* pressed = e.pressed.Get();
    // When one object is both pressed and dragged it keeps its press, and can still be clicked on
    // release.
    if (pressed != nullptr && pressed != dragged) {
        // The drag takes the press away: no click for this press.
        Execute<PointerUpHandler>(pressed, [&e](PointerUpHandler& h) { h.OnPointerUp(e); });
        e.eligibleForClick = false;
        e.pressed = nullptr;
    }
    // Looked up again because the handlers above may have removed the object or cleared the drag.
    // The first OnDrag follows OnBeginDrag within the same move.
    if (Object* d = e.dragged.Get()) Execute<DragHandler>(d, [&e](DragHandler& h) { h.OnDrag(e); });
}

/// Ends a press: pointer up to the pressed object, the click when released over it, the drop and
/// the end of the drag. `allowClick` is false when the pointer went away.
void Release(PointerRecord& p, bool allowClick)
{
    // The order is up, click, drop, end of drag. The press and drag fields are cleared only
    // afterwards, so these handlers can still read them.
    PointerEvent& e = p.event;
    Object* pressed = e.pressed.Get();
    Object* hit = e.hit.Get();
    // When a drag took the press away, pressed is null here and nothing is called a second time.
    Execute<PointerUpHandler>(pressed, [&e](PointerUpHandler& h) { h.OnPointerUp(e); });
    // Release may happen over a child of the pressed object, since the search climbs from the hit.
    // If the pressed object has only a down handler and its parent the click handler, the two
    // differ and no click follows.
    if (allowClick && pressed != nullptr && e.eligibleForClick && HandlerInParents<PointerClickHandler>(hit) == pressed)
        Execute<PointerClickHandler>(pressed, [&e](PointerClickHandler& h) { h.OnPointerClick(e); });
    // The drop goes to what lies under the pointer, not to the dragged object.
    if (allowClick && e.dragging && e.dragged.Get() != nullptr)
        ExecuteHierarchy<DropHandler>(hit, [&e](DropHandler& h) { h.OnDrop(e); });
    if (e.dragging) {
        // Also reached when the pointer went away, so a drag that began is ended there too.
        if (Object* d = e.dragged.Get()) Execute<EndDragHandler>(d, [&e](EndDragHandler& h) { h.OnEndDrag(e); });
    }
    e.isDown = false;
    e.dragging = false;
    e.eligibleForClick = false;
    e.pressed = nullptr;
    e.dragged = nullptr;
}

PointerRecord& RecordFor(UiState& state, int id, Vec2 position)
{
    auto& slot = state.pointers[id];
    if (!slot) {
        slot = std::make_unique<PointerRecord>();
        slot->event.pointerId = id;
        // Starting at the input's own position makes the first delta zero instead of a jump from
        // the origin.
        slot->event.position = position;
    }
    return *slot;
}

void Dispatch(World& world, UiState& state, const PointerInput& in)
{
    const bool touch = in.id >= 0;
    if (in.kind == PointerInput::Kind::Down) {
        PointerRecord& p = RecordFor(state, in.id, in.position);
        p.inside = true;
        Press(world, p, in.position, in.button);
        return;
    }
    // A touch's move, up or leave without a record is dropped, so a late input cannot bring back a
    // finished touch.
    if (state.pointers.count(in.id) == 0) {
        // Only the mouse exists before a press: it hovers.
        if (touch || in.kind != PointerInput::Kind::Move) return;
    }
    PointerRecord& p = RecordFor(state, in.id, in.position);
    switch (in.kind) {
        case PointerInput::Kind::Down: break;
        case PointerInput::Kind::Move:
            p.inside = true;
            MoveTo(world, p, in.position);
            if (p.event.isDown) Drag(state, p);
            return;
        case PointerInput::Kind::Up:
            // Only the button that began the press can end it.
            if (!p.event.isDown || p.event.button != in.button) return;
            MoveTo(world, p, in.position);
            Release(p, true);
            break;
        case PointerInput::Kind::Leave:
            if (p.event.isDown) Release(p, false);
            p.inside = false;
            // Release needs the hit, so it is cleared after that; from here IsPointerOverUi
            // answers false.
            p.event.hit = nullptr;
            Hover(p, nullptr);
            break;
    }
    // Only Up and Leave get this far. A lifted touch hovers over nothing, so its exits are sent
    // before the record is erased.
    if (touch) {
        Hover(p, nullptr);
        state.pointers.erase(in.id);
    }
}

/// A pointer that did not move still sees widgets move under it.
void Rehover(World& world, UiState& state)
{
    for (auto& [id, p] : state.pointers) {
        // A mouse that left the window keeps its last position, which must not hover anything.
        if (!p->inside) continue;
        Object* hit = TopHit(world, p->event.position);
        p->event.hit = hit;
        // The second test catches parents still entered after the hovered object itself is gone.
        if (p->event.hovered.Get() != hit || (hit == nullptr && !p->entered.empty())) Hover(*p, hit);
    }
}

class UiSystem final : public System {
public:
    void Run(World& world) override
    {
        auto& state = world.Service<UiState>();
        std::vector<PointerInput> inputs;
        // Swapping empties the queue first, so inputs queued by handlers during this run wait for
        // the next one.
        inputs.swap(state.queue);
        for (const PointerInput& in : inputs) Dispatch(world, state, in);
        Rehover(world, state);
        // A copy, so the list may change while tints are applied.
        const auto ids = state.selectables;
        for (ComponentId id : ids) {
            if (auto* s = dynamic_cast<Selectable*>(world.Resolve(id))) s->ApplyTint();
        }
    }
};

UV_WORLD_INSTALLER([](World& world) {
    world.Service<UiState>();
    world.AddSystem(Phase::UI, std::make_shared<UiSystem>());
    // The overlay phase follows the sprites, so the interface is drawn on top.
    world.AddSystem(Phase::Overlay, [](World& w) {
        // Without a native renderer nothing is drawn, while the pointer handling above still runs.
        if (SDL_Renderer* r = render::NativeRenderer()) detail::DrawCanvases(w, r);
    });
});

void Queue(World& world, PointerInput in)
{
    UiState& state = world.Service<UiState>();
    // Replayed inputs pass through here too and are recorded again. The number stored is the
    // position in Kind, Down 0 to Leave 3, so reordering that enum changes what existing
    // recordings mean.
    if (state.recorder) state.recorder({static_cast<uint8_t>(in.kind), in.id, in.position, in.button});
    state.queue.push_back(in);
}

}  // namespace

void PointerDown(World& world, int pointerId, Vec2 screen, int button)
{
    Queue(world, {PointerInput::Kind::Down, pointerId, screen, button});
}
void PointerMove(World& world, int pointerId, Vec2 screen) { Queue(world, {PointerInput::Kind::Move, pointerId, screen, 0}); }
void PointerUp(World& world, int pointerId, Vec2 screen, int button)
{
    Queue(world, {PointerInput::Kind::Up, pointerId, screen, button});
}
// The empty position is not used: Dispatch leaves the record's last position as it was.
void PointerLeave(World& world, int pointerId) { Queue(world, {PointerInput::Kind::Leave, pointerId, {}, 0}); }

void SetPointerRecorder(World& world, std::function<void(const RecordedPointer&)> recorder)
{
    // An empty function turns recording off.
    world.Service<UiState>().recorder = std::move(recorder);
}

bool QueueRecordedPointer(World& world, const RecordedPointer& p)
{
    // A kind above 3 would match no enumerator, and a position that is not finite would spoil
    // distances and hit tests; such input is refused before it is queued.
    if (p.kind > static_cast<uint8_t>(PointerInput::Kind::Leave) || !std::isfinite(p.position.x) ||
        !std::isfinite(p.position.y) || p.button < 0 || p.button > 2)
        return false;
    Queue(world, {static_cast<PointerInput::Kind>(p.kind), p.id, p.position, p.button});
    return true;
}

// Negative values and NaN become 0, and with 0 the first move during a press starts the drag.
void SetDragThreshold(World& world, float pixels) { world.Service<UiState>().dragThreshold = std::max(0.0f, pixels); }

const PointerEvent* Pointer(World& world, int pointerId)
{
    auto& state = world.Service<UiState>();
    auto it = state.pointers.find(pointerId);
    // Null until the pointer's first input has been dispatched, and again once a touch has ended.
    return it == state.pointers.end() ? nullptr : &it->second->event;
}

bool IsPointerOverUi(World& world, int pointerId)
{
    const PointerEvent* e = Pointer(world, pointerId);
    // Answers from the last dispatch or Rehover; inputs still in the queue do not count yet.
    return e != nullptr && e->hit.Get() != nullptr;
}

std::vector<Object*> Raycast(World& world, Vec2 screen)
{
    std::vector<Object*> out;
    auto canvases = Canvases(world);
    // Canvases come sorted from back to front, so walking them backwards puts the topmost first.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        const Canvas& canvas = **it;
        auto point = canvas.ScreenToCanvas(screen);
        if (!point) continue;
        std::vector<Object*> hits;
        detail::ForEachPlaced(canvas, [&](Object& o, const UiPlacement& p) {
            for (Graphic* g : o.GetComponents<Graphic>()) {
                if (!g->raycastTarget || !g->Enabled()) continue;
                auto local = p.ToLocal(*point);
                if (local && p.rect.Contains(*local) && PassesMasks(o, screen)) {
                    hits.push_back(&o);
                    // Leaves the lambda after the first graphic that is hit, so an object with
                    // several is listed once.
                    return;
                }
            }
        });
        // Objects visited later in a canvas go first, matching the order across canvases.
        out.insert(out.end(), hits.rbegin(), hits.rend());
    }
    return out;
}

std::vector<Canvas*> Canvases(World& world)
{
    std::vector<Canvas*> out;
    for (ComponentId id : world.Service<UiState>().canvases) {
        auto* c = dynamic_cast<Canvas*>(world.Resolve(id));
        if (c == nullptr || !c->IsActiveAndEnabled() || c->GetObject().IsDestroying()) continue;
        bool nested = false;
        // A canvas with another one anywhere above it is left out of the list, whatever that
        // parent's sort order.
        for (const Object* p = c->GetObject().Parent(); p != nullptr && !nested; p = p->Parent())
            nested = p->GetComponent<Canvas>() != nullptr;
        if (!nested) out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        // A higher sort order lies on top; among equals, the canvas enabled later does.
        if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
        return a->EnableSerial() < b->EnableSerial();
    });
    return out;
}

namespace detail {
long AddCanvas(World& world, ComponentId canvas)
{
    auto& state = world.Service<UiState>();
    state.canvases.push_back(canvas);
    return ++state.canvasSerial;
}
void RemoveCanvas(World& world, ComponentId canvas) { Remove(world.Service<UiState>().canvases, canvas); }
void AddSelectable(World& world, ComponentId selectable) { world.Service<UiState>().selectables.push_back(selectable); }
void RemoveSelectable(World& world, ComponentId selectable) { Remove(world.Service<UiState>().selectables, selectable); }
// This is the live list, not a copy: enabling or disabling a selectable changes it under a running
// loop.
const std::vector<ComponentId>& EnabledSelectables(World& world) { return world.Service<UiState>().selectables; }
}  // namespace detail

}  // namespace uv::ui
