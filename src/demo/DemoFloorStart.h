#pragma once
// Starts the player on the test floor the way a mine floor does: walking, in a mine, with the
// on-screen joystick.
#include "platform/core/component.h"

class DemoFloorStart : public uv::Component {
protected:
    void Start() override;
};
