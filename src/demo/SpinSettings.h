#pragma once
// Settings of the test room's spinning marker, shared by every spinner that names them.
#include "platform/content/registry.h"

class SpinSettings : public uv::Asset {
public:
    float DegreesPerSecond = 90;
    float BlinkSeconds = 0.5f;

    template <class V>
    void fields(V& v)
    {
        v("DegreesPerSecond", DegreesPerSecond);
        v("BlinkSeconds", BlinkSeconds);
    }
};
