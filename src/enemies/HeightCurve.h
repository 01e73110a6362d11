#pragma once
// A curve from a progress value to a height, given by keys joined by straight lines; before the
// first key and after the last the curve holds the end values. In content:
//   {"keys": [[0, 0], [0.5, 1.2], [1, 0]]}
#include <vector>

#include "platform/core/math.h"

struct HeightCurve {
    /// (progress, height) pairs in ascending progress.
    std::vector<uv::Vec2> keys;

    template <class V>
    void fields(V& v)
    {
        v("keys", keys);
    }

    /// The height at `t` (0 without keys).
    float Evaluate(float t) const
    {
        if (keys.empty()) return 0;
        if (t <= keys.front().x) return keys.front().y;
        for (size_t i = 1; i < keys.size(); ++i) {
            const uv::Vec2 a = keys[i - 1], b = keys[i];
            if (t <= b.x) return b.x > a.x ? a.y + (b.y - a.y) * (t - a.x) / (b.x - a.x) : b.y;
        }
        return keys.back().y;
    }
};
