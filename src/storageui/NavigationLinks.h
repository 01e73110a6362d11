#pragma once
// Where the keyboard and gamepad focus goes from one widget of the storage screen, by direction:
// the first listed object whose widget can take the focus. An empty list, or none that can, keeps
// the focus where it is; the storage grid's object in a list stands for the grid's usable slot
// nearest in height.
#include <vector>

#include "platform/core/handle.h"
#include "platform/ui/ui.h"

struct NavigationLinks {
    std::vector<uv::ObjectRef> left;
    std::vector<uv::ObjectRef> right;
    std::vector<uv::ObjectRef> up;
    std::vector<uv::ObjectRef> down;

    template <class V>
    void fields(V& v)
    {
        v("left", left);
        v("right", right);
        v("up", up);
        v("down", down);
    }

    const std::vector<uv::ObjectRef>& Toward(uv::ui::MoveDirection direction) const
    {
        switch (direction) {
        case uv::ui::MoveDirection::Left: return left;
        case uv::ui::MoveDirection::Right: return right;
        case uv::ui::MoveDirection::Up: return up;
        case uv::ui::MoveDirection::Down: break;
        }
        return down;
    }
};
