#pragma once
// Path finding over tile maps and the agent that follows the paths.
//
// The walkable area is the grid of the map's walkable tile layer (tag "Tiles/Walk") minus the cells
// where a blocking layer ("Tiles/Walls", "Tiles/Hole") has a tile. Paths are found with A* over the
// cell centres, moving to the 8 neighbours but never diagonally past a blocked cell, and are then
// shortened by string pulling: a corner is dropped when the agent's box (its radius on each side)
// can slide straight past it without touching a blocked cell. Cells outside the grid are blocked.
//
// The agent walks at a constant speed (no acceleration or turning). An object without a Rigidbody
// has its transform moved every frame, by scaled time; an object whose Rigidbody is in the
// simulation is moved with MovePosition every fixed step, so that colliders (the map's walls) stop
// it. An agent that finds itself away from where it walked to (pushed, blocked or moved by hand)
// finds a new path. It does nothing while no map offers a grid.
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/content/registry.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/tilemap/tilemap.h"

namespace uv {

class Rigidbody;

/// Walkable cells and path search in cell space: cell (x, y) is the unit square [x, x+1) x [y, y+1).
class WalkGrid {
public:
    WalkGrid() = default;
    /// `walkable` holds width * height flags, row by row from the bottom.
    WalkGrid(int width, int height, std::vector<uint8_t> walkable);

    int Width() const { return width_; }
    int Height() const { return height_; }
    /// False outside the grid.
    bool Walkable(Cell c) const;
    /// The walkable cell nearest to a point (cell space) within `range` cells of its cell, or none.
    std::optional<Cell> NearestWalkable(Vec2 point, int range) const;
    /// Cells of a shortest path from `start` to `goal`, both included. When the goal cannot be
    /// reached the path ends at the reachable cell nearest to it and `partial` is set. Empty when
    /// `start` is not walkable.
    std::vector<Cell> FindCells(Cell start, Cell goal, bool* partial = nullptr) const;
    /// True when a box of half size `halfExtent` (cell units) moved from `a` to `b` touches no
    /// blocked cell.
    bool Clear(Vec2 a, Vec2 b, Vec2 halfExtent) const;
    /// The corners of a path through `cells` from point `from` to point `to` (cell space) after
    /// string pulling; `to` is the last corner.
    std::vector<Vec2> Smooth(Vec2 from, const std::vector<Cell>& cells, Vec2 to, Vec2 halfExtent) const;

private:
    size_t Index(Cell c) const { return static_cast<size_t>(c.y) * static_cast<size_t>(width_) + static_cast<size_t>(c.x); }
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> walkable_;
    // Search scratch, reused between searches.
    mutable std::vector<float> g_;
    mutable std::vector<int32_t> parent_;
    mutable std::vector<uint32_t> seen_;  // search stamp when a cell was reached
    mutable std::vector<uint32_t> closed_;
    mutable uint32_t stamp_ = 0;
};

/// The result of a path query in world space.
struct NavPath {
    /// Corners to walk through, the last one the end of the path (world units).
    std::vector<Vec2> corners;
    /// The destination cannot be reached; the path ends at the reachable point nearest to it.
    bool partial = false;
};

/// The navigation grid of a world (World::Service<NavGrid>()). Maps offer their root objects; each
/// active root gets a grid from its tile layers. A query about a point uses the grid of the map that
/// holds the point (a scene may hold several floors side by side); other queries, and points on no
/// map, use the most recently offered root that is still active.
class NavGrid {
public:
    /// Tag of the walkable layers and of the layers that block them.
    std::string walkTag = "Tiles/Walk";
    std::vector<std::string> blockTags = {"Tiles/Walls", "Tiles/Hole"};

    /// Makes the tile layers under `root` the walkable area (the TiledMap component does this).
    void Offer(Object& root);
    /// Forgets a root offered before.
    void Withdraw(Object& root);
    /// True when some offered root has a walkable layer; rebuilds the grid when the root changed.
    bool Ready();
    /// Counts rebuilds, so that agents know when their paths are stale.
    uint32_t Version() const { return version_; }

