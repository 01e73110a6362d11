// The world's navigation grid, built from the tile layers of the offered map, and the agent that
// walks its paths.
#include <algorithm>
#include <cmath>

#include "platform/core/world.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics.h"

namespace uv {

UV_REGISTER_COMPONENT(NavAgent);

namespace {
bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

/// How far (world units) an agent may be from where its last step left it before it plans anew.
constexpr float kOffPath = 0.5f;

/// The cell under a point of cell space, kept inside int range for points far away.
Cell FloorCell(Vec2 p)
{
    // Floor, unlike a plain cast, puts -0.5 in cell -1 rather than 0. The clamp to plus or minus
    // 2^30 comes before the cast because converting a double outside int range is undefined, and
    // it leaves room to step to neighbouring cells.
    auto f = [](float v) {
        double d = std::floor(static_cast<double>(v));
        return static_cast<int>(std::clamp(d, -1073741824.0, 1073741824.0));
    };
    return {f(p.x), f(p.y)};
}
}  // namespace

// ---- NavGrid -----------------------------------------------------------------------------------

void NavGrid::Offer(Object& root)
{
    // Removing an earlier entry first avoids duplicates and moves a root that is offered again to
    // the end, where the searches from the back find it first.
    Withdraw(root);
    roots_.emplace_back(root);
}

void NavGrid::Withdraw(Object& root)
{
    ObjectRef ref(root);
    // Only the offer goes here. The grid built for the root is dropped by the next Refresh, which
    // no longer finds it in roots_.
    roots_.erase(std::remove(roots_.begin(), roots_.end(), ref), roots_.end());
}

NavGrid::Built& NavGrid::BuiltFor(Object& root)
{
    for (auto& b : built_) {
        if (b->root.Get() == &root) {
            // True when the frame layer once existed and has since been destroyed. A root built
            // without a walkable layer has no frame id, so it is not rebuilt on every query.
            if (b->frame.Id() && !b->frame) {
                Build(*b, root, walkTag, blockTags);
                ++version_;
            }
            return *b;
        }
    }
    // Each Built lives in its own allocation, so current_ and returned references stay valid when
    // the vector grows.
    built_.push_back(std::make_unique<Built>());
    Build(*built_.back(), root, walkTag, blockTags);
    ++version_;
    return *built_.back();
}

bool NavGrid::Refresh()
{
    const size_t before = built_.size();
    std::erase_if(built_, [this](const std::unique_ptr<Built>& b) {
        Object* o = b->root.Get();
        bool offered = std::find(roots_.begin(), roots_.end(), b->root) != roots_.end();
        bool gone = o == nullptr || o->IsDestroying() || !offered;
        // Cleared before the entry is freed, so that current_ never points at a deleted grid.
        if (gone && current_ == b.get()) current_ = nullptr;
        return gone;
    });
    if (built_.size() != before) ++version_;
    // Newest offer first: with roots A, B and C offered in that order and C inactive, B becomes
    // current. An inactive root keeps its grid, so switching it back on needs no rebuild.
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) {
        Object* o = it->Get();
        if (o != nullptr && o->ActiveInHierarchy() && !o->IsDestroying()) {
            current_ = &BuiltFor(*o);
            return true;
        }
    }
    current_ = nullptr;
    return false;
}

bool NavGrid::Ready()
{
    // Refresh also succeeds for an active root without walkable layers. Its frame is empty, which
    // is why the frame is tested too.
    return Refresh() && static_cast<bool>(current_->frame);
}

bool NavGrid::Holds(const Built& b, Vec2 p) const
{
    const Tilemap* f = b.frame.Get();
    if (f == nullptr || !Finite(p)) return false;
    // The inverse transform takes out the map's position, rotation and scale. With cells of 0.5, a
    // local point (1.2, 0.3) is (2.4, 0.6) in cell space and lies in cell (2, 0).
    Vec2 local = f->GetObject().InverseTransformPoint(p);
    Cell c = FloorCell({local.x / f->CellSize().x, local.y / f->CellSize().y});
    return c.x >= 0 && c.y >= 0 && c.x < f->Width() && c.y < f->Height();
}

