#pragma once
// Keeps its object (the whole tree it belongs to) alive across scene changes.
#include "platform/core/component.h"

class DontDestroyOnLoad : public uv::Component {
protected:
    void OnEnable() override;
};
