#include "platform/physics/physics_overlap_grid.h"

#include <algorithm>
#include <cmath>

namespace uv {
namespace {
constexpr float kCellSize = 2.0f;
/// A box that covers more cells than this on an axis goes to the list met by every query.
constexpr int kMaxCellsPerAxis = 32;
/// Boxes grow by this much so that shapes that touch within Box2D's tolerance share a cell.
constexpr float kMargin = 0.05f;
}  // namespace

int OverlapGrid::Cell(float v)
{
    float c = std::floor(v / kCellSize);
    c = std::clamp(c, -1.0e9f, 1.0e9f);  // NaN falls through to 0 below
    return c == c ? static_cast<int>(c) : 0;
}

uint64_t OverlapGrid::Key(int x, int y)
{
    return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y);
}

void OverlapGrid::Clear()
{
    entries_.clear();
    large_.clear();
}

void OverlapGrid::Add(const b2AABB& box, int item)
{
    int x0 = Cell(box.lowerBound.x - kMargin), x1 = Cell(box.upperBound.x + kMargin);
    int y0 = Cell(box.lowerBound.y - kMargin), y1 = Cell(box.upperBound.y + kMargin);
    if (x1 - x0 >= kMaxCellsPerAxis || y1 - y0 >= kMaxCellsPerAxis) {
        large_.push_back(item);
        return;
    }
    for (int x = x0; x <= x1; ++x) {
        for (int y = y0; y <= y1; ++y) entries_.push_back({Key(x, y), item});
    }
    if (static_cast<size_t>(item) >= seen_.size()) seen_.resize(static_cast<size_t>(item) + 1, 0);
}

void OverlapGrid::Build()
{
    std::sort(entries_.begin(), entries_.end());
    for (int item : large_) {
        if (static_cast<size_t>(item) >= seen_.size()) seen_.resize(static_cast<size_t>(item) + 1, 0);
    }
}

void OverlapGrid::Query(const b2AABB& box, std::vector<int>& out)
{
    out.clear();
    if (++stamp_ == 0) {
        std::fill(seen_.begin(), seen_.end(), 0);
        stamp_ = 1;
    }
    auto take = [&](int item) {
        uint32_t& s = seen_[static_cast<size_t>(item)];
        if (s == stamp_) return;
        s = stamp_;
        out.push_back(item);
    };
    for (int item : large_) take(item);
    if (!entries_.empty()) {
        int x0 = Cell(box.lowerBound.x - kMargin), x1 = Cell(box.upperBound.x + kMargin);
        int y0 = Cell(box.lowerBound.y - kMargin), y1 = Cell(box.upperBound.y + kMargin);
        // A query box too large for the grid looks at every item.
        if (x1 - x0 >= kMaxCellsPerAxis || y1 - y0 >= kMaxCellsPerAxis) {
            for (const Entry& e : entries_) take(e.item);
        } else {
            for (int x = x0; x <= x1; ++x) {
                for (int y = y0; y <= y1; ++y) {
                    Entry lo{Key(x, y), -1};
                    for (auto it = std::lower_bound(entries_.begin(), entries_.end(), lo);
                         it != entries_.end() && it->cell == lo.cell; ++it)
                        take(it->item);
                }
            }
        }
    }
    std::sort(out.begin(), out.end());
}

}  // namespace uv
