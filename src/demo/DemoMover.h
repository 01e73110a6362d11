#pragma once
// The test room's walker: moves its body with the "Demo/Move" action (keys, arrows, left stick or
// the on-screen stick) and tells its animator whether it walks and which way it faces.
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/input/input.h"

class DemoMover : public uv::Component {
public:
    /// Units per second at full deflection.
    float speed = 4;
    /// Content path of the action asset.
    std::string actions = "input/Demo";

    template <class V>
    void fields(V& v)
    {
        v("speed", speed);
        v("actions", actions);
    }

    /// The movement input of the last fixed step, length at most 1.
    uv::Vec2 LastInput() const { return input_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    std::unique_ptr<uv::input::ActionAsset> asset_;
    uv::input::Action* move_ = nullptr;
    uv::Vec2 input_;
};
