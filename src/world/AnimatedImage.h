#pragma once
// Shows the current frame of the Animator on the same object in the object's interface Image, so
// that an interface widget (the compass, the floor transition) can be animated like a sprite.
#include "platform/content/registry.h"
#include "platform/core/component.h"

class AnimatedImage : public uv::Component {
public:
    /// Copies the frame shown now (nothing without an animator, an image or a set).
    void Apply();

protected:
    void Start() override { Apply(); }
    /// The animation system runs after LateUpdate: the image follows one frame behind the
    /// animator, and Apply is public for code that needs it at once.
    void LateUpdate() override { Apply(); }
};
