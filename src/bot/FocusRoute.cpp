/*
 * Treats widgets as the nodes of a graph, by index into `centres`, with an edge wherever one press
 * moves the focus. FocusNeighbour works out an edge on demand from the geometry, and
 * FirstFocusStep searches breadth first over those edges. Only the opening press of the route
 * comes back, so a caller plans again from wherever the focus then is.
 */
#include "bot/FocusRoute.h"

#include <deque>

namespace {
uv::Vec2 Direction(FocusStep step)
{
    switch (step) {
    case FocusStep::Left: return {-1, 0};
    case FocusStep::Right: return {1, 0};
    case FocusStep::Up: return {0, -1};
    case FocusStep::Down: return {0, 1};
    }
    return {};
}
constexpr FocusStep kSteps[] = {FocusStep::Left, FocusStep::Right, FocusStep::Up, FocusStep::Down};
}  // namespace

std::optional<size_t> FocusNeighbour(const std::vector<uv::Vec2>& centres, size_t from, FocusStep step)
{
    const uv::Vec2 dir = Direction(step);
    std::optional<size_t> best;
    float bestScore = 0;
    for (size_t i = 0; i < centres.size(); ++i) {
        if (i == from) continue;
        const uv::Vec2 v = centres[i] - centres[from];
        const float ahead = v.x * dir.x + v.y * dir.y;
        // Also drops a widget at the very same centre, whose zero distance would divide by zero
        // below.
        if (ahead <= 0) continue;
        // Pressing Right, offsets (100, 0) and (50, 50) both score 0.01, and the strict comparison
        // keeps the earlier one.
        const float score = ahead / (v.x * v.x + v.y * v.y);
        if (score > bestScore) {
            bestScore = score;
            best = i;
        }
    }
    return best;
}

std::optional<FocusStep> FirstFocusStep(const std::vector<uv::Vec2>& centres, size_t from, size_t to)
{
    if (from >= centres.size() || to >= centres.size() || from == to) return std::nullopt;
    // Breadth first from the start, remembering the press that left the start on each way.
    std::vector<std::optional<FocusStep>> first(centres.size());
    std::vector<bool> seen(centres.size(), false);
    std::deque<size_t> open{from};
    seen[from] = true;
    while (!open.empty()) {
        const size_t at = open.front();
        open.pop_front();
        for (FocusStep step : kSteps) {
            const auto next = FocusNeighbour(centres, at, step);
            if (!next || seen[*next]) continue;
            seen[*next] = true;
            // Direct neighbours of the start record the press itself; farther widgets inherit the
            // one that began their way.
            first[*next] = at == from ? step : first[at];
            if (*next == to) return first[*next];
            open.push_back(*next);
        }
    }
    return std::nullopt;
}
