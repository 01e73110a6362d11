/*
 * Moves an object along straight lines from waypoint to waypoint, one step a frame. The arguments
 * are taken by value because the coroutine goes on using them after its caller has returned.
 */
#include "cinematics/WaypointWalk.h"

#include <algorithm>
#include <deque>

#include "platform/core/object.h"
#include "platform/core/world.h"

namespace WaypointWalk {

uv::Routine Walk(uv::ObjectRef mover, std::vector<target> positions, Face face)
{
    std::deque<target> queue(positions.begin(), positions.end());
    if (mover.Get() == nullptr) co_return;
    uv::World& world = mover.Get()->GetWorld();
    while (!queue.empty()) {
        const target next = queue.front();
        queue.pop_front();
        uv::Object* m = mover.Get();
        uv::Object* goal = next.Target.Get();
        if (m == nullptr) co_return;
        if (goal == nullptr) continue;
        const uv::Vec2 start = m->Position();
        if (face) face(goal->Position());
        // From x 0 to a goal at 10 with Duration 2, half a second gives a share of 0.25 and x 2.5.
        // A Duration of 0 never enters the loop, so nothing is divided by zero.
        for (float elapsed = 0; elapsed < next.Duration; elapsed += world.time().deltaTime) {
            const float share = std::clamp(elapsed / next.Duration, 0.0f, 1.0f);
            m->SetPosition(start + (goal->Position() - start) * share);
            co_await uv::NextFrame{};
            // The mover or the waypoint may have gone while the routine waited.
            m = mover.Get();
            goal = next.Target.Get();
            if (m == nullptr) co_return;
            if (goal == nullptr) break;
        }
        // Frames seldom add up to the exact Duration, so the mover is put on the goal at the end.
        // If the goal vanished, it stays where it is and the next leg starts there.
        if (goal != nullptr) m->SetPosition(goal->Position());
    }
}

}  // namespace WaypointWalk
