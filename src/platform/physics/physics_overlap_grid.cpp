#include "platform/physics/physics_overlap_grid.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace uv {
namespace {
constexpr float kCellSize = 3.0f;
/// A box that covers more cells than this goes to the list met by every query (a long thin wall
/// stays on the grid).
constexpr int64_t kMaxCells = 64;
/// Two boxes this close count as meeting: the shape tests decide, within Box2D's tolerance.
constexpr float kMargin = 0.01f;

constexpr float kPerCell = 1.0f / kCellSize;

inline int CellOf(float v)
{
    float t = v * kPerCell;
    if (!(t > -1.0e9f)) return t == t ? -1000000000 : 0;  // far off, or NaN
    if (t > 1.0e9f) return 1000000000;
    auto c = static_cast<int>(t);
    return t < static_cast<float>(c) ? c - 1 : c;  // rounded down
}

bool Meet(const b2AABB& a, const b2AABB& b)
{
    return a.lowerBound.x <= b.upperBound.x + kMargin && b.lowerBound.x <= a.upperBound.x + kMargin &&
           a.lowerBound.y <= b.upperBound.y + kMargin && b.lowerBound.y <= a.upperBound.y + kMargin;
}
}  // namespace

inline OverlapGrid::CellRange OverlapGrid::Cells(const b2AABB& box)
{
    CellRange r{CellOf(box.lowerBound.x - kMargin), CellOf(box.lowerBound.y - kMargin),
                CellOf(box.upperBound.x + kMargin), CellOf(box.upperBound.y + kMargin), false};
    r.tooLarge = (int64_t{r.x1} - r.x0 + 1) * (int64_t{r.y1} - r.y0 + 1) > kMaxCells;
    return r;
}

uint32_t OverlapGrid::Bucket(int x, int y) const
{
    uint32_t h = static_cast<uint32_t>(x) * 0x9E3779B1u ^ static_cast<uint32_t>(y) * 0x85EBCA77u;
    return (h ^ (h >> 15)) & bucketMask_;
}

void OverlapGrid::Clear()
{
    items_.clear();
    large_.clear();
    entries_.clear();
    layersAny_ = 0;
}

void OverlapGrid::Add(const b2AABB& box, uint32_t layers)
{
    auto item = static_cast<int>(items_.size());
    items_.push_back({box, layers});
    layersAny_ |= layers;
    CellRange r = Cells(box);
    if (r.tooLarge) {
        large_.push_back(item);
        return;
    }
    // The cell itself for now: Build() turns cells into buckets once their number is known.
    for (int x = r.x0; x <= r.x1; ++x) {
        for (int y = r.y0; y <= r.y1; ++y) {
            entries_.push_back((static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) |
                               static_cast<uint32_t>(y));
            entries_.push_back(static_cast<uint64_t>(item));
        }
    }
}

void OverlapGrid::Build()
{
    size_t cells = entries_.size() / 2;
    uint32_t buckets = 16;
    while (buckets < 2 * cells && buckets < (1u << 20)) buckets <<= 1;
    bucketMask_ = buckets - 1;
    start_.assign(buckets + 1, 0);
    std::vector<uint32_t>& count = start_;
    for (size_t k = 0; k < entries_.size(); k += 2) {
        auto x = static_cast<int>(static_cast<uint32_t>(entries_[k] >> 32));
        auto y = static_cast<int>(static_cast<uint32_t>(entries_[k]));
        uint32_t b = Bucket(x, y);
        entries_[k] = b;
        ++count[b + 1];
    }
    for (uint32_t b = 0; b < buckets; ++b) count[b + 1] += count[b];
    sorted_.resize(cells);
    // Filled from the back so that each bucket keeps the order in which its items were added.
    for (size_t k = entries_.size(); k > 0; k -= 2) {
        auto b = static_cast<uint32_t>(entries_[k - 2]);
        sorted_[--count[b + 1]] = static_cast<int>(entries_[k - 1]);
    }
    // count[b + 1] now holds the start of bucket b: shift back into start_[b].
    for (uint32_t b = 0; b < buckets; ++b) start_[b] = start_[b + 1];
    start_[buckets] = static_cast<uint32_t>(cells);
    entries_.clear();
    if (seen_.size() < items_.size()) seen_.resize(items_.size(), 0);
    // Each item under every layer of its own, in the order added.
    layerStart_.fill(0);
    for (const Item& item : items_) {
        for (uint32_t bits = item.layers; bits != 0; bits &= bits - 1) ++layerStart_[std::countr_zero(bits) + 1];
    }
    for (size_t l = 0; l < 32; ++l) layerStart_[l + 1] += layerStart_[l];
    byLayer_.resize(layerStart_[32]);
    std::array<uint32_t, 32> fill{};
    for (size_t l = 0; l < 32; ++l) fill[l] = layerStart_[l];
    for (size_t i = 0; i < items_.size(); ++i) {
        for (uint32_t bits = items_[i].layers; bits != 0; bits &= bits - 1)
            byLayer_[fill[static_cast<size_t>(std::countr_zero(bits))]++] = static_cast<int>(i);
    }
}

inline void OverlapGrid::Take(int i, const b2AABB& box, uint32_t mask, std::vector<int>& out)
{
    const Item& item = items_[static_cast<size_t>(i)];
    if ((item.layers & mask) == 0) return;
    uint32_t& s = seen_[static_cast<size_t>(i)];
    if (s == stamp_) return;
    s = stamp_;
    if (Meet(item.box, box)) out.push_back(i);
}

void OverlapGrid::Query(const b2AABB& box, uint32_t mask, std::vector<int>& out)
{
    out.clear();
    if ((mask & layersAny_) == 0 || items_.empty()) return;
    if (++stamp_ == 0) {
        std::fill(seen_.begin(), seen_.end(), 0);
        stamp_ = 1;
    }
    for (int i : large_) Take(i, box, mask, out);
    CellRange r = Cells(box);
    if (r.tooLarge) {
        // A query box too large for the grid looks at every item on its layers.
        for (uint32_t l = 0; l < 32; ++l) {
            if (((mask & layersAny_) >> l & 1u) == 0) continue;
            for (uint32_t k = layerStart_[l]; k < layerStart_[l + 1]; ++k) Take(byLayer_[k], box, mask, out);
        }
    } else if (!sorted_.empty()) {
        for (int x = r.x0; x <= r.x1; ++x) {
            for (int y = r.y0; y <= r.y1; ++y) {
                uint32_t b = Bucket(x, y);
                for (uint32_t k = start_[b]; k < start_[b + 1]; ++k) Take(sorted_[k], box, mask, out);
            }
        }
    }
    std::sort(out.begin(), out.end());
}

}  // namespace uv
