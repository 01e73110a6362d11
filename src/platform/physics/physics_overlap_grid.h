#pragma once
// Internal: a grid of boxes, built anew for each query pass, that finds the items whose boxes may
// meet a given box. The engine's own trigger pass for kinematic bodies uses it on the static and
// kinematic fixtures alone, where Box2D's tree would wade through every dynamic fixture (the large
// range sensors of enemies above all).
#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

namespace uv {

class OverlapGrid {
public:
    /// Forgets every item.
    void Clear();
    /// Adds item `item` (an index of the caller's) with its box.
    void Add(const b2AABB& box, int item);
    /// Makes the items added so far ready for queries.
    void Build();
    /// Every item whose box may meet `box`, each once, in the order they were added.
    void Query(const b2AABB& box, std::vector<int>& out);

private:
    struct Entry {
        uint64_t cell;
        int item;
        bool operator<(const Entry& o) const { return cell != o.cell ? cell < o.cell : item < o.item; }
    };
    static int Cell(float v);
    static uint64_t Key(int x, int y);

    std::vector<Entry> entries_;
    std::vector<int> large_;  // items too large for the grid: met by every query
    std::vector<uint32_t> seen_;
    uint32_t stamp_ = 0;
};

}  // namespace uv