bool NavGrid::ReadyAt(Vec2 p)
{
    // Refresh has already made the newest active root current. That choice stands as the fallback
    // when the loop finds no map holding the point.
    if (!Refresh()) return false;
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) {
        Object* o = it->Get();
        if (o == nullptr || !o->ActiveInHierarchy() || o->IsDestroying()) continue;
        Built& b = BuiltFor(*o);
        if (Holds(b, p)) {
            current_ = &b;
            return true;
        }
    }
    return static_cast<bool>(current_->frame);
}

void NavGrid::Build(Built& b, Object& root, const std::string& walkTag, const std::vector<std::string>& blockTags)
{
    b.root = root;
    // Cleared before the early return below, so a root without a walkable layer ends up with no
    // frame and Ready can tell.
    b.frame = nullptr;
    b.grid = WalkGrid();
    std::vector<Tilemap*> walk, block;
    for (Tilemap* t : root.GetComponentsInChildren<Tilemap>()) {
        const std::string& tag = t->GetObject().Tag();
        if (tag == walkTag) walk.push_back(t);
        else if (std::find(blockTags.begin(), blockTags.end(), tag) != blockTags.end()) block.push_back(t);
    }
    if (walk.empty()) return;
    // The first walkable layer sets the size and cells of the grid. Other layers are only sampled
    // at its cell centres, so their tiles beyond its bounds add nothing.
    Tilemap& frame = *walk.front();
    std::vector<uint8_t> walkable(static_cast<size_t>(frame.Width()) * static_cast<size_t>(frame.Height()), 0);
    for (int y = 0; y < frame.Height(); ++y) {
        for (int x = 0; x < frame.Width(); ++x) {
            Cell c{x, y};
            Vec2 centre = frame.CellCenter(c);
            // A tile in one walkable layer is enough, but a tile in one blocking layer then
            // overrules it. Both loops stop as soon as the answer is settled.
            bool ok = frame.HasTile(c);
            for (size_t i = 1; i < walk.size() && !ok; ++i) ok = walk[i]->HasTileAt(centre);
            for (size_t i = 0; i < block.size() && ok; ++i) ok = !block[i]->HasTileAt(centre);
            walkable[static_cast<size_t>(y) * static_cast<size_t>(frame.Width()) + static_cast<size_t>(x)] = ok ? 1 : 0;
        }
    }
    b.grid = WalkGrid(frame.Width(), frame.Height(), std::move(walkable));
    b.frame = &frame;
}

Vec2 NavGrid::ToGrid(Vec2 world) const
{
    // ToGrid, ToWorld and HalfExtent read current_ and its frame without a test, so callers must
    // first have had ReadyAt or Ready succeed.
    const Tilemap& f = *current_->frame.Get();
    Vec2 local = f.GetObject().InverseTransformPoint(world);
    return {local.x / f.CellSize().x, local.y / f.CellSize().y};
}

Vec2 NavGrid::ToWorld(Vec2 grid) const
{
    const Tilemap& f = *current_->frame.Get();
    return f.GetObject().TransformPoint({grid.x * f.CellSize().x, grid.y * f.CellSize().y});
}

Cell NavGrid::WorldToCell(Vec2 world)
{
    if (!ReadyAt(world)) return {};
    // ReadyAt has just selected the grid that ToGrid reads, so the two calls must stay in this
    // order.
    return FloorCell(ToGrid(world));
}

Vec2 NavGrid::CellCenter(Cell cell)
{
    // The cell of the grid used last (the one of the point the cell came from).
    if (current_ == nullptr ? !Ready() : !current_->frame) return {};
    // Cell coordinates name the lower corner, so the centre of cell (3, 2) is (3.5, 2.5) in cell
    // space.
    return ToWorld({static_cast<float>(cell.x) + 0.5f, static_cast<float>(cell.y) + 0.5f});
}

bool NavGrid::WalkableAt(Vec2 world)
{
    return ReadyAt(world) && current_->grid.Walkable(FloorCell(ToGrid(world)));
}

