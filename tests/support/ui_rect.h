#pragma once
// A widget rectangle made in code for interface tests.
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/ui/ui.h"

/// A child of `parent` named `name` with a RectTransform of these anchors, pivot, position and size.
inline uv::Object* AddUiRect(uv::World& world, uv::Object* parent, const char* name, uv::Vec2 anchorMin,
                             uv::Vec2 anchorMax, uv::Vec2 pivot, uv::Vec2 position, uv::Vec2 size)
{
    uv::Object* o = world.CreateObject(name);
    o->SetParent(parent, false);
    auto* rt = o->AddComponent<uv::RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = pivot;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return o;
}