    /// The cell under a world point, and a cell's centre (valid while Ready()).
    Cell WorldToCell(Vec2 world);
    Vec2 CellCenter(Cell cell);
    /// True when the cell under a world point is walkable.
    bool WalkableAt(Vec2 world);
    /// A path for an agent of `radius` world units from `from` to `to`; none when there is no grid,
    /// `to` is not finite, or no walkable cell lies near `from`.
    std::optional<NavPath> FindPath(Vec2 from, Vec2 to, float radius = 0);
    /// True when an agent of `radius` world units can move straight from `a` to `b` without
    /// touching a blocked cell (false without a grid).
    bool Clear(Vec2 a, Vec2 b, float radius = 0);
    /// The grid in cell space (valid while Ready()).
    const WalkGrid& Grid() const { return current_ != nullptr ? current_->grid : empty_; }

private:
    struct Built {
        ObjectRef root;
        Ref<Tilemap> frame;  // the walkable layer whose cells are the grid's
        WalkGrid grid;
    };
    /// Drops the grids of roots that are gone and (re)builds those whose frame went; false when no
    /// active root is left.
    bool Refresh();
    /// Makes the grid of the map holding `p` current (the most recent active one when none holds it).
    bool ReadyAt(Vec2 p);
    Built& BuiltFor(Object& root);
    static void Build(Built& b, Object& root, const std::string& walkTag, const std::vector<std::string>& blockTags);
    bool Holds(const Built& b, Vec2 p) const;
    Vec2 ToGrid(Vec2 world) const;
    Vec2 ToWorld(Vec2 grid) const;
    Vec2 HalfExtent(float radius) const;

    std::vector<ObjectRef> roots_;
    std::vector<std::unique_ptr<Built>> built_;
    Built* current_ = nullptr;
    WalkGrid empty_;
    uint32_t version_ = 0;
};

/// Moves its object along paths to a destination over the world's navigation grid.
class NavAgent : public Component {
public:
    /// World units per second.
    float speed = 3.5f;
    /// The agent stops this far (world units) from the destination.
    float stoppingDistance = 0.05f;
    /// Half the agent's width (world units): smoothed paths keep this clear of blocked cells.
    float radius = 0.25f;
    /// While set the agent keeps its path but does not move.
    bool isStopped = false;

    template <class V>
    void fields(V& v)
    {
        v("speed", speed);
        v("stoppingDistance", stoppingDistance);
        v("radius", radius);
        v("isStopped", isStopped);
    }
    static void operations(Operations<NavAgent>& ops)
    {
        ops.Add("Stop", &NavAgent::Stop);
        ops.Add("Resume", &NavAgent::Resume);
        ops.Add("ResetPath", &NavAgent::ResetPath);
    }

    /// Sets where to go; the path is found on the next frame. A point that is not finite (such as
    /// positive infinity) means no destination, as ResetPath does.
    void SetDestination(Vec2 point);
    /// The destination (positive infinity when there is none).
    Vec2 Destination() const { return destination_; }
    bool HasDestination() const { return hasDestination_; }
    void Stop() { isStopped = true; }
    void Resume() { isStopped = false; }
    /// Forgets the destination and the path; the agent stays where it is.
    void ResetPath();
    /// True while the agent has corners left to walk to.
    bool HasPath() const { return next_ < corners_.size(); }
    /// True when the current path ends short of the destination (it cannot be reached).
    bool PathPartial() const { return partial_; }
    /// True when the agent has a destination and stands within the stopping distance of its path's
    /// end (for an unreachable destination: the reachable point nearest to it).
    bool Reached() const;
    /// Distance along the path still to walk; positive infinity while there is no path.
    float RemainingDistance() const;
    /// The corners still to walk to, the last one the end of the path.
    std::vector<Vec2> Corners() const { return {corners_.begin() + static_cast<std::ptrdiff_t>(next_), corners_.end()}; }

protected:
    void Update() override;
    void FixedUpdate() override;

private:
    /// Walks from `position` for `seconds`; the new position, or none when the agent stays.
    std::optional<Vec2> Advance(Vec2 position, float seconds);
    void Plan(NavGrid& grid, Vec2 position);
    Rigidbody* Body() const;

    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    Vec2 destination_{kInfinity, kInfinity};
    bool hasDestination_ = false;
    bool planned_ = false;
    bool partial_ = false;
    uint32_t gridVersion_ = 0;
    std::vector<Vec2> corners_;
    size_t next_ = 0;
    std::optional<Cell> goalCell_;
    std::optional<Vec2> expected_;  // where the last step left the agent
};

}  // namespace uv