Vec2 NavGrid::HalfExtent(float radius) const
{
    const Tilemap& f = *current_->frame.Get();
    Vec2 scale = f.GetObject().LossyScale();
    // Converts the radius to cells on each axis: 0.25 with cells of 0.5 at scale 2 gives 0.25. The
    // absolute value covers mirrored maps with a negative scale, and a zero scale gives a
    // non-finite result that is replaced below.
    Vec2 half{std::fabs(radius / (f.CellSize().x * scale.x)), std::fabs(radius / (f.CellSize().y * scale.y))};
    return Finite(half) ? half : Vec2{};
}

bool NavGrid::Clear(Vec2 a, Vec2 b, float radius)
{
    return Finite(a) && Finite(b) && ReadyAt(a) && current_->grid.Clear(ToGrid(a), ToGrid(b), HalfExtent(radius));
}

std::optional<NavPath> NavGrid::FindPath(Vec2 from, Vec2 to, float radius)
{
    // The grid is chosen by the start point alone, and `to` is then measured in that same grid,
    // even if it lies on another map.
    if (!Finite(from) || !Finite(to) || !ReadyAt(from)) return std::nullopt;
    const WalkGrid& grid = current_->grid;
    Vec2 half = HalfExtent(radius);
    Vec2 gf = ToGrid(from), gt = ToGrid(to);
    // The agent may have been pushed into a blocked cell, so the search starts from a walkable
    // cell at most 2 cells away.
    std::optional<Cell> start = grid.NearestWalkable(gf, 2);
    if (!start) return std::nullopt;
    Cell raw = FloorCell(gt);
    // A blocked target is swapped for a walkable cell close by. If there is none the raw cell
    // stays, and FindCells ends at the reachable cell nearest to it.
    Cell goal = grid.Walkable(raw) ? raw : grid.NearestWalkable(gt, 2).value_or(raw);
    bool partial = false;
    std::vector<Cell> cells = grid.FindCells(*start, goal, &partial);
    partial = partial || !(goal == raw);
    // A partial path ends at the centre of its last cell, since the wanted point is out of reach:
    // if the last cell is (4, 3), the end is (4.5, 3.5). FindCells is not empty here because the
    // start is walkable.
    Vec2 end = partial ? Vec2{static_cast<float>(cells.back().x) + 0.5f, static_cast<float>(cells.back().y) + 0.5f} : gt;
    NavPath path;
    path.partial = partial;
    for (Vec2 c : grid.Smooth(gf, cells, end, half)) path.corners.push_back(ToWorld(c));
    return path;
}

// ---- NavAgent ----------------------------------------------------------------------------------

void NavAgent::SetDestination(Vec2 point)
{
    if (!Finite(point)) {
        ResetPath();
        return;
    }
    destination_ = point;
    hasDestination_ = true;
    // A destination that moves inside the cell of a complete path keeps the path and its new end.
    NavGrid* grid = GetObject().GetWorld().FindService<NavGrid>();
    if (planned_ && goalCell_ && grid != nullptr && grid->Ready() && grid->Version() == gridVersion_ &&
        grid->WorldToCell(point) == *goalCell_ && !corners_.empty()) {
        // The last leg starts at the corner before the end when two or more corners remain,
        // otherwise at the agent. Only this leg changes, so only it is checked for blocked cells.
        Vec2 from = corners_.size() - next_ >= 2 ? corners_[corners_.size() - 2] : GetObject().Position();
        if (grid->Clear(from, point, radius)) {
            // The agent has already walked the whole path, so the new point becomes a fresh path
            // of one corner.
            if (next_ >= corners_.size()) {
                corners_ = {point};
                next_ = 0;
            } else {
                corners_.back() = point;
            }
            return;
        }
    }
    // The next Advance plans a new path from wherever the agent is then.
    planned_ = false;
}

void NavAgent::ResetPath()
{
    destination_ = {kInfinity, kInfinity};
    hasDestination_ = false;
    planned_ = false;
    partial_ = false;
    corners_.clear();
    next_ = 0;
    goalCell_.reset();
    expected_.reset();
}

bool NavAgent::Reached() const
{
    // The small tolerance absorbs rounding, because Advance stops the agent right at
    // stoppingDistance from the end.
    return hasDestination_ && planned_ && RemainingDistance() <= stoppingDistance + 1e-4f;
}

