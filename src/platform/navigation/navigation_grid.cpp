// Grid path search: A* over 8 neighbours without cutting corners, and string pulling with a
// swept-box test against blocked cells.
#include <algorithm>
#include <cmath>
#include <queue>
#include <stdexcept>

#include "platform/navigation/navigation.h"

namespace uv {
namespace {

constexpr float kSqrt2 = 1.41421356f;

float Octile(Cell a, Cell b)
{
    auto dx = static_cast<float>(std::abs(a.x - b.x));
    auto dy = static_cast<float>(std::abs(a.y - b.y));
    return dx + dy + (kSqrt2 - 2.0f) * std::min(dx, dy);
}

struct Open {
    float f;
    float h;
    int32_t index;
    bool operator>(const Open& o) const
    {
        if (f != o.f) return f > o.f;
        if (h != o.h) return h > o.h;
        return index > o.index;
    }
};

}  // namespace

WalkGrid::WalkGrid(int width, int height, std::vector<uint8_t> walkable)
    : width_(width), height_(height), walkable_(std::move(walkable))
{
    if (width < 0 || height < 0 || static_cast<size_t>(width) * static_cast<size_t>(height) != walkable_.size())
        throw std::invalid_argument("WalkGrid: walkable must hold width * height flags");
}

bool WalkGrid::Walkable(Cell c) const
{
    return c.x >= 0 && c.y >= 0 && c.x < width_ && c.y < height_ && walkable_[Index(c)] != 0;
}

std::optional<Cell> WalkGrid::NearestWalkable(Vec2 point, int range) const
{
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) return std::nullopt;
    // Points far outside the grid have no walkable cell near them.
    if (point.x < static_cast<float>(-range) || point.y < static_cast<float>(-range) ||
        point.x > static_cast<float>(width_ + range) || point.y > static_cast<float>(height_ + range))
        return std::nullopt;
    Cell c{static_cast<int>(std::floor(point.x)), static_cast<int>(std::floor(point.y))};
    if (Walkable(c)) return c;
    std::optional<Cell> best;
    float bestDist = 0;
    for (int y = c.y - range; y <= c.y + range; ++y) {
        for (int x = c.x - range; x <= c.x + range; ++x) {
            if (!Walkable({x, y})) continue;
            Vec2 centre{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            float d = (centre - point).SqrLength();
            if (!best || d < bestDist) {
                best = Cell{x, y};
                bestDist = d;
            }
        }
    }
    return best;
}

std::vector<Cell> WalkGrid::FindCells(Cell start, Cell goal, bool* partial) const
{
    if (partial != nullptr) *partial = false;
    if (!Walkable(start)) return {};
    size_t n = walkable_.size();
    if (g_.size() != n) {
        g_.assign(n, 0);
        parent_.assign(n, -1);
        seen_.assign(n, 0);
        closed_.assign(n, 0);
        stamp_ = 0;
    }
    if (++stamp_ == 0) {  // the stamps wrapped: start over
        std::fill(seen_.begin(), seen_.end(), 0);
        std::fill(closed_.begin(), closed_.end(), 0);
        stamp_ = 1;
    }
    std::priority_queue<Open, std::vector<Open>, std::greater<>> open;
    auto startIndex = static_cast<int32_t>(Index(start));
    g_[static_cast<size_t>(startIndex)] = 0;
    parent_[static_cast<size_t>(startIndex)] = -1;
    seen_[static_cast<size_t>(startIndex)] = stamp_;
    open.push({Octile(start, goal), Octile(start, goal), startIndex});
    int32_t best = startIndex;
    float bestH = Octile(start, goal);
    float bestG = 0;
    bool found = false;
    static constexpr int kDx[8] = {1, -1, 0, 0, 1, 1, -1, -1};
    static constexpr int kDy[8] = {0, 0, 1, -1, 1, -1, 1, -1};
    while (!open.empty()) {
        Open top = open.top();
        open.pop();
        auto i = static_cast<size_t>(top.index);
        if (closed_[i] == stamp_) continue;
        closed_[i] = stamp_;
        Cell c{static_cast<int>(i % static_cast<size_t>(width_)), static_cast<int>(i / static_cast<size_t>(width_))};
        float h = Octile(c, goal);
        if (h < bestH || (h == bestH && g_[i] < bestG)) {
            best = top.index;
            bestH = h;
            bestG = g_[i];
        }
        if (c == goal) {
            found = true;
            break;
        }
        for (int k = 0; k < 8; ++k) {
            Cell nc{c.x + kDx[k], c.y + kDy[k]};
            if (!Walkable(nc)) continue;
            bool diagonal = k >= 4;
            // No corner cutting: both cells beside a diagonal step must be walkable.
            if (diagonal && (!Walkable({c.x + kDx[k], c.y}) || !Walkable({c.x, c.y + kDy[k]}))) continue;
            size_t ni = Index(nc);
            if (closed_[ni] == stamp_) continue;
            float ng = g_[i] + (diagonal ? kSqrt2 : 1.0f);
            if (seen_[ni] == stamp_ && ng >= g_[ni]) continue;
            seen_[ni] = stamp_;
            g_[ni] = ng;
            parent_[ni] = top.index;
            float nh = Octile(nc, goal);
            open.push({ng + nh, nh, static_cast<int32_t>(ni)});
        }
    }
    if (!found && partial != nullptr) *partial = true;
    std::vector<Cell> path;
    for (int32_t i = best; i >= 0; i = parent_[static_cast<size_t>(i)]) {
        auto u = static_cast<size_t>(i);
        path.push_back({static_cast<int>(u % static_cast<size_t>(width_)), static_cast<int>(u / static_cast<size_t>(width_))});
    }
    std::reverse(path.begin(), path.end());
    return path;
}

bool WalkGrid::Clear(Vec2 a, Vec2 b, Vec2 halfExtent) const
{
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) return false;
    // A touch of width so that a line along a cell edge counts as touching the cells on both sides.
    float rx = std::max(halfExtent.x, 1e-4f);
    float ry = std::max(halfExtent.y, 1e-4f);
    float minX = std::min(a.x, b.x), maxX = std::max(a.x, b.x);
    float minY = std::min(a.y, b.y), maxY = std::max(a.y, b.y);
    if (minX - rx < 0 || minY - ry < 0 || maxX + rx >= static_cast<float>(width_) || maxY + ry >= static_cast<float>(height_))
        return false;  // part of the swept box lies outside the grid
    auto x0 = static_cast<int>(std::floor(minX - rx));
    auto x1 = static_cast<int>(std::floor(maxX + rx));
    float dx = b.x - a.x;
    for (int cx = x0; cx <= x1; ++cx) {
        // The part of the segment whose box reaches into this column.
        float lo = std::max(static_cast<float>(cx) - rx, minX);
        float hi = std::min(static_cast<float>(cx + 1) + rx, maxX);
        if (lo > hi) continue;
        float ylo, yhi;
        if (std::fabs(dx) < 1e-6f) {
            ylo = minY;
            yhi = maxY;
        } else {
            float y0 = a.y + (lo - a.x) / dx * (b.y - a.y);
            float y1 = a.y + (hi - a.x) / dx * (b.y - a.y);
            ylo = std::min(y0, y1);
            yhi = std::max(y0, y1);
        }
        auto r0 = static_cast<int>(std::floor(ylo - ry));
        auto r1 = static_cast<int>(std::floor(yhi + ry));
        for (int cy = r0; cy <= r1; ++cy) {
            if (!Walkable({cx, cy})) return false;
        }
    }
    return true;
}

