/*
 * Moves a door's sprite one frame at a time towards a target. Run only records the target, the
 * callback and its offset; Update does the moving and calls back near the end. The frame time
 * follows a changed _fps only after another Refresh.
 */
#include "world/DoorAnimation.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <utility>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"

UV_REGISTER_COMPONENT(DoorAnimation);

void DoorAnimation::operations(uv::Operations<DoorAnimation>& ops)
{
    ops.Add("SetOpened", &DoorAnimation::SetOpened);
    ops.Add("SetClosed", &DoorAnimation::SetClosed);
    ops.Add("SetFrame", &DoorAnimation::SetFrame);
}

void DoorAnimation::Refresh()
{
    if (!_renderer) _renderer = GetComponent<uv::SpriteRenderer>();
    if (IsValid()) {
        // 0 frames per second never reaches the next frame.
        _frameTime = _fps != 0 ? 1.0f / static_cast<float>(_fps) : std::numeric_limits<float>::infinity();
    } else {
        uv::log::Warn("Please assign the sprites");
    }
}

void DoorAnimation::OpenDoorAnimation(std::function<void()> animEvent, int frame)
{
    Run(std::move(animEvent), frame, FrameCount() - 1);
}

void DoorAnimation::CloseDoorAnimation(std::function<void()> animEvent, int frame)
{
    Run(std::move(animEvent), frame, 0);
}

void DoorAnimation::Run(std::function<void()> animEvent, int frame, int target)
{
    _animationEvent = std::move(animEvent);
    _targetFrame = target;
    // At _fps 1 the clock starts at 1, already the frame time, so the first step comes on the next
    // Update; at 12 it starts at 0 and waits 1/12 s.
    _currentTime = _fps >= -1 && _fps <= 1 ? static_cast<float>(_fps) : 0.0f;
    // Keeps the upper bound of the clamp from going below 0 when there are no sprites.
    const int last = std::max(0, FrameCount() - 1);
    _animationEventTriggerOffset = std::clamp(frame, 0, last);
}

void DoorAnimation::Update()
{
    if (!IsValid() || _currentFrame == _targetFrame) return;
    _currentTime += GetObject().GetWorld().time().deltaTime;
    if (_currentTime < _frameTime) return;
    // The surplus is dropped, so a long tick still advances one frame.
    _currentTime = 0;
    _currentFrame += _targetFrame > _currentFrame ? 1 : -1;
    Show(_currentFrame);
    // With five frames, opening with offset 1 fires on reaching frames 3 and 4; a run already at
    // its target never fires.
    if (std::abs(_currentFrame - _targetFrame) <= _animationEventTriggerOffset && _animationEvent) _animationEvent();
}

void DoorAnimation::Show(int frame)
{
    if (frame < 0 || frame >= FrameCount()) return;
    if (uv::SpriteRenderer* renderer = _renderer.Get()) renderer->sprite = _sprites[static_cast<size_t>(frame)];
}

void DoorAnimation::SetFrame(int f)
{
    if (f < 0 || f >= FrameCount()) return;
    _currentFrame = f;
    _targetFrame = f;
    Show(f);
}

void DoorAnimation::SetOpened()
{
    SetFrame(FrameCount() - 1);
}

void DoorAnimation::SetClosed()
{
    SetFrame(0);
}