float NavAgent::RemainingDistance() const
{
    if (!planned_) return kInfinity;
    if (next_ >= corners_.size()) return 0;
    Vec2 pos = GetObject().Position();
    float d = Vec2::Distance(pos, corners_[next_]);
    for (size_t i = next_ + 1; i < corners_.size(); ++i) d += Vec2::Distance(corners_[i - 1], corners_[i]);
    return d;
}

void NavAgent::Plan(NavGrid& grid, Vec2 position)
{
    corners_.clear();
    next_ = 0;
    goalCell_.reset();
    // Taken before the search. If FindPath itself rebuilds a grid, the version moves on and
    // Advance plans once more.
    gridVersion_ = grid.Version();
    auto path = grid.FindPath(position, destination_, radius);
    if (!path) {
        planned_ = false;  // try again next frame (the agent may be carried back onto the grid)
        partial_ = false;
        return;
    }
    corners_ = std::move(path->corners);
    partial_ = path->partial;
    planned_ = true;
    // Left empty for a partial path, so SetDestination cannot take its shortcut and plans anew.
    if (!partial_) goalCell_ = grid.WorldToCell(destination_);
}

Rigidbody* NavAgent::Body() const
{
    Rigidbody* body = GetComponent<Rigidbody>();
    // Decides who moves the agent: with a body returned FixedUpdate does, with null Update does,
    // so it is not moved twice.
    return body != nullptr && body->Enabled() && body->InSimulation() ? body : nullptr;
}

void NavAgent::Update()
{
    if (Body() != nullptr) return;  // moved by the fixed steps
    Object& o = GetObject();
    if (auto p = Advance(o.Position(), o.GetWorld().time().deltaTime)) o.SetPosition(*p);
}

void NavAgent::FixedUpdate()
{
    Rigidbody* body = Body();
    if (body == nullptr) return;
    // The object's position, not the body's: it includes moves by hand since the last step.
    if (auto p = Advance(GetObject().Position(), GetObject().GetWorld().time().fixedDeltaTime)) body->MovePosition(*p);
}

std::optional<Vec2> NavAgent::Advance(Vec2 pos, float seconds)
{
    if (!hasDestination_) return std::nullopt;
    NavGrid* grid = GetObject().GetWorld().FindService<NavGrid>();
    if (grid == nullptr || !grid->Ready()) {
        // The path goes but the destination stays, so the agent plans again once a grid is back.
        corners_.clear();
        next_ = 0;
        planned_ = false;
        return std::nullopt;
    }
    // If the last step left the agent at (2, 0) and it now stands at (2.6, 0), the gap of 0.6
    // exceeds 0.5 and forces a new path. A gap of 0.3 keeps the old one.
    if (planned_ && expected_ && Vec2::Distance(pos, *expected_) > kOffPath) planned_ = false;
    if (!planned_ || gridVersion_ != grid->Version()) {
        Plan(*grid, pos);
        expected_ = pos;
    }
    // Tested after planning, so a stopped agent still has an up-to-date path when it resumes.
    if (isStopped || !HasPath()) return std::nullopt;
    float step = std::max(speed, 0.0f) * seconds;
    // What is left of a step carries over past a corner: with a step of 1.0 and a corner 0.4 away,
    // the agent spends 0.6 on the next leg.
    while (step > 0 && next_ < corners_.size()) {
        bool last = next_ + 1 == corners_.size();
        Vec2 d = corners_[next_] - pos;
        float dist = d.Length();
        // Only the last leg is shortened: an end 0.3 away with a stopping distance of 0.05 leaves
        // 0.25 to walk.
        float travel = last ? dist - std::max(stoppingDistance, 0.0f) : dist;
        // Skips corners already reached and an end already within the stopping distance. It also
        // ensures that dist is above zero in the divisions below.
        if (travel <= 0) {
            ++next_;
            continue;
        }
        if (step >= travel) {
            pos += d * (travel / dist);
            step -= travel;
            ++next_;
        } else {
            pos += d * (step / dist);
            step = 0;
        }
    }
    expected_ = pos;
    return pos;
}

}  // namespace uv
