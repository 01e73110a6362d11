#pragma once
// The frames of a door, drawn from a list of sprites (frame 0 closed, the last open) at `_fps`
// frames per second. Opening or closing runs the frames one by one towards the end, and a callback
// given with the run fires at every step that ends within `_animationEventTriggerOffset` frames of
// the end.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/content/registry.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/render/render.h"

class DoorAnimation : public uv::Component {
public:
    int32_t _fps = 12;
    /// Frame 0 closed, the last frame open.
    std::vector<uv::Sprite> _sprites;
    /// The renderer showing the frames; the object's own when not set.
    uv::Ref<uv::SpriteRenderer> _renderer;
    std::function<void()> _animationEvent;
    float _currentTime = 0;
    /// Seconds per frame.
    float _frameTime = 0;
    int32_t _currentFrame = 0;
    int32_t _targetFrame = 0;
    int32_t _animationEventTriggerOffset = 0;

    template <class V>
    void fields(V& v)
    {
        v("_fps", _fps);
        v("_sprites", _sprites);
        v("_renderer", _renderer);
    }
    static void operations(uv::Operations<DoorAnimation>& ops);

    /// Runs the frames towards open (the last frame); `animEvent` fires at each step within
    /// `frame` frames of the end.
    void OpenDoorAnimation(std::function<void()> animEvent, int frame);
    /// Runs the frames towards closed (frame 0), the same way.
    void CloseDoorAnimation(std::function<void()> animEvent, int frame);
    /// Jump to the last or the first frame.
    void SetOpened();
    void SetClosed();
    /// Shows frame `f` at once and makes it the target; frames outside the list are ignored.
    void SetFrame(int f);
    int FrameCount() const { return static_cast<int>(_sprites.size()); }
    bool IsValid() const { return !_sprites.empty(); }
    /// Takes up changed settings: the renderer, the frame time.
    void Refresh();

protected:
    void Awake() override { Refresh(); }
    void Update() override;

private:
    void Run(std::function<void()> animEvent, int frame, int target);
    void Show(int frame);
};
