#pragma once
// Internal: a grid of boxes, built anew for each trigger pass, that finds the items whose boxes meet
// a given box on a given set of layers. Cells are hashed into buckets (a floor anywhere in a large
// scene costs no more than one at the origin); a bucket shared by two cells only adds candidates,
// which the box test drops.
#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <vector>

namespace uv {

class OverlapGrid {
public:
    /// Forgets every item.
    void Clear();
    /// Adds the next item (numbered from 0 in the order added) with its box and its layer bits.
    void Add(const b2AABB& box, uint32_t layers);
    /// Makes the items added so far ready for queries.
    void Build();
    /// Every item on a layer of `mask` whose box meets `box`, each once, in the order added.
    void Query(const b2AABB& box, uint32_t mask, std::vector<int>& out);
    /// The box of item `item`.
    const b2AABB& Box(int item) const { return items_[static_cast<size_t>(item)].box; }
    size_t Size() const { return items_.size(); }

private:
    struct Item {
        b2AABB box;
        uint32_t layers = 0;
    };
    struct CellRange {
        int x0, y0, x1, y1;
        bool tooLarge;
    };
    static CellRange Cells(const b2AABB& box);
    uint32_t Bucket(int x, int y) const;
    /// Takes item `i` into `out` when it passes the mask and box tests and is not taken yet.
    void Take(int i, const b2AABB& box, uint32_t mask, std::vector<int>& out);

    std::vector<Item> items_;
    std::vector<int> large_;                    // items too large for the grid: met by every query
    std::vector<uint64_t> entries_;             // (bucket << 32 | item) while adding
    std::vector<int> sorted_;                   // items by bucket, in the order added within one
    std::vector<uint32_t> start_;               // bucket b holds sorted_[start_[b] .. start_[b + 1])
    uint32_t bucketMask_ = 0;
    uint32_t layersAny_ = 0;                    // the union of the items' layers
    std::vector<int> byLayer_;                  // items by layer, for queries too large for the grid
    std::array<uint32_t, 33> layerStart_{};     // layer l holds byLayer_[layerStart_[l] .. [l + 1])
    std::vector<uint32_t> seen_;
    uint32_t stamp_ = 0;
};

}  // namespace uv
