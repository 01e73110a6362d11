#pragma once
// The on-screen touch controls of the canvas the interface shows now (UIManager's canvas): the
// floating joystick, the on-screen stick and buttons. Shows or hides them, sizes and fades them;
// the canvas's other parts (the compass) stay as they are.
//
// A control is a child of the canvas root that holds a touch control (OnScreenButton,
// TouchJoystick, JoystickToTouchPosition or CustomJoystick) somewhere below it. Hidden, its
// graphics and pointer handlers are disabled, so it neither draws nor takes a finger, and a control
// held at that moment lets go; shown again, exactly those are enabled again.
//
// Size (percent of the authored size) scales each control about the point it is anchored to, and
// its distance from that point with it, so a cluster of buttons in a corner grows as a whole; a
// control stretched over part of the screen (the joystick's touch area) keeps its area and its
// pinned children (the joystick) are sized instead. Opacity (percent) multiplies the authored
// alpha of every graphic of the controls. A canvas made again (a new scene, a closed menu) starts
// from its authored state and is set up again at the next Apply.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace uv {
class Graphic;
class Object;
}  // namespace uv

class TouchControls {
public:
    /// Brings the controls of the canvas shown now to `shown`, `sizePercent` and `opacityPercent`;
    /// only what differs from the last call is touched. True when this hid controls that were shown
    /// (a finger on them has been let go).
    bool Apply(bool shown, int sizePercent, int opacityPercent);
    /// True when a screen pixel (top-left origin, y down) lies on a control of the canvas shown
    /// now, shown or hidden.
    bool Covers(uv::Vec2 screen) const;
    /// The canvas last set up, or none when it holds no touch controls.
    uv::Object* Canvas() const;
    bool Shown() const { return shown_; }

    /// The controls (children of the canvas root) of a canvas.
    static std::vector<uv::Object*> ControlsOf(const uv::Object& canvasRoot);

private:
    struct Sized {
        uv::ObjectRef object;
        uv::Vec2 position;
        uv::Vec2 scale;
    };
    struct Faded {
        uv::Ref<uv::Graphic> graphic;
        float alpha;
    };
    void Adopt(uv::Object* canvas);
    void SetShown(bool shown);
    void SetSize(int percent);
    void SetOpacity(int percent);

    uv::ObjectRef canvas_;
    std::vector<uv::ObjectRef> controls_;
    std::vector<Sized> sized_;
    std::vector<Faded> faded_;
    std::vector<uv::Ref<uv::Component>> disabled_;
    bool shown_ = true;
    int size_ = 100;
    int opacity_ = 100;
};