std::vector<Vec2> WalkGrid::Smooth(Vec2 from, const std::vector<Cell>& cells, Vec2 to, Vec2 halfExtent) const
{
    // Waypoints: the cell centres after the one the agent stands in, ending at `to`.
    std::vector<Vec2> points;
    for (size_t i = 1; i < cells.size(); ++i)
        points.push_back({static_cast<float>(cells[i].x) + 0.5f, static_cast<float>(cells[i].y) + 0.5f});
    if (!cells.empty()) {
        Cell own{static_cast<int>(std::floor(from.x)), static_cast<int>(std::floor(from.y))};
        // An agent standing off its first cell (pushed into a wall) walks back to the cell first; so
        // does one standing so near the edge of its cell that the way straight to the next cell
        // would brush a blocked one (the corner of a hole beside a diagonal step).
        const bool offCell = !(own == cells.front());
        const bool brushes = !points.empty() && !Clear(from, points.front(), halfExtent);
        if (offCell || brushes)
            points.insert(points.begin(), Vec2{static_cast<float>(cells[0].x) + 0.5f, static_cast<float>(cells[0].y) + 0.5f});
    }
    if (!points.empty() && cells.size() > 1) points.pop_back();  // `to` lies in the last cell
    points.push_back(to);

    std::vector<Vec2> corners;
    Vec2 anchor = from;
    size_t i = 0;
    while (i < points.size()) {
        size_t j = i;
        while (j + 1 < points.size() && Clear(anchor, points[j + 1], halfExtent)) ++j;
        corners.push_back(points[j]);
        anchor = points[j];
        i = j + 1;
    }
    return corners;
}

}  // namespace uv
