#pragma once
// The mouse over widgets, as interface tests drive it: where a widget's middle is on screen, and a
// drag from one point to another over a few frames.
#include <gtest/gtest.h>

#include <optional>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/ui/ui.h"

/// The middle of a widget's rectangle in screen pixels (a failure, and the origin, without one).
inline uv::Vec2 WidgetCentre(const uv::Object& o)
{
    const auto* rect = o.GetComponent<uv::RectTransform>();
    EXPECT_NE(rect, nullptr) << o.Name();
    const auto corners = rect != nullptr ? rect->ScreenCorners() : std::nullopt;
    EXPECT_TRUE(corners.has_value()) << o.Name();
    return corners ? ((*corners)[0] + (*corners)[2]) * 0.5f : uv::Vec2{};
}

/// Presses at `a`, moves in four steps to `b` a frame apart, and lets go there.
inline void MouseDrag(uv::World& world, uv::Vec2 a, uv::Vec2 b, float frame = 1.0f / 60.0f)
{
    uv::ui::PointerMove(world, uv::kMousePointerId, a);
    uv::ui::PointerDown(world, uv::kMousePointerId, a);
    world.Step(frame);
    for (int step = 1; step <= 4; ++step) {
        uv::ui::PointerMove(world, uv::kMousePointerId, a + (b - a) * (static_cast<float>(step) / 4.0f));
        world.Step(frame);
    }
    uv::ui::PointerUp(world, uv::kMousePointerId, b);
    world.Step(frame);
}
