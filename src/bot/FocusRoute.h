#pragma once
// The shortest way of d-pad presses from one widget to another, planned the way the interface moves
// the focus: from the focused widget's centre, of the widgets whose centre lies ahead in the
// direction pressed, the one with the highest (distance ahead) / (distance squared), the first of
// equals in order. Pressing towards the goal is not enough: on the store's screen the way right from
// an offer ends on a tab, and the buy button lies beyond it down and to the right.
#include <cstddef>
#include <optional>
#include <vector>

#include "platform/core/math.h"

enum class FocusStep { Left, Right, Up, Down };

/// Where one press of `step` takes the focus from widget `from` (centres in screen pixels, y
/// down), or none when nothing lies ahead.
std::optional<size_t> FocusNeighbour(const std::vector<uv::Vec2>& centres, size_t from, FocusStep step);
/// The first press of a shortest route from `from` to `to`, or none when there is no route (or
/// `from` is `to`).
std::optional<FocusStep> FirstFocusStep(const std::vector<uv::Vec2>& centres, size_t from, size_t to);
