#pragma once
// The icon of the item being dragged over the bag: shown at the start of a drag and placed, every
// frame, where the pointer (or the keyboard and gamepad focus) last was.
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"

class UIDragItem : public uv::Component {
public:
    /// The icon; none: the Image on this object.
    uv::Ref<uv::Image> icon;
    /// Screen pixels (top-left origin, y down) the icon is placed at.
    uv::Vec2 pointerPosition;

    template <class V>
    void fields(V& v)
    {
        v("icon", icon);
    }

    /// Shows `sprite` at a screen pixel.
    void Show(const uv::Sprite& sprite, uv::Vec2 screen);
    void Hide();
    bool Shown() const;

protected:
    void Awake() override;
    void LateUpdate() override;
};
