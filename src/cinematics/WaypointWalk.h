#pragma once
// The walk of MovePlayer and MoveNpc: a mover taken through a list of waypoints, each reached in its
// own time. Positions are set directly every frame (physics does not move the mover): from where it
// stood when the waypoint was taken, along the straight line to the waypoint's current position, by
// the share of the waypoint's Duration gone; a waypoint with no duration is reached at once.
#include <functional>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"

/// One waypoint: the scene object to walk to (read again every frame) and the seconds to reach it.
struct target {
    uv::ObjectRef Target;
    float Duration = 1;

    template <class V>
    void fields(V& v)
    {
        v("Target", Target);
        v("Duration", Duration);
    }
};

namespace WaypointWalk {

/// Called when a waypoint is taken, with its position: the mover turns towards it.
using Face = std::function<void(uv::Vec2 waypoint)>;

/// Walks `mover` through `positions` (a copy is taken); waypoints whose object is gone are skipped.
uv::Routine Walk(uv::ObjectRef mover, std::vector<target> positions, Face face);

}  // namespace WaypointWalk
